/*
 * Sends the front of a byte view to a descriptor, shortening the view only once that piece is
 * fully written, so callers loop until it is empty.
 */
#include "files/piece_writes.hpp"

#include <unistd.h>

#include <cerrno>

#include "platform/fault_sites.hpp"
#include "platform/faults.hpp"

namespace platform::files {
namespace {

constexpr std::size_t kPiece = 1 << 20;

bool WriteFully(int fd, std::string_view piece) {
  while (!piece.empty()) {
    const ssize_t n = ::write(fd, piece.data(), piece.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write may take fewer bytes than asked; the rest goes round again.
    piece.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

bool WriteNextPiece(int fd, std::string_view& bytes, const std::string& path) {
  std::string_view piece = bytes.substr(0, kPiece);
  const bool failsHere = faults::Enter(faults::Site::WriteFile, path);
  if (failsHere) piece = piece.substr(0, piece.size() / 2);  // the disk fills half-way through
  if (!WriteFully(fd, piece)) return false;
  if (failsHere) {
    // The half write succeeded and left errno unset, yet callers build their error from it.
    errno = ENOSPC;
    return false;
  }
  bytes.remove_prefix(piece.size());
  return true;
}

}  // namespace platform::files
