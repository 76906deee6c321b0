/*
 * Gives random access to the bytes of a run, from a file or from memory, and sequential sources
 * over them that unpack gzip on the way. The first two bytes, examined at construction, decide
 * whether reading from the start goes through zlib. Reading from an offset is offered for
 * uncompressed bytes alone. A source refers to the bytes object it came from and keeps its own
 * position, so the bytes must outlive it. Reads give a byte count, 0 at the end, or -1 with an
 * error text set.
 */
#include "data/mzml/run_bytes.hpp"

#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "data/peak_tables.hpp"
#include "files/opened_file.hpp"
#include "files/whole_file.hpp"

namespace host::data::mzml {
namespace {

class FileBytes final : public RunBytes {
 public:
  explicit FileBytes(files::OpenedFile file) : file_(std::move(file)) {
    size_ = file_.size();
    // Examine calls the virtual ReadAt, so it has to run in this constructor, after file_ is set;
    // in the base constructor the call would not reach this class.
    Examine();
  }
  // pread takes the offset with each call and leaves the descriptor's own position alone, so
  // several sources can read the same file without disturbing each other. It may give fewer bytes
  // than asked.
  long long ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::string& error) const override {
    while (true) {
      const ssize_t got = ::pread(file_.fd(), buffer, size, static_cast<off_t>(offset));
      if (got >= 0) return got;
      // A signal can interrupt the read before any byte arrives; that is no fault of the file, so
      // the same read is tried again.
      if (errno == EINTR) continue;
      error = std::string("cannot be read: ") + std::strerror(errno);
      return -1;
    }
  }

 private:
  files::OpenedFile file_;
};

class MemoryBytes final : public RunBytes {
 public:
  // The bytes are viewed, not copied, so the caller's memory must stay valid as long as this
  // object and its sources are used.
  explicit MemoryBytes(std::string_view bytes) : bytes_(bytes) {
    size_ = bytes.size();
    Examine();
  }
  long long ReadAt(std::uint64_t offset, char* buffer, std::size_t size, std::string& /*error*/) const override {
    // Without this test the unsigned subtraction below would wrap round for an offset past the
    // end. With 10 bytes, offset 8 and size 4, n is 2; offset 10 gives 0, the end.
    if (offset >= bytes_.size()) return 0;
    const std::size_t n = std::min<std::uint64_t>(size, bytes_.size() - offset);
    std::memcpy(buffer, bytes_.data() + offset, n);
    return static_cast<long long>(n);
  }

 private:
  std::string_view bytes_;
};

// The stored bytes from an offset on.
class PlainSource final : public ByteSource {
 public:
  PlainSource(const RunBytes& bytes, std::uint64_t offset) : bytes_(bytes), offset_(offset) {}
  long long Read(char* buffer, std::size_t size) override {
    const long long got = bytes_.ReadAt(offset_, buffer, size, error_);
    // The offset moves by what was really read, so a short read continues at the right byte, and
    // an end or error leaves it where it was.
    if (got > 0) offset_ += static_cast<std::uint64_t>(got);
    return got;
  }

 private:
  const RunBytes& bytes_;
  std::uint64_t offset_;
};

// The stored bytes unpacked from gzip; a file of several gzip members reads
// as their texts one after another, as gunzip gives it.
class GzipSource final : public ByteSource {
 public:
  explicit GzipSource(const RunBytes& bytes) : raw_(bytes, 0), input_(kChunk) {
    // 16 + 15: a gzip header and the largest window.
    ready_ = inflateInit2(&z_, 16 + MAX_WBITS) == Z_OK;
  }
  ~GzipSource() override {
    if (ready_) inflateEnd(&z_);
  }
  // z_ points to state that inflateEnd frees; a copy would free the same state twice.
  GzipSource(const GzipSource&) = delete;
  GzipSource& operator=(const GzipSource&) = delete;

  long long Read(char* buffer, std::size_t size) override;

 private:
  static constexpr std::size_t kChunk = 1 << 16;
  bool Refill();

  PlainSource raw_;
  std::vector<char> input_;
  z_stream z_{};
  bool ready_ = false;
  bool rawEnded_ = false;
  bool betweenMembers_ = false;
};

// Called when zlib has used up input_, since it overwrites that buffer. A read of 0 bytes is not
// an error here: it sets rawEnded_, and Read decides whether the end came at a proper place.
bool GzipSource::Refill() {
  const long long got = raw_.Read(input_.data(), input_.size());
  if (got < 0) {
    error_ = raw_.error();
    return false;
  }
  rawEnded_ = got == 0;
  z_.next_in = reinterpret_cast<Bytef*>(input_.data());
  z_.avail_in = static_cast<uInt>(got);
  return true;
}

long long GzipSource::Read(char* buffer, std::size_t size) {
  if (!ready_) {
    error_ = "cannot start zlib";
    return -1;
  }
  z_.next_out = reinterpret_cast<Bytef*>(buffer);
  z_.avail_out = static_cast<uInt>(std::min<std::size_t>(size, 1u << 30));
  // Goes on until the buffer is full or the data ends, so one call may cross several input chunks
  // and gzip members.
  while (z_.avail_out > 0) {
    if (z_.avail_in == 0) {
      if (!Refill()) return -1;
      if (rawEnded_) {
        // The stored bytes may end only after a complete member; an end anywhere else means the
        // packed data was cut short. A further call after the proper end comes here again and
        // gives 0.
        if (betweenMembers_) break;
        error_ = "its gzip data ends early (the file is cut off)";
        return -1;
      }
    }
    // The reset waits until more input is at hand, so the end of the last member can be told from
    // the start of another. inflateReset leaves next_in and avail_in alone, so input already read
    // for the next member is kept.
    if (betweenMembers_) {
      inflateReset(&z_);
      betweenMembers_ = false;
    }
    const int status = inflate(&z_, Z_NO_FLUSH);
    if (status == Z_STREAM_END) {
      betweenMembers_ = true;
      continue;
    }
    // Z_BUF_ERROR means only that no progress was possible with the present buffers; the loop then
    // refills the input or ends with a full output.
    if (status != Z_OK && status != Z_BUF_ERROR) {
      error_ = std::string("its gzip data is damaged") + (z_.msg != nullptr ? std::string(" (") + z_.msg + ")" : "");
      return -1;
    }
  }
  return static_cast<long long>(size - z_.avail_out);
}

}  // namespace

// 1F 8B is the mark every gzip member begins with. Fewer than two bytes, or a failed read, count
// as uncompressed, and the read's message is dropped.
void RunBytes::Examine() {
  unsigned char magic[2] = {0, 0};
  std::string ignored;
  compressed_ = ReadAt(0, reinterpret_cast<char*>(magic), 2, ignored) == 2 && magic[0] == 0x1F && magic[1] == 0x8B;
}

std::variant<std::unique_ptr<RunBytes>, std::string> RunBytes::OpenFile(const std::filesystem::path& path) {
  auto opened = files::OpenRegularFile(path);
  if (auto* failure = std::get_if<files::ReadFailure>(&opened)) {
    return files::DescribeReadFailure(*failure, kLargestDataFile);
  }
  return std::unique_ptr<RunBytes>(std::make_unique<FileBytes>(std::move(std::get<files::OpenedFile>(opened))));
}

std::unique_ptr<RunBytes> RunBytes::FromMemory(std::string_view bytes) { return std::make_unique<MemoryBytes>(bytes); }

std::unique_ptr<ByteSource> RunBytes::FromStart() const {
  if (compressed_) return std::make_unique<GzipSource>(*this);
  return std::make_unique<PlainSource>(*this, 0);
}

std::unique_ptr<ByteSource> RunBytes::FromOffset(std::uint64_t offset) const {
  // An offset into the unpacked text cannot be turned into a place in the gzip data without
  // unpacking from the start, so callers must be ready for null.
  if (compressed_) return nullptr;
  return std::make_unique<PlainSource>(*this, offset);
}

}  // namespace host::data::mzml
