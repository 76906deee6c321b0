#include "files/file_writing.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "files/piece_writes.hpp"
#include "platform/last_error.hpp"
#include "platform/whole_file_writer.hpp"

namespace platform::files {
namespace {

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

bool Failed(const std::string& path) {
  SetLastFileError(ErrorFromErrno(errno), path);
  return false;
}

}  // namespace

bool SyncFile(const std::string& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return Failed(path);
  return ::fsync(file.get()) == 0 || Failed(path);
}

bool SyncFolderOf(const std::string& path) {
  Descriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return false;
  return ::fsync(folder.get()) == 0;
}

bool ReplaceFileContents(const std::string& path, std::string_view text) {
  WholeFileWriter file(FollowLinks(path));
  return file.Open() && file.Write(text) && file.Commit();
}

bool AppendToFile(const std::string& path, std::string_view text, off_t sizeBefore) {
  // O_NONBLOCK: a FIFO put at the name does not make the write wait.
  Descriptor file(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666));
  if (file.get() < 0) return Failed(path);
  struct stat st {};
  if (::fstat(file.get(), &st) != 0) return Failed(path);
  if (!S_ISREG(st.st_mode)) {
    SetLastFileError(ERROR_BAD_FILE_TYPE, path);
    return false;
  }
  bool written = true;
  while (written && !text.empty()) written = WriteNextPiece(file.get(), text, path);
  if (written) return file.Close() || Failed(path);
  const int saved = errno;
  // Leave no half line behind.
  if (::ftruncate(file.get(), sizeBefore) != 0) {
    // Nothing more can be done; the caller reads the file again.
  }
  errno = saved;
  return Failed(path);
}

}  // namespace platform::files
