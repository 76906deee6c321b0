#include "files/file_writing.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/faults.hpp"

namespace platform::files {
namespace {

// Large pieces keep the number of system calls small; the fault site is met
// once a piece.
constexpr std::size_t kPiece = 1 << 20;

bool WriteAll(int fd, std::string_view text, const std::string& path) {
  while (!text.empty()) {
    std::string_view piece = text.substr(0, kPiece);
    const bool failsHere = faults::Enter(faults::Site::WriteFile, path);
    if (failsHere) piece = piece.substr(0, piece.size() / 2);  // the disk fills half-way through
    while (!piece.empty()) {
      const ssize_t n = ::write(fd, piece.data(), piece.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      piece.remove_prefix(static_cast<std::size_t>(n));
      text.remove_prefix(static_cast<std::size_t>(n));
    }
    if (failsHere) {
      errno = ENOSPC;
      return false;
    }
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a link points to, so that replacing it keeps the link.
std::string FollowLinks(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;  // a dangling link is replaced itself
  return resolved;
}

// A name beside `path` that no other writer uses: the process, a counter
// and the clock; O_EXCL makes sure of it.
std::string TemporaryName(const std::string& path, unsigned attempt) {
  static std::atomic<unsigned> counter{0};
  const std::string folder = FolderOf(path);
  const auto slash = path.rfind('/');
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  char suffix[64];
  std::snprintf(suffix, sizeof suffix, ".~%x.%x.%lx.tmp", static_cast<unsigned>(::getpid()),
                counter.fetch_add(1) + attempt, static_cast<unsigned long>(now.tv_nsec));
  return folder + "/." + base.substr(0, 200) + suffix;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace

bool SyncFile(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return false;
  return ::fsync(file.get()) == 0;
}

bool SyncFolderOf(const std::string& path) {
  Descriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return false;
  return ::fsync(folder.get()) == 0;
}

bool ReplaceFileContents(const std::string& givenPath, std::string_view text) {
  const std::string path = FollowLinks(givenPath);
  struct stat old {};
  const bool existed = ::stat(path.c_str(), &old) == 0;

  std::string temporary;
  int fd = -1;
  for (unsigned attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temporary = TemporaryName(path, attempt);
    // A new file is made as an ordinary file is; a replacement gets the old
    // file's permissions below (fchmod is not narrowed by the umask).
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existed ? 0600 : 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  Descriptor file(fd);

  bool ok = true;
  if (existed) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Only a privileged process may give a file away; the permissions
      // still follow.
    }
    ok = ::fchmod(fd, old.st_mode & 07777) == 0;
  }
  ok = ok && WriteAll(fd, text, path) && ::fsync(fd) == 0;
  ok = file.Close() && ok;
  ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    const int saved = errno;
    ::unlink(temporary.c_str());
    errno = saved;
    return false;
  }
  SyncFolderOf(path);  // the new name lasts; the file itself is whole either way
  return true;
}

bool AppendToFile(const std::string& path, std::string_view text, off_t sizeBefore) {
  Descriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
  if (file.get() < 0) return false;
  if (WriteAll(file.get(), text, path)) return file.Close();
  const int saved = errno;
  // Leave no half line behind.
  if (::ftruncate(file.get(), sizeBefore) != 0) {
    // Nothing more can be done; the caller reads the file again.
  }
  errno = saved;
  return false;
}

}  // namespace platform::files
