#pragma once
// A local-memory block locked for exactly one access: the lock is taken by
// the constructor and given back by the destructor, so a list is never left
// locked on any way out.
#include <cstddef>

#include "platform/local_memory.hpp"

namespace quillet {

template <typename T>
class LockedBlock {
 public:
  explicit LockedBlock(HLOCAL block) : block_(block), data_(static_cast<T*>(LocalLock(block))) {}
  ~LockedBlock() {
    if (data_ != nullptr) LocalUnlock(block_);
  }
  LockedBlock(const LockedBlock&) = delete;
  LockedBlock& operator=(const LockedBlock&) = delete;

  // False when the lock failed; then there is no data.
  explicit operator bool() const { return data_ != nullptr; }
  T* data() const { return data_; }
  T& operator[](std::size_t i) const { return data_[i]; }

 private:
  HLOCAL block_;
  T* data_;
};

}  // namespace quillet
