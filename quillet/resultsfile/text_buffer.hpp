#pragma once
// A growing buffer of text that is written through a pointer: the writer
// asks for room for the most a piece can take, writes the piece, and says
// where it ended. The room is not filled when it is taken, so room kept
// but never written costs no memory, and the text is copied only when it
// outgrows the room.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

namespace quillet::resultsfile {

class TextBuffer {
 public:
  // Takes room for `bytes` at once. Throws std::bad_alloc.
  explicit TextBuffer(std::size_t bytes) : data_(new char[bytes]), capacity_(bytes) {}

  // Where the next `bytes` bytes may be written. Throws std::bad_alloc when
  // the buffer must grow and cannot.
  char* Room(std::size_t bytes) {
    if (capacity_ - size_ < bytes) Grow(bytes);
    return data_.get() + size_;
  }
  // The text written through Room ends at `end`.
  void EndAt(const char* end) { size_ = static_cast<std::size_t>(end - data_.get()); }

  char* data() { return data_.get(); }
  std::size_t size() const { return size_; }

 private:
  void Grow(std::size_t bytes) {
    const std::size_t capacity = std::max(capacity_ * 2, size_ + bytes);
    std::unique_ptr<char[]> grown(new char[capacity]);
    if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_);
    data_ = std::move(grown);
    capacity_ = capacity;
  }

  std::unique_ptr<char[]> data_;
  std::size_t capacity_;
  std::size_t size_ = 0;
};

}  // namespace quillet::resultsfile
