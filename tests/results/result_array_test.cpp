// The older-host variant's result array, reached directly: it answers as one
// flat sorted array searched by bisection does (the same result found where
// two lie within 0.01 minute of a time, the same places, the same walk),
// whatever the order of insertion and across the splits of its blocks; and
// an insertion that runs out of memory leaves it as it was (its own
// executable, with the tests' allocator replacement).
#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <random>
#include <vector>

#include "failing_allocator.hpp"
#include "results/result_store_array.hpp"

namespace quillet {
namespace {

// The array as one flat vector, searched by the same bisection: what the
// blocks must answer like.
class FlatArray {
 public:
  // The index of the entry found or made, and whether it was found.
  std::pair<std::size_t, bool> Put(double key, const RetResult& record) {
    std::size_t low = 0, high = entries.size();
    while (low < high) {
      const std::size_t middle = low + (high - low) / 2;
      const double difference = key - entries[middle].first;
      if (std::fabs(difference) < ResultArray::kSameResultMinutes) {
        entries[middle] = {key, record};
        return {middle, true};
      }
      if (difference < 0.0) high = middle; else low = middle + 1;
    }
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(low), {key, record});
    return {low, false};
  }
  std::vector<std::pair<double, RetResult>> entries;
};

RetResult Record(double rt, double abundance) {
  RetResult r;
  r.retentionTime = rt;
  r.abundance = abundance;
  return r;
}

void ExpectSame(const ResultArray& array, const FlatArray& flat) {
  ASSERT_EQ(array.Size(), flat.entries.size());
  std::size_t i = 0;
  for (const auto& [key, record] : array) {
    ASSERT_LT(i, flat.entries.size());
    const double expected = flat.entries[i].first;
    EXPECT_TRUE(std::isnan(expected) ? std::isnan(key) : key == expected) << "at " << i << ": " << key;
    EXPECT_EQ(record.abundance, flat.entries[i].second.abundance) << "at " << i;
    EXPECT_EQ(array.Nth(i + 1), &record) << "at " << i;
    ++i;
  }
  EXPECT_EQ(i, flat.entries.size());
}

// Puts one time into both, the array's answers checked against the flat
// one's: whether it was there, and where the record now stands.
void PutInBoth(ResultArray& array, FlatArray& flat, double t, double abundance) {
  const auto [index, found] = flat.Put(t, Record(t, abundance));
  const bool wasThere = array.Find(t) != nullptr;
  RetResult* stored = array.Put(t, Record(t, abundance));
  ASSERT_EQ(wasThere, found) << t;
  ASSERT_EQ(stored, array.Nth(index + 1)) << t;
}

// Times on a grid of 0.004 minute, so many lie within 0.01 of another and
// a replacement moves a result's time towards its neighbour.
std::vector<double> Times(std::size_t n, int order, std::mt19937& random) {
  std::vector<double> times;
  for (std::size_t i = 0; i < n; ++i) times.push_back(0.004 * static_cast<double>(random() % (3 * n)));
  if (order == 0) std::sort(times.begin(), times.end());
  if (order == 1) std::sort(times.rbegin(), times.rend());
  return times;
}

TEST(ResultArray, AnswersAsOneFlatArrayInAnyOrderOfInsertion) {
  std::mt19937 random(3);
  for (int order = 0; order < 3; ++order) {  // ascending, descending, random
    for (std::size_t n : {10u, 300u, 3000u}) {
      SCOPED_TRACE(::testing::Message() << "order " << order << ", " << n << " times");
      ResultArray array;
      FlatArray flat;
      double abundance = 0;
      for (double t : Times(n, order, random)) {
        ASSERT_NO_FATAL_FAILURE(PutInBoth(array, flat, t, ++abundance));
      }
      ExpectSame(array, flat);
      for (double t : Times(200, 2, random)) {
        const RetResult* found = array.Find(t + 0.001);
        FlatArray probe = flat;  // its Put tells where the bisection stops
        const auto [index, there] = probe.Put(t + 0.001, {});
        EXPECT_EQ(found, there ? array.Nth(index + 1) : nullptr) << t;
      }
    }
  }
}

// Puts every time into both, each answer and the whole array compared.
void PutEach(const std::vector<double>& times) {
  ResultArray array;
  FlatArray flat;
  for (std::size_t i = 0; i < times.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "put " << i);
    ASSERT_NO_FATAL_FAILURE(PutInBoth(array, flat, times[i], static_cast<double>(i)));
  }
  ExpectSame(array, flat);
}

TEST(ResultArray, AnswersAsOneFlatArrayOverShortRunsOfCloseTimesAndNaN) {
  // Replacements that lift a time above the last result or bring the last
  // below the one before it, and NaNs, which go past every result: after
  // them a time beyond the last may still meet a result, so the array must
  // bisect as the flat one does.
  const std::vector<std::vector<double>> made = {
      {1.0, 2.0, 2.015, 2.008, 2.0165, 2.026},     // 2.0165 replaces 2.008, above 2.015; 2.026 meets it
      {0.021, 0.033, 0.024, 0.015, 0.003, 0.030},  // 0.015 replaces the last, below 0.021, which 0.030 meets
      {1.0, std::nan(""), 2.0, 2.5},               // the NaN stays where it went
  };
  for (const std::vector<double>& times : made) {
    SCOPED_TRACE(::testing::Message() << times.size() << " made times");
    PutEach(times);
  }
  std::mt19937 random(7);
  for (int run = 0; run < 20000; ++run) {
    SCOPED_TRACE(::testing::Message() << "run " << run);
    std::vector<double> times(2 + random() % 9);
    for (double& t : times) t = random() % 12 == 0 ? std::nan("") : 0.003 * static_cast<double>(random() % 12);
    PutEach(times);
    if (HasFailure()) return;
  }
}

TEST(ResultArray, AnInsertionWithoutMemoryLeavesTheArrayAsItWas) {
  // Into the first block with room and when it must grow, and into a full
  // block that must split: each allocation of the insertion fails in turn
  // until it goes through; and past a full last block, which begins one.
  struct Case {
    std::size_t held;
    bool allocates;
    double time;  // 1.5: between the first two, or the first; 300.5: into the second block
  };
  for (const Case c : {Case{0, true, 1.5}, Case{3, false, 1.5}, Case{4, true, 1.5}, Case{ResultArray::kBlock, true, 1.5},
                       Case{3 * ResultArray::kBlock / 2, false, 300.5}, Case{ResultArray::kBlock, true, 1e6}}) {
    const std::size_t held = c.held;
    SCOPED_TRACE(::testing::Message() << held << " held, " << c.time);
    ResultArray array;
    FlatArray flat;
    for (std::size_t i = 0; i < held; ++i) {
      const double t = 1.0 + static_cast<double>(i);
      array.Put(t, Record(t, static_cast<double>(i)));
      flat.Put(t, Record(t, static_cast<double>(i)));
    }
    const double t = c.time;
    RetResult* stored = nullptr;
    std::size_t failing = 1;
    for (; failing < 20 && stored == nullptr; ++failing) {
      bool failed = false;
      {
        quillet::test::FailNthAllocation fail(failing);
        try {
          stored = array.Put(t, Record(t, -1));
        } catch (const std::bad_alloc&) {
          stored = nullptr;
        }
        failed = fail.reached();
      }
      if (stored == nullptr) {
        ASSERT_TRUE(failed) << "refused without a failed allocation";
        ExpectSame(array, flat);
      }
    }
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(failing > 2, c.allocates) << "allocations failed before it went in: " << failing - 2;
    flat.Put(t, Record(t, -1));
    ExpectSame(array, flat);
  }
}

}  // namespace
}  // namespace quillet
