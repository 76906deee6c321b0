#pragma once
// Where the files a macro names are. A file the macro reads (a data table, a
// run) is taken relative to the folder of the macro file, so a macro and its
// data move together; a file it writes (a plot, a report) relative to the
// current directory, where the plug-in's own files (results files) go too.
#include <filesystem>
#include <string_view>

namespace host::files {

inline std::filesystem::path ReadFilePath(const std::filesystem::path& macroFolder, std::string_view name) {
  std::filesystem::path path(name);
  return path.is_absolute() ? path : macroFolder / path;
}

inline std::filesystem::path WrittenFilePath(std::string_view name) { return std::filesystem::path(name); }

}  // namespace host::files
