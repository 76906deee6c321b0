#include "platform/local_memory.hpp"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/fault_sites.hpp"
#include "platform/faults.hpp"

// A handle is not an address: it names a slot of the block table and the
// generation that slot had when the block was made. Freeing a block raises
// its slot's generation, so a handle kept past LocalFree (or one made up)
// names no live block and is refused without anything freed being read.
// The data a slot describes moves on every LocalReAlloc; the slot stays.
namespace {

// Low half of the handle: slot index + 1 (so no handle is null); high half:
// the generation.
constexpr unsigned kIndexBits = sizeof(std::uintptr_t) * 4;
constexpr std::uintptr_t kIndexMask = (std::uintptr_t{1} << kIndexBits) - 1;
constexpr std::uintptr_t kLastGeneration = (std::uintptr_t{1} << kIndexBits) - 1;
constexpr std::size_t kMostSlots = static_cast<std::size_t>(kIndexMask) - 1;

struct Slot {
  std::uintptr_t generation = 1;
  bool live = false;
  UINT flags = 0;
  UINT lockCount = 0;
  SIZE_T size = 0;
  unsigned char* data = nullptr;
};

struct BlockTable {
  std::vector<Slot> slots;
  std::vector<std::size_t> freeSlots;  // dead slots whose generation can still rise
  std::size_t live = 0;
};

BlockTable& table() {
  static BlockTable* t = new BlockTable;  // outlives every module's static destructors
  return *t;
}

HLOCAL HandleOf(std::size_t index, std::uintptr_t generation) {
  return reinterpret_cast<HLOCAL>((generation << kIndexBits) | static_cast<std::uintptr_t>(index + 1));
}

Slot* SlotOf(HLOCAL handle) {
  const auto value = reinterpret_cast<std::uintptr_t>(handle);
  const std::uintptr_t indexPlusOne = value & kIndexMask;
  if (indexPlusOne == 0) return nullptr;
  BlockTable& t = table();
  const auto index = static_cast<std::size_t>(indexPlusOne - 1);
  if (index >= t.slots.size()) return nullptr;
  Slot& slot = t.slots[index];
  if (!slot.live || slot.generation != (value >> kIndexBits)) return nullptr;
  return &slot;
}

unsigned char* NewData(SIZE_T bytes, bool zero) {
  // Zero-size blocks still get an address of their own.
  const SIZE_T n = bytes == 0 ? 1 : bytes;
  void* p = zero ? std::calloc(n, 1) : std::malloc(n);
  return static_cast<unsigned char*>(p);
}

// A slot for a new block, or none when the table cannot grow.
std::size_t TakeSlot() noexcept {
  BlockTable& t = table();
  if (!t.freeSlots.empty()) {
    const std::size_t index = t.freeSlots.back();
    t.freeSlots.pop_back();
    return index;
  }
  if (t.slots.size() >= kMostSlots) return kMostSlots;
  try {
    t.slots.emplace_back();
  } catch (...) {
    return kMostSlots;
  }
  return t.slots.size() - 1;
}

}  // namespace

extern "C" {

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  if (platform::faults::Enter(platform::faults::Site::LocalAlloc)) return nullptr;
  unsigned char* data = NewData(bytes, (flags & LMEM_ZEROINIT) != 0);
  if (data == nullptr) return nullptr;
  const std::size_t index = TakeSlot();
  if (index == kMostSlots) {
    std::free(data);
    return nullptr;
  }
  Slot& slot = table().slots[index];
  slot.live = true;
  slot.flags = flags;
  slot.lockCount = 0;
  slot.size = bytes;
  slot.data = data;
  ++table().live;
  return HandleOf(index, slot.generation);
}

HLOCAL LocalReAlloc(HLOCAL handle, SIZE_T bytes, UINT flags) {
  if (platform::faults::Enter(platform::faults::Site::LocalReAlloc)) return nullptr;
  Slot* b = SlotOf(handle);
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
  if (platform::faults::Enter(platform::faults::Site::LocalLock)) return nullptr;
  Slot* b = SlotOf(handle);
  if (b == nullptr) return nullptr;
  ++b->lockCount;
  return b->data;
}

BOOL LocalUnlock(HLOCAL handle) {
  Slot* b = SlotOf(handle);
  if (b == nullptr || b->lockCount == 0) return 0;
  --b->lockCount;
  return b->lockCount != 0 ? 1 : 0;
}

HLOCAL LocalFree(HLOCAL handle) {
  if (handle == nullptr) return nullptr;
  Slot* b = SlotOf(handle);
  if (b == nullptr) return handle;
  std::free(b->data);
  *b = Slot{b->generation, false, 0, 0, 0, nullptr};
  BlockTable& t = table();
  --t.live;
  // A slot whose generation is used up is never used again, so no handle
  // value ever names two blocks.
  if (b->generation == kLastGeneration) return nullptr;
  ++b->generation;
  try {
    t.freeSlots.push_back(static_cast<std::size_t>(b - t.slots.data()));
  } catch (...) {
    // The slot stays unused; the block is freed all the same.
  }
  return nullptr;
}

SIZE_T LocalSize(HLOCAL handle) {
  Slot* b = SlotOf(handle);
  return b == nullptr ? 0 : b->size;
}

UINT LocalLockCount(HLOCAL handle) {
  Slot* b = SlotOf(handle);
  return b == nullptr ? 0 : b->lockCount;
}

}  // extern "C"

namespace platform {
std::size_t LiveLocalBlocks() { return table().live; }
}  // namespace platform
