/*
 * Lists one folder, without descending into subfolders, and hands back either sorted names or a
 * message; the variant's active alternative tells the caller which. Directory errors are collected
 * in an error code rather than thrown, and a failed read yields the message, not a partial list.
 */
#include "macro/file_lists.hpp"

#include <fnmatch.h>

#include <algorithm>
#include <system_error>

#include "files/macro_file_paths.hpp"

namespace host::macro {

std::variant<std::vector<std::string>, std::string> MatchingFiles(const std::filesystem::path& folder,
                                                                  const std::string& shownFolder,
                                                                  std::string_view namePattern, std::size_t most) {
  namespace fs = std::filesystem;
  std::string shown = shownFolder.empty() ? std::string(".") : shownFolder;
  // "data/" is shown as "data" in messages, while "/" alone stays. The names below use shownFolder
  // itself, so it must bring its own trailing slash.
  if (shown.size() > 1 && shown.back() == '/') shown.pop_back();
  std::error_code error;
  if (!fs::is_directory(folder, error)) {
    if (fs::exists(folder, error)) return "the folder " + shown + " is not a folder";
    return "the folder " + shown + " does not exist" +
           files::WhereLookedFor(shownFolder, {folder}, files::NameRule::MacroFolder);
  }
  const std::string pattern(namePattern);
  std::vector<std::string> names;
  fs::directory_iterator entry(folder, error);
  // A failed open or increment ends the loop, and the check after it reports the error.
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) != 0) continue;
    // Kept apart from the loop's error, so one entry that cannot be examined is skipped without
    // ending the listing.
    std::error_code kindError;
    // A link to a file counts as the file; a folder, a device or a FIFO is none.
    if (!entry->is_regular_file(kindError)) continue;
    // Tested before adding: with a limit of 2, two matches pass and the third is refused.
    if (names.size() == most) return "more than " + std::to_string(most) + " files match";
    names.push_back(shownFolder + name);
  }
  if (error) return "cannot read the folder " + shown + ": " + error.message();
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace host::macro
