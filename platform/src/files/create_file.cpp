// File handles: an open file descriptor behind an opaque handle.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <new>
#include <string>
#include <unordered_set>

#include "files/file_writing.hpp"

#include "platform/fault_sites.hpp"
#include "platform/faults.hpp"
#include "platform/files.hpp"
#include "profile/profile_cache.hpp"

namespace {

struct FileHandle {
  int fd = -1;
};

// The handles now open: a handle not among them (closed already, or never
// ours) is refused instead of being followed.
struct OpenHandles {
  std::mutex mutex;
  std::unordered_set<FileHandle*> handles;
};
OpenHandles& Open() {
  static OpenHandles* open = new OpenHandles;  // outlives every module's static destructors
  return *open;
}

int OpenFlags(DWORD access, DWORD disposition, bool& ok) {
  ok = true;
  int flags = O_CLOEXEC;
  const bool reads = (access & GENERIC_READ) != 0;
  const bool writes = (access & GENERIC_WRITE) != 0;
  flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
  switch (disposition) {
    case CREATE_NEW: return flags | O_CREAT | O_EXCL;
    case CREATE_ALWAYS: return flags | O_CREAT | O_TRUNC;
    case OPEN_EXISTING: return flags;
    case OPEN_ALWAYS: return flags | O_CREAT;
    case TRUNCATE_EXISTING: return writes ? flags | O_TRUNC : (ok = false, flags);
    default: ok = false; return flags;
  }
}

// The name as the profile calls know it: absolute, relative ones taken
// from the current directory.
std::string AbsoluteName(const char* name) {
  if (name[0] == '/') return name;
  std::string dir(4096, '\0');
  if (::getcwd(dir.data(), dir.size()) == nullptr) return name;
  dir.resize(dir.find('\0'));
  return dir + "/" + name;
}

bool Exists(const char* name) {
  struct stat st {};
  return ::lstat(name, &st) == 0;
}

}  // namespace

extern "C" {

HANDLE CreateFileA(LPCSTR fileName, DWORD desiredAccess, DWORD /*shareMode*/, SECURITY_ATTRIBUTES* securityAttributes,
                   DWORD creationDisposition, DWORD flagsAndAttributes, HANDLE templateFile) {
  if (fileName == nullptr || *fileName == '\0' || securityAttributes != nullptr || templateFile != nullptr) {
    return INVALID_HANDLE_VALUE;
  }
  if (platform::faults::Enter(platform::faults::Site::CreateFileA, fileName)) return INVALID_HANDLE_VALUE;
  bool ok = false;
  const int flags = OpenFlags(desiredAccess, creationDisposition, ok);
  if (!ok) return INVALID_HANDLE_VALUE;
  // Profile writes collected for this file (or any) reach it before it is
  // opened, so that emptying it also empties them.
  platform::profile::FlushAllProfiles();
  auto* handle = new (std::nothrow) FileHandle;
  if (handle == nullptr) return INVALID_HANDLE_VALUE;
  do {
    handle->fd = ::open(fileName, flags, 0666);
  } while (handle->fd < 0 && errno == EINTR);
  if (handle->fd < 0) {
    delete handle;
    return INVALID_HANDLE_VALUE;
  }
  try {
    std::lock_guard lock(Open().mutex);
    Open().handles.insert(handle);
  } catch (...) {  // no room to track it: the file is not handed out
    ::close(handle->fd);
    delete handle;
    return INVALID_HANDLE_VALUE;
  }
  if ((flagsAndAttributes & FILE_ATTRIBUTE_TEMPORARY) != 0) {
    try {
      platform::profile::MarkTemporaryProfile(AbsoluteName(fileName));
    } catch (...) {
      // Not marked: the file's profile writes are bounded as any file's are.
    }
  }
  return handle;
}

BOOL CloseHandle(HANDLE h) {
  if (h == nullptr || h == INVALID_HANDLE_VALUE) return FALSE_;
  auto* handle = static_cast<FileHandle*>(h);
  {
    std::lock_guard lock(Open().mutex);
    if (Open().handles.erase(handle) == 0) return FALSE_;
  }
  const int rc = ::close(handle->fd);
  delete handle;
  return rc == 0 ? TRUE_ : FALSE_;
}

BOOL MoveFileExA(LPCSTR existingName, LPCSTR newName, DWORD flags) {
  if (existingName == nullptr || newName == nullptr || *existingName == '\0' || *newName == '\0') return FALSE_;
  if (platform::faults::Enter(platform::faults::Site::MoveFileExA, existingName)) return FALSE_;
  try {
    const std::string from = AbsoluteName(existingName);
    const std::string to = AbsoluteName(newName);
    // The file moves with every profile write made to it.
    if (!platform::profile::ProfileCache::Instance().FlushAndForget(from)) return FALSE_;
    // Written through: what the file holds is on disk before its new name is.
    if ((flags & MOVEFILE_WRITE_THROUGH) != 0 && !platform::files::SyncFile(existingName)) return FALSE_;
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0) {
      if (::renameat2(AT_FDCWD, existingName, AT_FDCWD, newName, RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL || Exists(newName) || ::rename(existingName, newName) != 0) return FALSE_;
      }
    } else if (::rename(existingName, newName) != 0) {
      return FALSE_;
    }
    platform::profile::DiscardProfile(from);
    platform::profile::DiscardProfile(to);  // the file it was for is gone
    if ((flags & MOVEFILE_WRITE_THROUGH) != 0) {
      platform::files::SyncFolderOf(to);
      platform::files::SyncFolderOf(from);
    }
    return TRUE_;
  } catch (...) {
    return FALSE_;
  }
}

BOOL DeleteFileA(LPCSTR fileName) {
  if (fileName == nullptr || *fileName == '\0') return FALSE_;
  if (platform::faults::Enter(platform::faults::Site::DeleteFileA, fileName)) return FALSE_;
  try {
    platform::profile::DiscardProfile(AbsoluteName(fileName));
  } catch (...) {
    return FALSE_;
  }
  return ::unlink(fileName) == 0 ? TRUE_ : FALSE_;
}

}  // extern "C"

namespace platform {
std::size_t LiveFileHandles() {
  std::lock_guard lock(Open().mutex);
  return Open().handles.size();
}
}  // namespace platform
