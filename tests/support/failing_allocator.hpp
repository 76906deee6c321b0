#pragma once
// A global allocator for one test binary that can be told to refuse large
// requests, so that the code under test meets std::bad_alloc where it really
// allocates. Off unless a test arms it.
#include <cstddef>

namespace quillet::test {

// Every allocation of at least `bytes` bytes throws std::bad_alloc while the
// guard lives.
class RefuseAllocationsFrom {
 public:
  explicit RefuseAllocationsFrom(std::size_t bytes);
  ~RefuseAllocationsFrom();
  RefuseAllocationsFrom(const RefuseAllocationsFrom&) = delete;
  RefuseAllocationsFrom& operator=(const RefuseAllocationsFrom&) = delete;
};

// Allocations refused since the binary started.
std::size_t RefusedAllocations();

}  // namespace quillet::test
