#pragma once
// File creation and handles. A handle stands for an open file until
// CloseHandle; relative names are taken from the current directory.
#include <cstdint>

#include "hostapi/win_types.hpp"
#include "platform/export.hpp"

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;

inline constexpr DWORD FILE_SHARE_READ = 0x00000001u;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002u;

inline constexpr DWORD CREATE_NEW = 1;         // fails when the file exists
inline constexpr DWORD CREATE_ALWAYS = 2;      // an existing file is emptied
inline constexpr DWORD OPEN_EXISTING = 3;      // fails when the file is absent
inline constexpr DWORD OPEN_ALWAYS = 4;        // created when absent, kept otherwise
inline constexpr DWORD TRUNCATE_EXISTING = 5;  // emptied; fails when absent

inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080u;
// For temporary storage: profile writes to the file stay in memory until a
// flush point (see platform/profile.hpp), however many they are.
inline constexpr DWORD FILE_ATTRIBUTE_TEMPORARY = 0x00000100u;

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001u;
inline constexpr DWORD MOVEFILE_WRITE_THROUGH = 0x00000008u;

inline const HANDLE INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

struct SECURITY_ATTRIBUTES;

extern "C" {
// Opens or creates `fileName`; INVALID_HANDLE_VALUE when that fails.
// Sharing is accepted as given, and of the attributes only
// FILE_ATTRIBUTE_TEMPORARY has an effect; the security attributes and
// the template must be null. Faultable as "CreateFileA", the argument being
// the file name.
PLATFORM_API HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD shareMode,
                                SECURITY_ATTRIBUTES* securityAttributes, DWORD creationDisposition,
                                DWORD flagsAndAttributes, HANDLE templateFile);
// Closes a handle of CreateFileA; zero for a handle that is not open.
PLATFORM_API BOOL CloseHandle(HANDLE handle);

// Renames `existingName` to `newName` in one step: a reader sees the old
// file or the new one, never neither. MOVEFILE_REPLACE_EXISTING lets it
// replace a file of that name (else an existing one is a failure);
// MOVEFILE_WRITE_THROUGH flushes the file to disk before it is renamed (a
// failure of that is the call's failure) and the folders after (a rename
// made cannot be taken back, so a failure of that flush is not reported). Profile writes waiting for `existingName` reach it
// first; those waiting for `newName` are dropped with the file they were
// for. Faultable as "MoveFileExA", the argument being `existingName`.
PLATFORM_API BOOL MoveFileExA(LPCSTR existingName, LPCSTR newName, DWORD flags);

// Removes the file; profile writes waiting for it are dropped. Faultable as
// "DeleteFileA", the argument being the file name.
PLATFORM_API BOOL DeleteFileA(LPCSTR fileName);
}

namespace platform {
// Number of file handles open in the process.
PLATFORM_API std::size_t LiveFileHandles();
}  // namespace platform
