// Replaces the global operator new and delete of this test binary (and, as
// the plug-in is loaded into it, of the plug-in too). Allocations go to
// malloc; every form of new and delete is replaced so that pairs match.
#include "failing_allocator.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> refuseFrom{0};  // 0: refuse nothing
std::atomic<std::size_t> refused{0};

void* Allocate(std::size_t bytes) {
  const std::size_t limit = refuseFrom.load();
  if (limit != 0 && bytes >= limit) {
    ++refused;
    throw std::bad_alloc();
  }
  void* p = std::malloc(bytes == 0 ? 1 : bytes);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* AllocateOrNull(std::size_t bytes) noexcept {
  try {
    return Allocate(bytes);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

void* operator new(std::size_t bytes) { return Allocate(bytes); }
void* operator new[](std::size_t bytes) { return Allocate(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return AllocateOrNull(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return AllocateOrNull(bytes); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace quillet::test {

RefuseAllocationsFrom::RefuseAllocationsFrom(std::size_t bytes) { refuseFrom = bytes; }
RefuseAllocationsFrom::~RefuseAllocationsFrom() { refuseFrom = 0; }

std::size_t RefusedAllocations() { return refused.load(); }

}  // namespace quillet::test
