#include "files/temporary_names.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>

namespace platform::files {
namespace {

// The longest suffix a name gets (n = 100).
constexpr std::size_t kLongestSuffix = sizeof ".~100.tmp" - 1;

// FNV-1a: a short, stable stand-in for a name too long to be extended.
std::uint64_t NameHash(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

}  // namespace

std::string TemporaryName(std::string_view base, int n, long nameMax) {
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".~%d.tmp", n);
  if (nameMax <= 0 || base.size() + kLongestSuffix <= static_cast<std::size_t>(nameMax)) {
    return std::string(base) + suffix;
  }
  char hashed[24];
  std::snprintf(hashed, sizeof hashed, ".%016llx", static_cast<unsigned long long>(NameHash(base)));
  return std::string(hashed) + suffix;
}

bool NamesFile(int folder, const std::string& name, int fd) noexcept {
  struct stat named {};
  struct stat open {};
  if (::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || ::fstat(fd, &open) != 0) return false;
  return named.st_dev == open.st_dev && named.st_ino == open.st_ino;
}

bool RemoveIfStale(int folder, const std::string& name) noexcept {
  // O_NOFOLLOW: a link of that name is nobody's temporary file to remove;
  // O_NONBLOCK: a FIFO of that name does not make us wait.
  int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) fd = ::openat(folder, name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // The lock is held until the name is gone, so that no other writer can
  // take the name in between and lose its file to us.
  const bool stale = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
                     ::flock(fd, LOCK_EX | LOCK_NB) == 0 && NamesFile(folder, name, fd);
  const bool removed = stale && ::unlinkat(folder, name.c_str(), 0) == 0;
  ::close(fd);
  return removed;
}

}  // namespace platform::files
