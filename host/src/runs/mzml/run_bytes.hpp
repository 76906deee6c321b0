#pragma once
// Where a run's bytes come from: a file (read with positioned reads, never
// whole) or a block of memory. A document is read from its start as often
// as needed, through gzip when the file is gzip-compressed, and an
// uncompressed one also from any offset, as its index points.
//
// The host opens runs itself; reading them through gzip
// (reader/gzip_source.cpp, FromStart) belongs to the mzML reader's module,
// which alone links zlib.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "runs/file_identity.hpp"

namespace host::runs::mzml {

// A cursor over the bytes of a document.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Up to `size` bytes from where the last read ended: 0 at the end, -1 on
  // an error (then error() says why).
  virtual long long Read(char* buffer, std::size_t size) = 0;
  const std::string& error() const { return error_; }

 protected:
  std::string error_;
};

class RunBytes {
 public:
  virtual ~RunBytes() = default;

  // The file at `path`, or why it cannot be read ("no such file", ...).
  static std::variant<std::unique_ptr<RunBytes>, std::string> OpenFile(const std::filesystem::path& path);
  // `bytes`, which must outlive the result.
  static std::unique_ptr<RunBytes> FromMemory(std::string_view bytes);

  // Whether the bytes are gzip-compressed (they begin with gzip's magic bytes).
  bool compressed() const { return compressed_; }
  // The size of the bytes as stored.
  std::uint64_t size() const { return size_; }
  // The file's identity, for the bytes of a file.
  virtual std::optional<FileIdentity> identity() const { return std::nullopt; }

  // The document from its start, through gzip when compressed (in the
  // reader, gzip_source.cpp).
  std::unique_ptr<ByteSource> FromStart() const;
  // The uncompressed document from `offset`; null when it is compressed.
  std::unique_ptr<ByteSource> FromOffset(std::uint64_t offset) const;

  // Up to `size` stored bytes at `offset`: the count read, -1 on an error.
  virtual long long ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::string& error) const = 0;

 protected:
  void Examine();
  std::uint64_t size_ = 0;

 private:
  bool compressed_ = false;
};

// The stored bytes from an offset on, as they are stored.
class StoredSource final : public ByteSource {
 public:
  StoredSource(const RunBytes& bytes, std::uint64_t offset) : bytes_(bytes), offset_(offset) {}
  long long Read(char* buffer, std::size_t size) override;

 private:
  const RunBytes& bytes_;
  std::uint64_t offset_;
};

}  // namespace host::runs::mzml
