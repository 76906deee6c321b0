#pragma once
// The system's last-error value: the reason the last failing call of this
// thread failed, kept as Windows keeps it. A call that fails sets it; a call
// that succeeds leaves it as it was, so a caller that wants to know whether
// a run of calls failed sets it to 0 first.
//
// The platform runs on POSIX: a system error (errno) becomes the Windows
// code of the same meaning where one exists (ENOSPC is ERROR_DISK_FULL, ...)
// and an application code (kSystemErrorBit | errno) where none does, so no
// reason is lost.
#include <string>
#include <string_view>

#include "hostapi/win_types.hpp"
#include "platform/export.hpp"

inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
inline constexpr DWORD ERROR_PATH_NOT_FOUND = 3;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
inline constexpr DWORD ERROR_WRITE_PROTECT = 19;
inline constexpr DWORD ERROR_WRITE_FAULT = 29;
inline constexpr DWORD ERROR_FILE_EXISTS = 80;
inline constexpr DWORD ERROR_DISK_FULL = 112;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;
inline constexpr DWORD ERROR_FILENAME_EXCED_RANGE = 206;
inline constexpr DWORD ERROR_BAD_FILE_TYPE = 222;   // not a regular file: a FIFO, a device, a socket
inline constexpr DWORD ERROR_FILE_TOO_LARGE = 223;
inline constexpr DWORD ERROR_MOD_NOT_FOUND = 126;   // a module of the platform (its drawing) cannot be opened
inline constexpr DWORD ERROR_DIRECTORY = 267;       // a folder where a file was asked for
inline constexpr DWORD ERROR_FILE_INVALID = 1006;   // the file was changed from outside while it was open

// The bit Windows leaves to applications: set, the low bits are an errno.
inline constexpr DWORD kSystemErrorBit = 0x20000000u;

extern "C" {
PLATFORM_API DWORD GetLastError();
// Sets the value and forgets the file of the last failure (LastErrorFile).
PLATFORM_API void SetLastError(DWORD error);
}

namespace platform {

// The file the last failure of a file call concerned (for a whole-file
// writer, the file it was to write, not its temporary file); empty when the
// last failure named none.
PLATFORM_API std::string LastErrorFile();

// The code of an errno value.
PLATFORM_API DWORD ErrorFromErrno(int error);
// The system's own words for a code ("No space left on device").
PLATFORM_API std::string ErrorText(DWORD error);

// For the platform's own calls: the failure (a code) of a call that
// concerned `file`. Keeps errno as it was.
PLATFORM_API void SetLastFileError(DWORD error, std::string_view file) noexcept;
// The failure of a module of the platform that could not be opened
// (ERROR_MOD_NOT_FOUND), with why, in the words of platform::OpenModule,
// which name the file tried; ErrorText gives them.
PLATFORM_API void SetLastModuleError(std::string_view why) noexcept;

}  // namespace platform
