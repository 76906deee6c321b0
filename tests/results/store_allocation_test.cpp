// The result store when the C++ heap itself runs out: the store's map and
// the fault registry behind its store-entry site both allocate with operator
// new, and std::bad_alloc from either must end as a refused Put, never as an
// exception on its way to the host. This executable replaces the global
// operator new so that one chosen allocation fails.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/faults.hpp"
#include "results/result_store.hpp"

namespace {
// 0: every allocation succeeds; n > 0: the n-th allocation from now fails.
long g_failingAllocation = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (g_failingAllocation > 0 && --g_failingAllocation == 0) throw std::bad_alloc();
  if (void* p = std::malloc(size != 0 ? size : 1)) return p;
  throw std::bad_alloc();
}
// The replacement new above takes its memory from malloc, so free is the
// matching release; GCC cannot see that through the replacement.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace quillet {
namespace {

RetResult At(double rt, double abundance) {
  RetResult r;
  r.retentionTime = rt;
  r.abundance = abundance;
  return r;
}

class StoreWithoutMemory : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::faults::Reset();
    for (ResultKey k : {100, 300}) ASSERT_NE(store_.Put(k, At(k / 100.0, k)), nullptr);
    ASSERT_EQ(store_.Nth(2)->abundance, 300);  // 200 would go in before this position
  }
  void TearDown() override { g_failingAllocation = 0; }

  // The store still holds 100 and 300 only, and the positions count only them.
  void ExpectUnchanged() {
    EXPECT_EQ(store_.Count(), 2u);
    EXPECT_FALSE(store_.Find(200).has_value());
    EXPECT_EQ(store_.Nth(2)->abundance, 300);
    EXPECT_EQ(store_.Nth(1)->abundance, 100);
  }

  RetResultStore store_;
};

TEST_F(StoreWithoutMemory, NewEntryThatCannotBeAllocatedIsARefusedPut) {
  g_failingAllocation = 1;  // the map's node
  RetResult* stored = reinterpret_cast<RetResult*>(1);
  EXPECT_NO_THROW(stored = store_.Put(200, At(2.0, 200)));
  EXPECT_EQ(stored, nullptr);
  EXPECT_EQ(g_failingAllocation, 0) << "the armed allocation was not reached";
  ExpectUnchanged();
  // With memory back, the same Put goes in before the second position.
  ASSERT_NE(store_.Put(200, At(2.0, 200)), nullptr);
  EXPECT_EQ(store_.Nth(2)->abundance, 200);
  EXPECT_EQ(store_.Nth(3)->abundance, 300);
}

TEST_F(StoreWithoutMemory, FaultSiteBookkeepingWithoutMemoryStillStoresTheResult) {
  // A registry that keeps the arguments of the store-entry site must
  // allocate to keep one more; that allocation fails. The fault registry
  // then counts the call without its argument and does not fail it, so the
  // store goes on and takes the record, and nothing is thrown at the caller.
  platform::faults::Reset();
  platform::faults::RecordArguments("quillet.store-entry");
  g_failingAllocation = 1;
  RetResult* stored = nullptr;
  EXPECT_NO_THROW(stored = store_.Put(200, At(2.0, 200)));
  EXPECT_EQ(g_failingAllocation, 0) << "the armed allocation was not reached";
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(store_.Count(), 3u);
  EXPECT_EQ(store_.Nth(2)->abundance, 200);
  EXPECT_EQ(store_.Nth(3)->abundance, 300);
  EXPECT_EQ(platform::faults::CallCount("quillet.store-entry"), 1u);
  EXPECT_TRUE(platform::faults::RecordedArguments("quillet.store-entry").empty());
}

}  // namespace
}  // namespace quillet
