#include <gtest/gtest.h>

#include <cstring>

#include "platform/faults.hpp"
#include "platform/local_memory.hpp"

namespace {

class LocalMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::faults::Reset();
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
  EXPECT_EQ(p[0] | p[1] | p[2] | p[3], 0);
  std::memcpy(p, "abcd", 4);
  EXPECT_EQ(LocalUnlock(h), 0);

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
  EXPECT_NE(LocalUnlock(h), 0);  // still locked once
  EXPECT_EQ(LocalUnlock(h), 0);
  EXPECT_EQ(LocalUnlock(h), 0);  // unlocking an unlocked block fails
  EXPECT_EQ(LocalLockCount(h), 0u);
  LocalFree(h);
}

TEST_F(LocalMemory, InjectedFailuresHitExactlyTheArmedCall) {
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
  EXPECT_EQ(LocalSize(first), 8u);  // a failed grow leaves the block as it was

  platform::faults::FailNthCall("LocalLock", 1);
  EXPECT_EQ(LocalLock(first), nullptr);
  EXPECT_EQ(LocalLockCount(first), 0u);

  LocalFree(first);
  LocalFree(third);
}

}  // namespace
