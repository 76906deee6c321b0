#pragma once
// Moveable local-memory blocks. A handle names a block whose address may
// change whenever it is not locked: LocalReAlloc really moves the data, so a
// stale pointer is caught by the sanitizers instead of working by luck.
#include "hostapi/win_types.hpp"
#include "platform/export.hpp"

inline constexpr UINT LMEM_FIXED = 0x0000;
inline constexpr UINT LMEM_MOVEABLE = 0x0002;
inline constexpr UINT LMEM_ZEROINIT = 0x0040;
inline constexpr UINT LHND = LMEM_MOVEABLE | LMEM_ZEROINIT;

// A handle names one block for that block's life only. A handle that names
// no live block (one used after its LocalFree, or one made up) is refused
// by every call below as a failure: LocalReAlloc and LocalLock give null,
// LocalUnlock gives 0, LocalFree gives the handle back, LocalSize and
// LocalLockCount give 0. Nothing freed is ever read to find that out, and a
// new block never takes over the handle of a freed one.
extern "C" {
// Null when the block cannot be had.
PLATFORM_API HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
// Grows or shrinks the block to exactly `bytes`; a moveable block moves.
// Null on failure, and the old block is left as it was. A locked block is
// not moved and cannot be resized.
PLATFORM_API HLOCAL LocalReAlloc(HLOCAL block, SIZE_T bytes, UINT flags);
// Raises the lock count and gives the block's current address; null on failure.
PLATFORM_API void* LocalLock(HLOCAL block);
// Lowers the lock count; non-zero while the block stays locked.
PLATFORM_API BOOL LocalUnlock(HLOCAL block);
// Null on success, the handle itself on failure.
PLATFORM_API HLOCAL LocalFree(HLOCAL block);
PLATFORM_API SIZE_T LocalSize(HLOCAL block);
// The lock count of a block.
PLATFORM_API UINT LocalLockCount(HLOCAL block);
}

namespace platform {
// Number of local-memory blocks alive in the process: tests use it to show
// that nothing leaked and nothing was freed twice.
PLATFORM_API std::size_t LiveLocalBlocks();
}  // namespace platform
