#pragma once
// FILES$(pattern$): the names of the files in one folder that match a
// pattern, sorted.
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace host::macro {

// The regular files of `folder` whose names match `namePattern` (`*`, `?`
// and `[...]` as the shell reads them; a name's leading '.' only by a '.'),
// each as `shownFolder` followed by its name, sorted byte by byte; or what
// was wrong. More than `most` files is an error, so a list stays bounded.
std::variant<std::vector<std::string>, std::string> MatchingFiles(const std::filesystem::path& folder,
                                                                  const std::string& shownFolder,
                                                                  std::string_view namePattern, std::size_t most);

}  // namespace host::macro
