/*
 * Reads regular files either into one string or piece by piece through a callback, and puts read
 * failures into words. Both readers open the file under the same size limit and take the size
 * found at opening as the amount to expect. Fewer bytes than that, or one more, is reported as a
 * change during the read. The opened file stays owned by the reading function, so each way out
 * closes it.
 */
#include "files/whole_file.hpp"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <new>
#include <optional>

namespace host::files {
namespace {

// `path` opened when it is a regular file of at most `limit` bytes.
std::variant<OpenedFile, ReadFailure> OpenWithin(const std::filesystem::path& path, std::uintmax_t limit) noexcept {
  auto opened = OpenRegularFile(path);
  // The size comes from the opened descriptor, so it belongs to the very file that will be read,
  // even if the path is renamed meanwhile. A file exactly at the limit passes.
  if (const auto* file = std::get_if<OpenedFile>(&opened); file != nullptr && file->size() > limit) {
    return Failure(ReadFault::TooLarge);
  }
  return opened;
}

// Nothing more after the size the file had when opened.
std::optional<ReadFailure> CheckEnd(int fd) noexcept {
  char probe = 0;
  // At the end of the file this reads 0 bytes; a count of 1 means the file has grown.
  const long long more = ReadFully(fd, &probe, 1);
  if (more < 0) return Failure(ReadFault::NotRead, errno);
  if (more != 0) return Failure(ReadFault::Changed);
  return std::nullopt;
}

}  // namespace

std::variant<std::string, ReadFailure> ReadWholeFile(const std::filesystem::path& path, std::uintmax_t limit) noexcept {
  using Result = std::variant<std::string, ReadFailure>;
  auto opened = OpenWithin(path, limit);
  if (auto* failure = std::get_if<ReadFailure>(&opened)) return std::move(*failure);
  // The descriptor is only borrowed: `opened` must live until the last read.
  const int fd = std::get<OpenedFile>(opened).fd();
  const auto size = static_cast<std::size_t>(std::get<OpenedFile>(opened).size());
  Result result(std::in_place_index<0>);
  std::string& text = std::get<0>(result);
  // The function is noexcept, so an allocation failure that escaped here would end the process.
  try {
    text.resize(size);
  } catch (const std::bad_alloc&) {
    return Failure(ReadFault::OutOfMemory);
  } catch (const std::length_error&) {
    return Failure(ReadFault::OutOfMemory);
  }
  const long long got = ReadFully(fd, text.data(), size);
  if (got < 0) return Failure(ReadFault::NotRead, errno);
  // ReadFully stops short only at the end of the file, so a smaller count means the file shrank.
  if (static_cast<std::size_t>(got) != size) return Failure(ReadFault::Changed);
  // One byte more than the size it had when opened: it grew meanwhile.
  if (auto failure = CheckEnd(fd)) return *failure;
  return result;
}

// Not noexcept, unlike the whole read: what `onPiece` throws reaches the caller, and the file is
// closed on the way. An empty file never calls it.
std::optional<ReadFailure> ReadFileInPieces(const std::filesystem::path& path, std::uintmax_t limit,
                                            std::size_t pieceSize,
                                            const std::function<bool(std::string_view, std::uintmax_t)>& onPiece) {
  auto opened = OpenWithin(path, limit);
  if (auto* failure = std::get_if<ReadFailure>(&opened)) return std::move(*failure);
  const int fd = std::get<OpenedFile>(opened).fd();
  const auto size = static_cast<std::size_t>(std::get<OpenedFile>(opened).size());
  std::string piece;
  try {
    // The buffer is no larger than the file and at least one byte, so a piece size of 0 still
    // makes progress. A 2500-byte file with pieces of 1000 arrives as 1000, 1000 and 500.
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
    // The view is into a buffer the next piece overwrites, so the callback must copy what it
    // keeps. Returning false ends the read as a success, without the check for growth.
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
    case ReadFault::InFile:
      return failure.detail.empty() ? "a part of its path is a file, not a folder"
                                    : failure.detail + " is not a folder";
    case ReadFault::NotRegular: return "is not a regular file (a device, a pipe or a FIFO is not read)";
    case ReadFault::TooLarge:
      // Whole mebibytes are shown as such: 67108864 gives "64 MiB", while 1500000 stays in bytes.
      return limit >= (1u << 20) && limit % (1u << 20) == 0 ? "larger than " + std::to_string(limit >> 20) + " MiB"
                                                             : "larger than " + std::to_string(limit) + " bytes";
    case ReadFault::NotOpened: return withDetail("cannot be opened");
    case ReadFault::NotRead: return withDetail("cannot be read");
    case ReadFault::OutOfMemory: return "not enough memory to read it whole";
    case ReadFault::Changed: return "changed while it was read";
  }
  return "cannot be read";
}

std::string DescribeOpenFailure(const ReadFailure& failure) {
  // No size can exceed this limit, so it stands for having none.
  return DescribeReadFailure(failure, std::numeric_limits<std::uintmax_t>::max());
}

}  // namespace host::files
