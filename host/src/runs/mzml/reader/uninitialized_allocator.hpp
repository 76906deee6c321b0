#pragma once
// An allocator whose elements are left as they are when a vector grows, not
// zeroed: a buffer sized for the most an array may unpack to takes memory
// only for the bytes written into it.
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace host::runs::mzml {

template <typename T>
class UninitializedAllocator : public std::allocator<T> {
  static_assert(std::is_trivially_default_constructible_v<T>);

 public:
  template <typename U>
  struct rebind {
    using other = UninitializedAllocator<U>;
  };
  UninitializedAllocator() = default;
  template <typename U>
  UninitializedAllocator(const UninitializedAllocator<U>& /*other*/) noexcept {}

  // Default-initialised: nothing is written.
  template <typename U>
  void construct(U* /*place*/) noexcept {}
  template <typename U, typename... Args>
  void construct(U* place, Args&&... args) {
    ::new (static_cast<void*>(place)) U(std::forward<Args>(args)...);
  }
};

}  // namespace host::runs::mzml
