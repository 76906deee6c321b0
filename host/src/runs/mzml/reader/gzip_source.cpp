// Runs read through gzip: the only part of a run's bytes that needs zlib,
// kept with the reader (the module the host opens for mzML).
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runs/mzml/run_bytes.hpp"

namespace host::runs::mzml {
namespace {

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
  GzipSource(const GzipSource&) = delete;
  GzipSource& operator=(const GzipSource&) = delete;

  long long Read(char* buffer, std::size_t size) override;

 private:
  static constexpr std::size_t kChunk = 1 << 16;
  bool Refill();

  StoredSource raw_;
  std::vector<char> input_;
  z_stream z_{};
  bool ready_ = false;
  bool rawEnded_ = false;
  bool betweenMembers_ = false;
};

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
  while (z_.avail_out > 0) {
    if (z_.avail_in == 0) {
      if (!Refill()) return -1;
      if (rawEnded_) {
        if (betweenMembers_) break;
        error_ = "its gzip data ends early (the file is cut off)";
        return -1;
      }
    }
    if (betweenMembers_) {
      inflateReset(&z_);
      betweenMembers_ = false;
    }
    const int status = inflate(&z_, Z_NO_FLUSH);
    if (status == Z_STREAM_END) {
      betweenMembers_ = true;
      continue;
    }
    if (status != Z_OK && status != Z_BUF_ERROR) {
      error_ = std::string("its gzip data is damaged") + (z_.msg != nullptr ? std::string(" (") + z_.msg + ")" : "");
      return -1;
    }
  }
  return static_cast<long long>(size - z_.avail_out);
}

}  // namespace

std::unique_ptr<ByteSource> RunBytes::FromStart() const {
  if (compressed_) return std::make_unique<GzipSource>(*this);
  return std::make_unique<StoredSource>(*this, 0);
}

}  // namespace host::runs::mzml
