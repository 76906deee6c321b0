// The store's own pieces, reached directly: the key, the ordered map with its
// positions, and the item lists' block discipline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <map>
#include <random>

#include "platform/faults.hpp"
#include "platform/local_memory.hpp"
#include "results/item_lists.hpp"
#include "results/locked_block.hpp"
#include "results/result_key.hpp"
#include "results/result_store.hpp"
#include "results/result_store_tree.hpp"
#include "results/store_copy.hpp"

namespace quillet {
namespace {

// Pairs a retention time with the key it must give. The parameterised test runs once for each
// pair.
struct KeyCase {
  double retentionTime;
  ResultKey key;
};

// GoogleTest finds this by argument-dependent lookup; without it, a failing case would be shown as
// the raw bytes of the struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << "retention time " << c.retentionTime; }

class ResultKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ResultKeys, AreHundredthsRoundedHalvesAwayFromZeroAndPinned) {
  EXPECT_EQ(MakeResultKey(GetParam().retentionTime), GetParam().key) << GetParam().retentionTime;
}

constexpr ResultKey kMax = std::numeric_limits<ResultKey>::max();
constexpr ResultKey kMin = std::numeric_limits<ResultKey>::min();

INSTANTIATE_TEST_SUITE_P(
    Cases, ResultKeys,
    ::testing::Values(KeyCase{1.004, 100}, KeyCase{1.0049, 100}, KeyCase{1.006, 101}, KeyCase{0.125, 13},
                      KeyCase{-0.125, -13}, KeyCase{2.5049, 250}, KeyCase{0.0, 0}, KeyCase{21474836.47, kMax},
                      KeyCase{1e300, kMax}, KeyCase{-1e300, kMin}, KeyCase{std::numeric_limits<double>::infinity(), kMax},
                      KeyCase{-std::numeric_limits<double>::infinity(), kMin},
                      KeyCase{std::numeric_limits<double>::quiet_NaN(), 0}));

// Sets only the time and abundance, leaving the item lists as a new RetResult has them. The key
// isn't derived here, so callers pass it to Put separately and keep the two in step.
RetResult At(double rt, double abundance = 1) {
  RetResult r;
  r.retentionTime = rt;
  r.abundance = abundance;
  return r;
}

TEST(RetResultStore, PutInsertsOrReplacesInPlaceAndFindCopies) {
  RetResultStore store;
  // The keys go in out of order, so the sorted walk below can't come from insertion order.
  for (ResultKey k : {250, 100, 175}) ASSERT_NE(store.Put(k, At(k / 100.0)), nullptr);
  EXPECT_FALSE(store.Find(101).has_value());
  // The key is already present, so this Put replaces the record and the count stays at 3.
  ASSERT_NE(store.Put(175, At(1.75, 9)), nullptr);
  EXPECT_EQ(store.Count(), 3u);
  std::vector<ResultKey> walk;
  for (const auto& [key, result] : store) walk.push_back(key);
  EXPECT_EQ(walk, (std::vector<ResultKey>{100, 175, 250}));
  std::optional<RetResult> found = store.Find(175);
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(found->abundance, 9);
  found->abundance = 1;  // a copy: the stored record stays
  EXPECT_EQ(store.Find(175)->abundance, 9);
  // Positions count from 1 in key order: of 100, 175 and 250 the second is 175, which now has
  // abundance 9.
  EXPECT_EQ(store.Nth(2)->abundance, 9);
}

TEST(RetResultStore, FailedPutLeavesTheStoreAsItWas) {
  platform::faults::Reset();
  RetResultStore store;
  ASSERT_NE(store.Put(100, At(1.0, 5)), nullptr);
  platform::faults::FailEveryCall("quillet.store-entry");
  // Replacing a present key passes the same fault site as adding one, so it is refused too, and
  // the old abundance of 5 must survive.
  EXPECT_EQ(store.Put(100, At(1.0, 6)), nullptr);
  EXPECT_EQ(store.Put(200, At(2.0, 6)), nullptr);
  // Disarms the site, which would otherwise stay armed for tests run later in the same process.
  platform::faults::Reset();
  EXPECT_EQ(store.Count(), 1u);
  EXPECT_EQ(store.Find(100)->abundance, 5);
}

// The n-th lookup against a plain ordered map, with insertions before,
// after and at the remembered position in between.
TEST(RetResultStore, NthStaysRightWhilePutsMoveThePositions) {
  RetResultStore store;
  std::map<ResultKey, double> model;
  std::mt19937 random(7);
  // The range has 1001 keys for 2000 rounds, so at least 999 Puts replace a record instead of
  // adding one.
  std::uniform_int_distribution<ResultKey> keys(-500, 500);
  for (int round = 0; round < 2000; ++round) {
    const ResultKey k = keys(random);
    // The round number marks each Put, so a stale record left under a replaced key shows up as a
    // wrong abundance.
    const double abundance = round;
    ASSERT_NE(store.Put(k, At(k / 100.0, abundance)), nullptr);
    model[k] = abundance;
    ASSERT_EQ(store.Count(), model.size());
    // A few reads around a random place, the way a macro walks the results.
    std::uniform_int_distribution<std::size_t> place(1, model.size());
    const std::size_t start = place(random);
    // Reads up to three neighbours in ascending order, stopping at the last position. The next
    // round's Put may then fall on either side of the place just read.
    for (std::size_t n = start; n <= model.size() && n < start + 3; ++n) {
      const RetResult* r = store.Nth(n);
      ASSERT_NE(r, nullptr);
      EXPECT_EQ(r->abundance, std::next(model.begin(), static_cast<long>(n - 1))->second) << n;
    }
  }
  EXPECT_EQ(store.Nth(0), nullptr);
  EXPECT_EQ(store.Nth(model.size() + 1), nullptr);
  // Walks from the last position down to 1, the opposite direction to the reads in the loop above.
  std::size_t n = model.size();
  for (auto it = model.rbegin(); it != model.rend(); ++it, --n) EXPECT_EQ(store.Nth(n)->abundance, it->second);
}

// Whatever the order of insertion, the tree stays within the height of a
// weight-balanced tree (each child at most 3/4 of its parent's weight), and
// the walk and every position agree with the keys.
struct InsertionOrder {
  const char* name;
  // A plain function pointer is enough because the lambdas below capture nothing. Each must return
  // every key from 0 to count - 1 once, as the test expects key n - 1 at position n.
  std::vector<ResultKey> (*keys)(ResultKey count);
};

void PrintTo(const InsertionOrder& order, std::ostream* os) { *os << order.name; }

class TreeShape : public ::testing::TestWithParam<InsertionOrder> {};

TEST_P(TreeShape, StaysBalancedAndCountsEveryPosition) {
  constexpr ResultKey kCount = 20000;
  const std::vector<ResultKey> keys = GetParam().keys(kCount);
  ResultTree tree;
  for (ResultKey k : keys) tree.Put(k, At(k / 100.0, k));
  ASSERT_EQ(tree.Size(), static_cast<std::size_t>(kCount));
  // Each step down keeps at most 3/4 of the weight, taken as size plus one, so the height is at
  // most log(20001) / log(4/3), about 34.4. A plain search tree fed ascending keys would be 20000
  // high.
  const double bound = std::log(kCount + 1.0) / std::log(4.0 / 3.0);
  EXPECT_LE(static_cast<double>(tree.Height()), bound);
  ResultKey expected = 0;
  for (const auto& [key, result] : tree) {
    ASSERT_EQ(key, expected);
    ASSERT_EQ(result.abundance, expected);
    ++expected;
  }
  EXPECT_EQ(expected, kCount);
  // Asserts instead of expecting, so a broken position stops the test at once and doesn't report
  // thousands of failures.
  for (ResultKey n = 1; n <= kCount; ++n) ASSERT_EQ(tree.Nth(static_cast<std::size_t>(n))->abundance, n - 1) << n;
  EXPECT_EQ(tree.Nth(kCount + 1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Orders, TreeShape,
    ::testing::Values(InsertionOrder{"Ascending",
                                     [](ResultKey count) {
                                       std::vector<ResultKey> keys(static_cast<std::size_t>(count));
                                       for (ResultKey i = 0; i < count; ++i) keys[static_cast<std::size_t>(i)] = i;
                                       return keys;
                                     }},
                      InsertionOrder{"Descending",
                                     [](ResultKey count) {
                                       std::vector<ResultKey> keys;
                                       // Counts down past zero to end, which works because
                                       // ResultKey is signed.
                                       for (ResultKey i = count - 1; i >= 0; --i) keys.push_back(i);
                                       return keys;
                                     }},
                      // From both ends towards the middle.
                      InsertionOrder{"Zigzag",
                                     [](ResultKey count) {
                                       std::vector<ResultKey> keys;
                                       // A count of 5 gives 0, 4, 1, 3, 2. The check on lo and hi
                                       // keeps the middle key of an odd count from being added
                                       // twice.
                                       for (ResultKey lo = 0, hi = count - 1; lo <= hi; ++lo, --hi) {
                                         keys.push_back(lo);
                                         if (lo != hi) keys.push_back(hi);
                                       }
                                       return keys;
                                     }},
                      InsertionOrder{"Random",
                                     [](ResultKey count) {
                                       std::vector<ResultKey> keys(static_cast<std::size_t>(count));
                                       for (ResultKey i = 0; i < count; ++i) keys[static_cast<std::size_t>(i)] = i;
                                       // The fixed seed gives the same order on each run with the
                                       // same library, so a failure can be repeated.
                                       std::shuffle(keys.begin(), keys.end(), std::mt19937(11));
                                       return keys;
                                     }}),
    [](const ::testing::TestParamInfo<InsertionOrder>& order) { return std::string(order.param.name); });

class ItemBlocks : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::faults::Reset();
    // Taken before the test body, so TearDown compares against blocks already live and finds just
    // what the test itself left behind.
    blocks_ = platform::LiveLocalBlocks();
  }
  void TearDown() override { EXPECT_EQ(platform::LiveLocalBlocks(), blocks_); }
  std::size_t blocks_ = 0;
};

// Each insertion grows the block by exactly one item, a duplicate leaves it
// as it was, and no block stays locked.
TEST_F(ItemBlocks, GrowByOneAndKeepNoSpareRoom) {
  RetResult r;
  // Holds 300 and 100 twice, so the expected count runs 1, 2, 2, 3, 3, 4.
  const double masses[] = {300, 100, 300, 200, 100, 50};
  std::int32_t expected = 0;
  for (double mass : masses) {
    std::int32_t position = 0;
    ASSERT_EQ(InsertIonItem(IonItem{mass, 1}, r.ionItems, r.ionCount, nullptr, &position), 0);
    // A duplicate still returns status 0; only the position tells it from a real insertion.
    if (position != kNotInserted) ++expected;
    EXPECT_EQ(r.ionCount, expected);
    EXPECT_EQ(LocalSize(r.ionItems), static_cast<SIZE_T>(expected) * sizeof(IonItem));
    EXPECT_EQ(LocalLockCount(r.ionItems), 0u);
  }
  EXPECT_EQ(expected, 4);
  {
    // The list is kept in descending mass, 300, 200, 100, 50, whatever the order of insertion. The
    // inner scope ends the lock object's life before the lists are freed.
    LockedBlock<const IonItem> items(r.ionItems);
    ASSERT_TRUE(items);
    EXPECT_EQ(items[0].ionMass, 300);
    EXPECT_EQ(items[3].ionMass, 50);
  }
  FreeItemLists(r);
}

TEST_F(ItemBlocks, TakeBackRestoresTheFormerList) {
  RetResult r;
  for (double mw : {600.0, 400.0}) ASSERT_EQ(InsertMWItem(MWItem{mw, 1, 0, 0}, r.mwItems, r.mwCount, nullptr), 0);
  HLOCAL shared = r.mwItems;
  // Insertion updates the count it is given, so a separate copy leaves r.mwCount at 2 while the
  // block itself holds three items.
  std::int32_t count = r.mwCount;
  std::int32_t position = 0;
  // 500 belongs between 600 and 400, which is index 1, as these positions count from zero.
  // TakeBackMWItem needs that index to remove the right item.
  ASSERT_EQ(InsertMWItem(MWItem{500, 1, 0, 0}, shared, count, nullptr, &position), 0);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(shared, r.mwItems);  // the handle stays while the data moves
  TakeBackMWItem(shared, count, position);
  // The block must shrink again as well, so that its size matches the two items r.mwCount still
  // states.
  EXPECT_EQ(LocalSize(r.mwItems), 2 * sizeof(MWItem));
  {
    LockedBlock<const MWItem> items(r.mwItems);
    EXPECT_EQ(items[0].molecularWeight, 600);
    EXPECT_EQ(items[1].molecularWeight, 400);
  }
  FreeItemLists(r);
}

TEST_F(ItemBlocks, CopyOfAnEmptyStoreIsEmptyAndCopiesHaveBlocksOfTheirOwn) {
  RetResultStore* empty = NewResultStore();
  RetResultStore* copy = nullptr;
  ASSERT_EQ(CopyResultStore(nullptr, empty, &copy), 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Count(), 0u);
  FreeResultStore(copy);

  RetResult r = At(1.0);
  ASSERT_EQ(InsertIonItem(IonItem{10, 1}, r.ionItems, r.ionCount, nullptr), 0);
  // The record carries its list's handle into the store. r is not freed separately:
  // FreeResultStore on this store releases the block, and freeing it through r too would release
  // it twice.
  ASSERT_NE(empty->Put(MakeResultKey(1.0), r), nullptr);
  ASSERT_EQ(CopyResultStore(nullptr, empty, &copy), 0);
  // 1.0 minutes is key 100. A different handle shows that the list was duplicated and not shared.
  EXPECT_NE(copy->Find(100)->ionItems, r.ionItems);
  EXPECT_EQ(copy->Find(100)->ionCount, 1);
  FreeResultStore(empty);  // the copy's list outlives its source
  {
    LockedBlock<const IonItem> items(copy->Find(100)->ionItems);
    ASSERT_TRUE(items);
    EXPECT_EQ(items[0].ionMass, 10);
  }
  FreeResultStore(copy);
}

}  // namespace
}  // namespace quillet
