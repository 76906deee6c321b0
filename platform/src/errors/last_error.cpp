// The last-error value of each thread, with the file it concerned.
#include "platform/last_error.hpp"

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {
namespace {

struct LastError {
  DWORD code = ERROR_SUCCESS;
  std::string file;
};

LastError& Current() {
  thread_local LastError last;
  return last;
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
    case ERROR_MOD_NOT_FOUND: return "the drawing module libplatform_cairo.so cannot be loaded beside libplatform.so";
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
  LastError& last = Current();
  last.code = error;
  try {
    last.file.assign(file);
  } catch (...) {
    last.file.clear();  // the reason stays; only the name is lost
  }
  errno = saved;
}

std::string LastErrorFile() { return Current().file; }

}  // namespace platform

extern "C" {

DWORD GetLastError() { return platform::Current().code; }

void SetLastError(DWORD error) {
  platform::LastError& last = platform::Current();
  last.code = error;
  last.file.clear();
}

}  // extern "C"
