/*
 * Exercises the movable memory calls through handles: allocate, lock to get a pointer, unlock,
 * resize and free. The fixture compares the number of live blocks before and after each test, so
 * every test must free what it allocates. Failures are injected by call name, and stale or
 * invented handles must be refused without touching live blocks.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/faults.hpp"
#include "platform/local_memory.hpp"

namespace {

class LocalMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::faults::Reset();
    // Taken as a starting point and not assumed to be zero, so blocks already alive elsewhere do
    // not matter.
    baseline_ = platform::LiveLocalBlocks();
  }
  void TearDown() override {
    EXPECT_EQ(platform::LiveLocalBlocks(), baseline_);
    platform::faults::Reset();
  }
  std::size_t baseline_ = 0;
};

TEST_F(LocalMemory, ZeroFilledBlockGrowsKeepingItsContentAndZeroFillingTheRest) {
  HLOCAL h = LocalAlloc(LHND, 4);
  ASSERT_NE(h, nullptr);
  auto* p = static_cast<unsigned char*>(LocalLock(h));
  ASSERT_NE(p, nullptr);
  // OR-ing the bytes gives 0 only if all four are zero.
  EXPECT_EQ(p[0] | p[1] | p[2] | p[3], 0);
  std::memcpy(p, "abcd", 4);
  EXPECT_EQ(LocalUnlock(h), 0);

  // Unlocked first, because a locked block is not resized. The same handle comes back, but the
  // pointer has to be fetched again with LocalLock since the content may have moved.
  ASSERT_EQ(LocalReAlloc(h, 8, LHND), h);
  EXPECT_EQ(LocalSize(h), 8u);
  auto* q = static_cast<unsigned char*>(LocalLock(h));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(std::memcmp(q, "abcd\0\0\0\0", 8), 0);
  LocalUnlock(h);
  EXPECT_EQ(LocalFree(h), nullptr);
}

TEST_F(LocalMemory, LockCountsNestAndALockedBlockIsNotResized) {
  HLOCAL h = LocalAlloc(LMEM_MOVEABLE, 16);
  ASSERT_NE(h, nullptr);
  void* a = LocalLock(h);
  void* b = LocalLock(h);
  EXPECT_EQ(a, b);
  EXPECT_EQ(LocalLockCount(h), 2u);
  EXPECT_EQ(LocalReAlloc(h, 32, LMEM_MOVEABLE), nullptr);
  EXPECT_EQ(LocalSize(h), 16u);
  // A nonzero result means that locks remain: two locks need two unlocks.
  EXPECT_NE(LocalUnlock(h), 0);  // still locked once
  EXPECT_EQ(LocalUnlock(h), 0);
  EXPECT_EQ(LocalUnlock(h), 0);  // unlocking an unlocked block fails
  EXPECT_EQ(LocalLockCount(h), 0u);
  LocalFree(h);
}

TEST_F(LocalMemory, InjectedFailuresHitExactlyTheArmedCall) {
  // Only the second allocation fails; the third shows that the fault is spent after one use.
  platform::faults::FailNthCall("LocalAlloc", 2);
  HLOCAL first = LocalAlloc(LHND, 8);
  HLOCAL second = LocalAlloc(LHND, 8);
  HLOCAL third = LocalAlloc(LHND, 8);
  EXPECT_NE(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(third, nullptr);
  EXPECT_EQ(platform::faults::CallCount("LocalAlloc"), 3u);
  EXPECT_EQ(platform::faults::InjectedFailures("LocalAlloc"), 1u);

  platform::faults::FailNthCall("LocalReAlloc", 1);
  EXPECT_EQ(LocalReAlloc(first, 16, LHND), nullptr);
  // The old handle stays valid after a failed resize, so the caller still owns the block and must
  // free it.
  EXPECT_EQ(LocalSize(first), 8u);  // a failed grow leaves the block as it was

  platform::faults::FailNthCall("LocalLock", 1);
  EXPECT_EQ(LocalLock(first), nullptr);
  // A failed lock adds nothing to the count, so it needs no matching unlock.
  EXPECT_EQ(LocalLockCount(first), 0u);

  // The second handle is null and has nothing to free.
  LocalFree(first);
  LocalFree(third);
}

// A handle kept past LocalFree names nothing, not even the block that was
// made next: each call refuses it as documented, and the new block is left
// alone.
TEST_F(LocalMemory, AStaleHandleIsRefusedByEveryCallAndReachesNoLaterBlock) {
  HLOCAL stale = LocalAlloc(LHND, 24);
  ASSERT_NE(stale, nullptr);
  ASSERT_EQ(LocalFree(stale), nullptr);
  HLOCAL later = LocalAlloc(LHND, 40);  // may take the freed block's place
  ASSERT_NE(later, nullptr);
  // Even if the storage is reused, the handle value must differ, or the stale handle would reach
  // the new block.
  EXPECT_NE(later, stale);

  EXPECT_EQ(LocalSize(stale), 0u);
  EXPECT_EQ(LocalLockCount(stale), 0u);
  EXPECT_EQ(LocalLock(stale), nullptr);
  EXPECT_EQ(LocalUnlock(stale), 0);
  EXPECT_EQ(LocalReAlloc(stale, 8, LHND), nullptr);
  // LocalFree returns null on success and the handle itself on failure.
  EXPECT_EQ(LocalFree(stale), stale);  // not freed twice

  EXPECT_EQ(LocalSize(later), 40u);
  EXPECT_EQ(LocalLockCount(later), 0u);
  // Exactly one block above the baseline: refusing the stale handle did not disturb the count.
  EXPECT_EQ(platform::LiveLocalBlocks(), baseline_ + 1);
  EXPECT_EQ(LocalFree(later), nullptr);
}

TEST_F(LocalMemory, AHandleNoCallMadeIsRefused) {
  HLOCAL real = LocalAlloc(LHND, 8);
  ASSERT_NE(real, nullptr);
  const auto bits = reinterpret_cast<std::uintptr_t>(real);
  int notABlock = 0;
  // Four kinds of wrong value: the address of an ordinary variable, a real handle off by one, a
  // real handle with its top bit flipped, and all bits set.
  for (HLOCAL forged : {reinterpret_cast<HLOCAL>(&notABlock), reinterpret_cast<HLOCAL>(bits + 1),
                        reinterpret_cast<HLOCAL>(bits ^ (std::uintptr_t{1} << (sizeof(bits) * 8 - 1))),
                        reinterpret_cast<HLOCAL>(~std::uintptr_t{0})}) {
    EXPECT_EQ(LocalSize(forged), 0u);
    EXPECT_EQ(LocalLock(forged), nullptr);
    EXPECT_EQ(LocalFree(forged), forged);
  }
  // The genuine handle still works after its near neighbours were refused.
  EXPECT_EQ(LocalSize(real), 8u);
  EXPECT_EQ(LocalFree(real), nullptr);
}

}  // namespace
