#include "platform/local_memory.hpp"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/faults.hpp"

// A handle points at a control block that stays put while the data it
// describes moves. The magic word lets a stale or foreign handle be refused
// instead of being followed.
namespace {

constexpr std::uint32_t kLiveMagic = 0x4C4D454Du;  // "LMEM"

struct Block {
  std::uint32_t magic;
  UINT flags;
  UINT lockCount;
  SIZE_T size;
  unsigned char* data;
};

std::size_t g_liveBlocks = 0;

Block* BlockOf(HLOCAL handle) {
  auto* b = reinterpret_cast<Block*>(handle);
  if (b == nullptr || b->magic != kLiveMagic) return nullptr;
  return b;
}

unsigned char* NewData(SIZE_T bytes, bool zero) {
  // Zero-size blocks still get an address of their own.
  const SIZE_T n = bytes == 0 ? 1 : bytes;
  void* p = zero ? std::calloc(n, 1) : std::malloc(n);
  return static_cast<unsigned char*>(p);
}

}  // namespace

extern "C" {

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  if (platform::faults::Enter("LocalAlloc")) return nullptr;
  auto* b = new (std::nothrow) Block{kLiveMagic, flags, 0, bytes, nullptr};
  if (b == nullptr) return nullptr;
  b->data = NewData(bytes, (flags & LMEM_ZEROINIT) != 0);
  if (b->data == nullptr) {
    delete b;
    return nullptr;
  }
  ++g_liveBlocks;
  return reinterpret_cast<HLOCAL>(b);
}

HLOCAL LocalReAlloc(HLOCAL handle, SIZE_T bytes, UINT flags) {
  if (platform::faults::Enter("LocalReAlloc")) return nullptr;
  Block* b = BlockOf(handle);
  if (b == nullptr) return nullptr;
  // A locked block stays where its holder believes it is.
  if (b->lockCount != 0 && bytes != b->size) return nullptr;
  unsigned char* moved = NewData(bytes, false);
  if (moved == nullptr) return nullptr;
  const SIZE_T kept = bytes < b->size ? bytes : b->size;
  if (kept != 0) std::memcpy(moved, b->data, kept);
  if (bytes > b->size && (flags & LMEM_ZEROINIT) != 0) std::memset(moved + b->size, 0, bytes - b->size);
  std::free(b->data);
  b->data = moved;
  b->size = bytes;
  return handle;
}

void* LocalLock(HLOCAL handle) {
  if (platform::faults::Enter("LocalLock")) return nullptr;
  Block* b = BlockOf(handle);
  if (b == nullptr) return nullptr;
  ++b->lockCount;
  return b->data;
}

BOOL LocalUnlock(HLOCAL handle) {
  Block* b = BlockOf(handle);
  if (b == nullptr || b->lockCount == 0) return 0;
  --b->lockCount;
  return b->lockCount != 0 ? 1 : 0;
}

HLOCAL LocalFree(HLOCAL handle) {
  if (handle == nullptr) return nullptr;
  Block* b = BlockOf(handle);
  if (b == nullptr) return handle;
  b->magic = 0;
  std::free(b->data);
  delete b;
  --g_liveBlocks;
  return nullptr;
}

SIZE_T LocalSize(HLOCAL handle) {
  Block* b = BlockOf(handle);
  return b == nullptr ? 0 : b->size;
}

UINT LocalLockCount(HLOCAL handle) {
  Block* b = BlockOf(handle);
  return b == nullptr ? 0 : b->lockCount;
}

}  // extern "C"

namespace platform {
std::size_t LiveLocalBlocks() { return g_liveBlocks; }
}  // namespace platform
