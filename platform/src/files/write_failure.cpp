/*
 * Turns the error code of a failed file write into a phrase a user can act on. WhyLastWriteFailed
 * takes the thread's last error and hands it to WhyNotWritten, which picks a helper or a fixed
 * text by code. The helpers look at the file system again to find the cause, so they describe what
 * stands there when asked, which may differ from the moment of the failure. Nothing is changed on
 * disk.
 */
#include "platform/write_failure.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>

#include "platform/last_error.hpp"

namespace platform {
namespace {

// Works on the text alone: "a.ini" gives ".", "/a.ini" gives "/", and "/etc/x/a.ini" gives
// "/etc/x". Without the root case, "/a.ini" would give an empty string, which names no folder.
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The folder is missing, or something else stands where a folder of its
// path should be; nothing when the folder is there.
std::string MissingFolder(const std::string& folder, DWORD error) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) {
    return S_ISDIR(st.st_mode) ? ErrorText(error) : folder + " is not a folder";
  }
  // The deepest part of the path that exists tells which it is.
  for (std::string part = folder; part != "/" && part != ".";) {
    // Each round cuts one name off the end, so the loop ends at "/" or ".". With a regular file at
    // /a/b and the folder /a/b/c, the first round finds /a/b and reports that it is not a folder.
    part = FolderOf(part);
    if (::stat(part.c_str(), &st) == 0) {
      return S_ISDIR(st.st_mode) ? "the folder " + folder + " does not exist" : part + " is not a folder";
    }
  }
  return "the folder " + folder + " does not exist";
}

// Replacing a file makes a new one in its folder, so the folder's
// permissions are what counts, and in a sticky folder the file's owner.
std::string NotAllowed(const std::string& path, const std::string& folder) {
  // AT_EACCESS checks with the effective user, the same identity the owner comparisons below use.
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return "not allowed: the folder " + folder +
           " is read-only for this user (a file is replaced by a new file made in its folder)";
  }
  struct stat dir {};
  struct stat file {};
  // lstat looks at a symbolic link itself, since its own owner is what counts in a sticky folder.
  if (::stat(folder.c_str(), &dir) == 0 && (dir.st_mode & S_ISVTX) != 0 && ::lstat(path.c_str(), &file) == 0 &&
      file.st_uid != ::geteuid() && dir.st_uid != ::geteuid()) {
    return "not allowed: the folder " + folder +
           " is sticky and the file belongs to another user, who alone may replace it";
  }
  return "not allowed (" + ErrorText(ERROR_ACCESS_DENIED) + ")";
}

std::string NameTooLong(const std::string& path, const std::string& folder) {
  const auto slash = path.rfind('/');
  // For "/tmp/abc" this is 8 - 4 - 1 = 3 bytes.
  const std::size_t nameLength = slash == std::string::npos ? path.size() : path.size() - slash - 1;
  // pathconf gives -1 on failure or when there is no limit; the whole path is then blamed.
  const long nameMax = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (nameMax > 0 && nameLength > static_cast<std::size_t>(nameMax)) {
    return "its name is " + std::to_string(nameLength) + " bytes long, longer than the " + std::to_string(nameMax) +
           " bytes the system allows";
  }
  return "the path is longer than the system allows (" + std::to_string(PATH_MAX) + " bytes)";
}

std::string Kind(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return "not a regular file";
  if (S_ISFIFO(st.st_mode)) return "a FIFO, not a regular file";
  if (S_ISSOCK(st.st_mode)) return "a socket, not a regular file";
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device, not a regular file";
  return "not a regular file";
}

}  // namespace

std::string WhyNotWritten(const std::string& path, DWORD error) {
  const std::string folder = FolderOf(path);
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return MissingFolder(folder, error);
    case ERROR_ACCESS_DENIED: return NotAllowed(path, folder);
    case ERROR_WRITE_PROTECT: return "read-only file system";
    case ERROR_DISK_FULL: return "disk full (" + ErrorText(error) + ")";
    case ERROR_FILENAME_EXCED_RANGE: return NameTooLong(path, folder);
    case ERROR_BAD_FILE_TYPE: return "it is " + Kind(path);
    case ERROR_FILE_EXISTS:
      return "every temporary name beside it is taken, by writers still running or by files of other users";
    case ERROR_ALREADY_EXISTS: return "a file of that name exists";
    case ERROR_NOT_ENOUGH_MEMORY: return "out of memory";
    case ERROR_FILE_TOO_LARGE: return "it would be larger than 64 MiB, the largest INI file read or written";
    default: return ErrorText(error);
  }
}

std::string WhyLastWriteFailed(const std::string& path) {
  // Read before anything else runs, as later calls could overwrite it.
  const DWORD error = GetLastError();
  return error == ERROR_SUCCESS ? std::string() : WhyNotWritten(path, error);
}

}  // namespace platform
