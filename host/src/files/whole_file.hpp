#pragma once
// Reading a file the macro names (a data table, a macro) whole, or not at
// all: a read that runs out of memory, meets an error part-way or finds the
// file changing under it is an error, never a shorter text. Only regular
// files are read; a folder, a device, a pipe or a FIFO is refused when it is
// opened (opened without waiting for a writer, so nothing blocks), and a
// file larger than the caller's limit is refused before it is read.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "files/opened_file.hpp"

namespace host::files {

// The whole text of `path` when it is a regular file of at most `limit` bytes.
std::variant<std::string, ReadFailure> ReadWholeFile(const std::filesystem::path& path, std::uintmax_t limit) noexcept;

// The same file read a piece of at most `pieceSize` bytes at a time, so
// that no copy of the whole text is held: each piece is handed to `onPiece`
// in order, with the file's size as it was opened; `onPiece` gives false to
// stop reading (not a failure). The checks are ReadWholeFile's, and a file
// that ends early or grows while it is read is Changed, found at its end.
std::optional<ReadFailure> ReadFileInPieces(const std::filesystem::path& path, std::uintmax_t limit,
                                            std::size_t pieceSize,
                                            const std::function<bool(std::string_view, std::uintmax_t)>& onPiece);

// The failure in the words of a refusal: "no such file", "is a folder, not a
// file", "larger than 512 MiB", ...
std::string DescribeReadFailure(const ReadFailure& failure, std::uintmax_t limit);
// The same for a file opened with no limit on its size (OpenRegularFile).
std::string DescribeOpenFailure(const ReadFailure& failure);

}  // namespace host::files
