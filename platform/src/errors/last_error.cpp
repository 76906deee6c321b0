// The last-error value of each thread, with the file it concerned.
#include "platform/last_error.hpp"

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {
namespace {

// The code is a plain word of the thread, set before every command a host
// calls: it needs no constructor or destructor, and stands in the thread's
// static block (the library is loaded with the program), so that setting it
// is one store. The file it concerned is kept apart, touched only while a
// name is held.
struct LastCode {
  DWORD code = ERROR_SUCCESS;
  bool hasFile = false;
};
[[gnu::tls_model("initial-exec")]] constinit thread_local LastCode tCode;

std::string& CurrentFile() {
  thread_local std::string file;
  return file;
}

// Why the platform's module could not be opened, the last time it could not.
std::string& ModuleFailure() {
  thread_local std::string why;
  return why;
}

// Windows codes and the errno each stands for first (its text).
struct CodeForErrno {
  int error;
  DWORD code;
};
constexpr CodeForErrno kCodes[] = {
    {ENOENT, ERROR_FILE_NOT_FOUND},      {ENOTDIR, ERROR_PATH_NOT_FOUND},  {EACCES, ERROR_ACCESS_DENIED},
    {EPERM, ERROR_ACCESS_DENIED},        {ENOMEM, ERROR_NOT_ENOUGH_MEMORY}, {EROFS, ERROR_WRITE_PROTECT},
    {EIO, ERROR_WRITE_FAULT},            {ENOSPC, ERROR_DISK_FULL},         {EDQUOT, ERROR_DISK_FULL},
    {EEXIST, ERROR_ALREADY_EXISTS},      {ENAMETOOLONG, ERROR_FILENAME_EXCED_RANGE},
    {EISDIR, ERROR_DIRECTORY},
};

}  // namespace

DWORD ErrorFromErrno(int error) {
  if (error == 0) return ERROR_SUCCESS;
  for (const CodeForErrno& c : kCodes) {
    if (c.error == error) return c.code;
  }
  return kSystemErrorBit | static_cast<DWORD>(error);
}

std::string ErrorText(DWORD error) {
  switch (error) {
    case ERROR_SUCCESS: return "no error";
    case ERROR_PATH_NOT_FOUND: return "no such folder";
    case ERROR_FILE_EXISTS: return "every temporary name beside it is taken";
    case ERROR_BAD_FILE_TYPE: return "not a regular file";
    case ERROR_FILE_TOO_LARGE: return "the file is too large";
    case ERROR_DIRECTORY: return "it is a folder";
    case ERROR_MOD_NOT_FOUND:
      return ModuleFailure().empty() ? "the drawing module cannot be opened"
                                     : "the drawing module cannot be opened: " + ModuleFailure();
    case ERROR_FILE_INVALID: return "the file was replaced by another program while it was written";
    default: break;
  }
  if ((error & kSystemErrorBit) != 0) return std::strerror(static_cast<int>(error & ~kSystemErrorBit));
  for (const CodeForErrno& c : kCodes) {
    if (c.code == error) return std::strerror(c.error);
  }
  return "system error " + std::to_string(error);
}

void SetLastFileError(DWORD error, std::string_view file) noexcept {
  const int saved = errno;
  tCode.code = error;
  std::string& held = CurrentFile();
  try {
    held.assign(file);
  } catch (...) {
    held.clear();  // the reason stays; only the name is lost
  }
  tCode.hasFile = !held.empty();
  errno = saved;
}

void SetLastModuleError(std::string_view why) noexcept {
  SetLastError(ERROR_MOD_NOT_FOUND);
  try {
    ModuleFailure().assign(why);
  } catch (...) {
    ModuleFailure().clear();  // the code stays; only the words are lost
  }
}

std::string LastErrorFile() { return tCode.hasFile ? CurrentFile() : std::string(); }

}  // namespace platform

extern "C" {

DWORD GetLastError() { return platform::tCode.code; }

void SetLastError(DWORD error) {
  platform::tCode.code = error;
  if (!platform::tCode.hasFile) [[likely]]
    return;
  platform::CurrentFile().clear();
  platform::tCode.hasFile = false;
}

}  // extern "C"
