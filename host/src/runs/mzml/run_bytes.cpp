/*
 * Gives files and memory blocks one positioned read, ReadAt, on which both the gzip check and the
 * StoredSource cursors rest. Each cursor keeps its own offset and a reference to its RunBytes, so
 * several can read one run independently, but none may outlive it.
 */
#include "runs/mzml/run_bytes.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "files/opened_file.hpp"
#include "files/whole_file.hpp"

namespace host::runs::mzml {
namespace {

class FileBytes final : public RunBytes {
 public:
  explicit FileBytes(files::OpenedFile file) : file_(std::move(file)) {
    size_ = file_.size();
    struct stat status {};
    if (::fstat(file_.fd(), &status) == 0) {
      // The modification time is joined into nanoseconds: 2 s and 5 ns give 2000000005. If fstat
      // fails, the identity stays empty.
      identity_ = FileIdentity{static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
                               static_cast<std::uint64_t>(status.st_size),
                               static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec};
    }
    // Called here and not in the base constructor, because it needs this class's ReadAt and an
    // already initialised `file_`.
    Examine();
  }
  std::optional<FileIdentity> identity() const override { return identity_; }
  long long ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::string& error) const override {
    // A read interrupted by a signal is repeated; pread leaves the descriptor's own position
    // alone, so repeating it asks for the same bytes.
    while (true) {
      const ssize_t got = ::pread(file_.fd(), buffer, size, static_cast<off_t>(offset));
      if (got >= 0) return got;
      if (errno == EINTR) continue;
      error = std::string("cannot be read: ") + std::strerror(errno);
      return -1;
    }
  }

 private:
  files::OpenedFile file_;
  std::optional<FileIdentity> identity_;
};

class MemoryBytes final : public RunBytes {
 public:
  explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) {
    size_ = bytes.size();
    Examine();
  }
  long long ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::string& /*error*/) const override {
    // Must come before the subtraction below, which is unsigned and would wrap for an offset past
    // the end. With 10 bytes, offset 8 and size 4, 2 bytes are copied.
    if (offset >= bytes_.size()) return 0;
    const std::size_t n = std::min<std::uint64_t>(size, bytes_.size() - offset);
    std::memcpy(buffer, bytes_.data() + offset, n);
    return static_cast<long long>(n);
  }

 private:
  std::string_view bytes_;
};

}  // namespace

long long StoredSource::Read(char* buffer, std::size_t size) {
  const long long got = bytes_.ReadAt(offset_, buffer, size, error_);
  // The end and an error leave the offset where it was.
  if (got > 0) offset_ += static_cast<std::uint64_t>(got);
  return got;
}

void RunBytes::Examine() {
  unsigned char magic[2] = {0, 0};
  std::string ignored;
  // Fewer than two bytes, or a failed read, counts as uncompressed, and the error is dropped.
  compressed_ = ReadAt(0, reinterpret_cast<char*>(magic), 2, ignored) == 2 && magic[0] == 0x1F && magic[1] == 0x8B;
}

std::variant<std::unique_ptr<RunBytes>, std::string> RunBytes::OpenFile(const std::filesystem::path& path) {
  auto opened = files::OpenRegularFile(path);
  if (auto* failure = std::get_if<files::ReadFailure>(&opened)) {
    return files::DescribeOpenFailure(*failure);
  }
  return std::unique_ptr<RunBytes>(std::make_unique<FileBytes>(std::move(std::get<files::OpenedFile>(opened))));
}

std::unique_ptr<RunBytes> RunBytes::FromMemory(std::string_view bytes) { return std::make_unique<MemoryBytes>(bytes); }

std::unique_ptr<ByteSource> RunBytes::FromOffset(std::uint64_t offset) const {
  // The offset counts bytes of the uncompressed document, which do not match positions in gzip
  // data.
  if (compressed_) return nullptr;
  return std::make_unique<StoredSource>(*this, offset);
}

}  // namespace host::runs::mzml
