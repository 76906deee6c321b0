#include "files/opened_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace host::files {

ReadFailure Failure(ReadFault fault, int error) noexcept {
  ReadFailure failure{fault, {}};
  if (error != 0) {
    try {
      failure.detail = std::strerror(error);
    } catch (...) {
      // The reason is a courtesy; the fault itself is what counts.
    }
  }
  return failure;
}

namespace {

// The part of `path` that is a file where a folder should stand: the path
// less its ending '/'s when that is a file ("r.csv/"), else the first of
// its folders that is one ("r.csv/x.csv"). Empty when none is.
std::string FileWhereAFolderIs(const std::filesystem::path& path) {
  std::string text = path.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  std::filesystem::path part = std::filesystem::path(text);
  std::string found;
  for (; !part.empty() && part != part.root_path(); part = part.parent_path()) {
    struct stat info {};
    if (::stat(part.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) found = part.string();
  }
  // Named as the macro named it: "./r.csv" of a macro in the current folder is r.csv.
  if (found.starts_with("./")) found.erase(0, 2);
  return found;
}

}  // namespace

OpenedFile::~OpenedFile() {
  if (fd_ >= 0) ::close(fd_);
}

OpenedFile& OpenedFile::operator=(OpenedFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    size_ = other.size_;
    other.fd_ = -1;
  }
  return *this;
}

std::variant<OpenedFile, ReadFailure> OpenRegularFile(const std::filesystem::path& path) noexcept {
  // O_NONBLOCK: opening a FIFO must not wait for a writer. It changes
  // nothing for a regular file, the only kind read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOTDIR) {
      ReadFailure failure = Failure(ReadFault::InFile);
      try {
        failure.detail = FileWhereAFolderIs(path);
      } catch (...) {
        // Without the name the fault still says what is wrong.
      }
      return failure;
    }
    if (error == ENOENT) return Failure(ReadFault::Missing);
    return Failure(ReadFault::NotOpened, error);
  }
  OpenedFile file(fd, 0);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Failure(ReadFault::NotRead, errno);
  if (S_ISDIR(info.st_mode)) return Failure(ReadFault::Folder);
  if (!S_ISREG(info.st_mode)) return Failure(ReadFault::NotRegular);
  if (info.st_size < 0) return Failure(ReadFault::NotRead);
  return OpenedFile(file.Release(), static_cast<std::uintmax_t>(info.st_size));
}

long long ReadFully(int fd, char* buffer, std::size_t size) noexcept {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t got = ::read(fd, buffer + done, size - done);
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<long long>(done);
}

}  // namespace host::files
