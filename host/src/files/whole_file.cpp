#include "files/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <new>
#include <optional>

namespace host::files {
namespace {

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

ReadFailure Failure(ReadFault fault, int error = 0) noexcept {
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

// Reads up to `size` bytes into `buffer`; the count read, or -1 on an error.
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

// Opens `path` for reading when it is a regular file of at most `limit`
// bytes; its descriptor (owned by `file`) and size, or the failure.
std::optional<ReadFailure> OpenRegular(const std::filesystem::path& path, std::uintmax_t limit,
                                       std::optional<Descriptor>& file, std::size_t& size) noexcept {
  // O_NONBLOCK: opening a FIFO must not wait for a writer. It changes
  // nothing for a regular file, the only kind read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return Failure(ReadFault::Missing);
    return Failure(ReadFault::NotOpened, error);
  }
  file.emplace(fd);
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Failure(ReadFault::NotRead, errno);
  if (S_ISDIR(info.st_mode)) return Failure(ReadFault::Folder);
  if (!S_ISREG(info.st_mode)) return Failure(ReadFault::NotRegular);
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > limit) return Failure(ReadFault::TooLarge);
  size = static_cast<std::size_t>(info.st_size);
  return std::nullopt;
}

// Nothing more after the size the file had when opened.
std::optional<ReadFailure> CheckEnd(int fd) noexcept {
  char probe = 0;
  const long long more = ReadFully(fd, &probe, 1);
  if (more < 0) return Failure(ReadFault::NotRead, errno);
  if (more != 0) return Failure(ReadFault::Changed);
  return std::nullopt;
}

}  // namespace

std::variant<std::string, ReadFailure> ReadWholeFile(const std::filesystem::path& path, std::uintmax_t limit) noexcept {
  using Result = std::variant<std::string, ReadFailure>;
  std::optional<Descriptor> file;
  std::size_t size = 0;
  if (auto failure = OpenRegular(path, limit, file, size)) return *failure;
  const int fd = file->get();
  Result result(std::in_place_index<0>);
  std::string& text = std::get<0>(result);
  try {
    text.resize(size);
  } catch (const std::bad_alloc&) {
    return Failure(ReadFault::OutOfMemory);
  } catch (const std::length_error&) {
    return Failure(ReadFault::OutOfMemory);
  }
  const long long got = ReadFully(fd, text.data(), size);
  if (got < 0) return Failure(ReadFault::NotRead, errno);
  if (static_cast<std::size_t>(got) != size) return Failure(ReadFault::Changed);
  // One byte more than the size it had when opened: it grew meanwhile.
  if (auto failure = CheckEnd(fd)) return *failure;
  return result;
}

std::optional<ReadFailure> ReadFileInPieces(const std::filesystem::path& path, std::uintmax_t limit,
                                            std::size_t pieceSize,
                                            const std::function<bool(std::string_view, std::uintmax_t)>& onPiece) {
  std::optional<Descriptor> file;
  std::size_t size = 0;
  if (auto failure = OpenRegular(path, limit, file, size)) return *failure;
  const int fd = file->get();
  std::string piece;
  try {
    piece.resize(std::min(std::max<std::size_t>(pieceSize, 1), std::max<std::size_t>(size, 1)));
  } catch (const std::bad_alloc&) {
    return Failure(ReadFault::OutOfMemory);
  }
  std::size_t done = 0;
  while (done < size) {
    const long long got = ReadFully(fd, piece.data(), std::min(piece.size(), size - done));
    if (got < 0) return Failure(ReadFault::NotRead, errno);
    if (got == 0) return Failure(ReadFault::Changed);
    done += static_cast<std::size_t>(got);
    if (!onPiece(std::string_view(piece.data(), static_cast<std::size_t>(got)), size)) return std::nullopt;
  }
  return CheckEnd(fd);
}

std::string DescribeReadFailure(const ReadFailure& failure, std::uintmax_t limit) {
  auto withDetail = [&](std::string text) {
    return failure.detail.empty() ? text : text + ": " + failure.detail;
  };
  switch (failure.fault) {
    case ReadFault::Missing: return "no such file";
    case ReadFault::Folder: return "is a folder, not a file";
    case ReadFault::NotRegular: return "is not a regular file (a device, a pipe or a FIFO is not read)";
    case ReadFault::TooLarge:
      return limit >= (1u << 20) && limit % (1u << 20) == 0 ? "larger than " + std::to_string(limit >> 20) + " MiB"
                                                             : "larger than " + std::to_string(limit) + " bytes";
    case ReadFault::NotOpened: return withDetail("cannot be opened");
    case ReadFault::NotRead: return withDetail("cannot be read");
    case ReadFault::OutOfMemory: return "not enough memory to read it whole";
    case ReadFault::Changed: return "changed while it was read";
  }
  return "cannot be read";
}

}  // namespace host::files
