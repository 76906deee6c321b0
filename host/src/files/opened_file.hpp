#pragma once
// A file the macro names, opened for reading: only a regular file is
// opened (a folder, a device, a pipe or a FIFO is refused when it is
// opened, without waiting for a writer), and it is closed when the handle
// goes. Whole-file reads and the streaming readers of large data files both
// open their files this way, so they refuse the same files alike.
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

namespace host::files {

enum class ReadFault {
  Missing,      // no such file
  Folder,       // a folder, not a file
  InFile,       // a part of its path is a file where a folder should be ("r.csv/", "r.csv/x"): `detail` names it
  NotRegular,   // a device, a pipe, a FIFO or a socket
  TooLarge,     // larger than the limit
  NotOpened,    // cannot be opened (permissions, ...): see `detail`
  NotRead,      // an error while reading: see `detail`
  OutOfMemory,  // the text could not be held
  Changed,      // the file changed size while it was read
};

struct ReadFailure {
  ReadFault fault;
  std::string detail;  // the system's reason, where there is one; InFile's file
};

// The failure with the system's reason of `error` (errno), if any.
ReadFailure Failure(ReadFault fault, int error = 0) noexcept;

class OpenedFile {
 public:
  OpenedFile(int fd, std::uintmax_t size) noexcept : fd_(fd), size_(size) {}
  ~OpenedFile();
  OpenedFile(OpenedFile&& other) noexcept : fd_(other.fd_), size_(other.size_) { other.fd_ = -1; }
  OpenedFile& operator=(OpenedFile&& other) noexcept;
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  int fd() const { return fd_; }
  // Gives the descriptor up without closing it.
  int Release() noexcept {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  // The size it had when it was opened.
  std::uintmax_t size() const { return size_; }

 private:
  int fd_;
  std::uintmax_t size_;
};

// `path` opened for reading when it is a regular file.
std::variant<OpenedFile, ReadFailure> OpenRegularFile(const std::filesystem::path& path) noexcept;

// Reads up to `size` bytes into `buffer`, on past interrupted reads; the
// count read (less only at the end of the file), or -1 on an error (errno).
long long ReadFully(int fd, char* buffer, std::size_t size) noexcept;

}  // namespace host::files
