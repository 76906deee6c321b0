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
    if (error == ENOENT || error == ENOTDIR) return Failure(ReadFault::Missing);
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
