#pragma once
// Storage for the text of a document's lines: blocks that are filled one
// after the other and never move, so that a line keeps a pointer to its
// text and growing the store copies nothing.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace platform::profile {

class TextArena {
 public:
  // The next Append calls, up to `bytes` in all, allocate nothing.
  void Reserve(std::size_t bytes) {
    if (bytes > left_) NewBlock(bytes);
  }

  // Copies the parts one after the other; gives where the first begins.
  const char* Append(std::initializer_list<std::string_view> parts) {
    std::size_t size = 0;
    for (const auto p : parts) size += p.size();
    // Blocks grow with the text, from small (a file of a few keys stays
    // small) up to a size at which a block costs little to fill.
    if (size > left_) NewBlock(std::max(size, std::clamp(used_, kSmallestBlock, kLargestBlock)));
    char* const begin = at_;
    for (const auto p : parts) {
      if (!p.empty()) std::memcpy(at_, p.data(), p.size());
      at_ += p.size();
    }
    left_ -= size;
    used_ += size;
    return begin;
  }

  // Bytes stored, in use or not.
  std::size_t Used() const { return used_; }

 private:
  static constexpr std::size_t kSmallestBlock = 1024;
  static constexpr std::size_t kLargestBlock = 1024 * 1024;

  void NewBlock(std::size_t bytes) {
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(bytes));
    at_ = blocks_.back().get();
    left_ = bytes;
  }

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* at_ = nullptr;
  std::size_t left_ = 0;
  std::size_t used_ = 0;
};

}  // namespace platform::profile
