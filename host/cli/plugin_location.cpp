/*
 * Looks for the plug-in library at fixed places relative to the running program's own file, not
 * the current directory, and gives the first regular file found.
 */
#include "plugin_location.hpp"

#include <system_error>
#include <vector>

namespace quillet_host {

std::optional<std::filesystem::path> FindPluginBesideExecutable() {
  constexpr const char* kLibraryName = "libquillet.so";
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  const std::filesystem::path bin = exe.parent_path();
  std::vector<std::filesystem::path> candidates = {bin / kLibraryName, bin.parent_path() / "lib" / kLibraryName,
                                                   bin.parent_path() / "lib64" / kLibraryName};
  try {
    // The error code covers only opening the folder; stepping through it can still throw, hence
    // the catch. These subfolders are tried last.
    for (const auto& entry : std::filesystem::directory_iterator(bin.parent_path() / "lib", ec)) {
      if (entry.is_directory(ec)) candidates.push_back(entry.path() / kLibraryName);
    }
  } catch (const std::filesystem::filesystem_error&) {
    // an unreadable lib folder only means the plug-in is not there
  }
  for (const auto& candidate : candidates) {
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

}  // namespace quillet_host
