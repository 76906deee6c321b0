/*
 * Reads one file into a string and turns a failure into a ReadFault. Everything after opening
 * works on the one descriptor: fstat gives kind and size, the string is sized once, and a final
 * one-byte read checks that the file has not grown. DescribeReadFailure words the fault
 * afterwards, and needs the same limit to name it.
 */
#include "files/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace host::files {
namespace {

// Closes the descriptor on every way out.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same descriptor number twice, the second time perhaps on a file opened
  // since.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Must not throw, as ReadWholeFile is noexcept: copying the system's text may run out of memory,
// and the failure then goes out without detail.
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
  // read may return fewer bytes than asked, so it is repeated until the buffer is full or 0 marks
  // the end of the file; an interruption by a signal is retried. A count below size is therefore
  // an early end, not an error.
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

}  // namespace

std::variant<std::string, ReadFailure> ReadWholeFile(const std::filesystem::path& path, std::uintmax_t limit) noexcept {
  using Result = std::variant<std::string, ReadFailure>;
  // O_NONBLOCK: opening a FIFO must not wait for a writer. It changes
  // nothing for a regular file, the only kind read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    // Saved at once, before a later call can change it.
    const int error = errno;
    if (error == ENOENT || error == ENOTDIR) return Failure(ReadFault::Missing);
    return Failure(ReadFault::NotOpened, error);
  }
  const Descriptor file(fd);
  // Asked of the descriptor, not the path, so the answers are about the file that is read even if
  // the path is replaced meanwhile.
  struct stat info {};
  if (::fstat(fd, &info) != 0) return Failure(ReadFault::NotRead, errno);
  if (S_ISDIR(info.st_mode)) return Failure(ReadFault::Folder);
  if (!S_ISREG(info.st_mode)) return Failure(ReadFault::NotRegular);
  if (info.st_size < 0 || static_cast<std::uintmax_t>(info.st_size) > limit) return Failure(ReadFault::TooLarge);

  const auto size = static_cast<std::size_t>(info.st_size);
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
  // The file shrank after its size was taken.
  if (static_cast<std::size_t>(got) != size) return Failure(ReadFault::Changed);
  // One byte more than the size it had when opened: it grew meanwhile.
  char probe = 0;
  const long long more = ReadFully(fd, &probe, 1);
  if (more < 0) return Failure(ReadFault::NotRead, errno);
  if (more != 0) return Failure(ReadFault::Changed);
  return result;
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
      // Whole mebibytes are written as such: 536870912 gives "512 MiB", 1500000 gives "1500000
      // bytes". The first test keeps a limit of 0, which also divides evenly, from reading as "0
      // MiB".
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
