#include "macro/file_failure_note.hpp"

#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "host/names.hpp"
#include "host/objects.hpp"
#include "platform/profile.hpp"

namespace host::macro {
namespace {

// LCMS_WRITERESULTS: 11031 "Cannot create file.", 11064 "File I/O failed";
// the results file is its first argument, a name without a folder standing
// for a file in the INI folder.
constexpr std::string_view kWriteResults = "LCMS_WRITERESULTS";
constexpr hostapi::Status kCannotCreateFile = 11031;
constexpr hostapi::Status kFileIoFailed = 11064;

}  // namespace

std::string WhyNotWritable(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path file(path);
  if (fs::is_directory(file, ec)) return "it is a folder";
  const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
  if (!fs::exists(folder, ec)) return "the folder " + folder.string() + " does not exist";
  if (!fs::is_directory(folder, ec)) return folder.string() + " is not a folder";
  const bool exists = fs::exists(file, ec);
  const std::string& probe = exists ? path : folder.string();
  if (::access(probe.c_str(), W_OK) != 0) {
    return (exists ? "" : "in the folder " + folder.string() + ": ") + std::string(std::strerror(errno));
  }
  struct statvfs space {};
  if (::statvfs(folder.c_str(), &space) == 0 && space.f_bavail == 0) return std::strerror(ENOSPC);
  return "the system refused it, and the file and its folder are writable now";
}

std::optional<std::string> FileFailureNote(std::string_view command, std::span<hostapi::OBJ_BASECLASS* const> args,
                                           hostapi::Status status) {
  if (!SameName(command, kWriteResults) || (status != kCannotCreateFile && status != kFileIoFailed)) {
    return std::nullopt;
  }
  if (args.empty() || args[0] == nullptr) return std::nullopt;
  const std::optional<std::string_view> name = TextOf(args[0]);
  if (!name) return std::nullopt;
  const std::string what = status == kCannotCreateFile ? "cannot create the results file" : "cannot write the results file";
  if (name->empty()) return what + ": the file name is empty";
  const std::string path = platform::ProfilePath(*name);
  return what + " " + path + ": " + WhyNotWritable(path);
}

}  // namespace host::macro
