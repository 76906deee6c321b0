// The closest-peak search reached directly: the bisection gives the walk's
// answer on random ascending tables (equal times, ties, ends and times on a
// peak included), reads only a logarithmic number of peaks, and falls back
// to the walk when it meets a table out of order.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "peaks/closest_peak.hpp"

namespace quillet {
namespace {

// Peaks at given times (ms), counting how many are fetched.
class PeakTable final : public hostapi::CDataObject {
 public:
  explicit PeakTable(std::vector<std::int32_t> times) : times_(std::move(times)) {}
  std::uint16_t GetPeakCount() const override { return static_cast<std::uint16_t>(times_.size()); }
  hostapi::Status GetPeak(std::uint16_t number, hostapi::PeakRecord* record) const override {
    if (number < 1 || number > times_.size()) return 1;
    ++fetched;
    *record = {};
    hostapi::SetPeakPosition(*record, times_[number - 1]);
    return hostapi::kOk;
  }
  void SetDescription(const char*) override {}

  mutable std::size_t fetched = 0;

 private:
  std::vector<std::int32_t> times_;
};

std::uint32_t Searched(const PeakTable& table, double t) {
  std::uint32_t n = 0;
  EXPECT_EQ(FindClosestPeak(table, t, n), hostapi::kOk);
  return n;
}

std::uint32_t Walked(const PeakTable& table, double t) {
  std::uint32_t n = 0;
  EXPECT_EQ(WalkToClosestPeak(table, t, n), hostapi::kOk);
  return n;
}

// Times to ask for around a table: on each peak, halfway between
// neighbours (a tie), a millisecond either side, before, after, random.
std::vector<double> QueryTimes(const std::vector<std::int32_t>& times, std::mt19937& random) {
  std::vector<double> q{-1e9, -1.0, 0.5, 1e12, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity()};
  // Every peak of a small table, some 60 of a large one.
  const std::size_t step = 1 + times.size() / 60;
  for (std::size_t i = 0; i < times.size(); i += step) {
    q.insert(q.end(), {times[i] - 1.0, times[i] * 1.0, times[i] + 1.0});
    if (i > 0) q.push_back((times[i - 1] + times[i]) / 2.0);
  }
  std::uniform_real_distribution<double> anywhere(-10.0, times.back() + 10.0);
  for (int i = 0; i < 50; ++i) q.push_back(anywhere(random));
  return q;
}

TEST(ClosestPeakSearch, GivesTheWalksAnswerOnRandomAscendingTables) {
  std::mt19937 random(20240611);
  for (int table = 0; table < 300; ++table) {
    // Sizes from 1 up, small steps so equal times and halfway ties are common.
    const std::size_t size = 1 + random() % (table < 200 ? 12 : 3000);
    std::vector<std::int32_t> times;
    std::int32_t t = static_cast<std::int32_t>(random() % 5);
    for (std::size_t i = 0; i < size; ++i) times.push_back(t += static_cast<std::int32_t>(random() % 4));
    const PeakTable peaks(times);
    for (double q : QueryTimes(times, random)) {
      SCOPED_TRACE(::testing::Message() << "table " << table << " of " << size << " peaks, time " << q);
      ASSERT_EQ(Searched(peaks, q), Walked(peaks, q));
    }
  }
}

TEST(ClosestPeakSearch, ReadsALogarithmicNumberOfPeaks) {
  std::vector<std::int32_t> times;
  for (std::int32_t i = 1; i <= 65535; ++i) times.push_back(i * 10);
  const PeakTable peaks(times);
  for (double q : {-5.0, 5.0, 123456.0, 327675.0, 655350.0, 1e9}) {
    SCOPED_TRACE(q);
    peaks.fetched = 0;
    const std::uint32_t expected = q < 10 ? 1 : q >= 655350 ? 65535 : static_cast<std::uint32_t>(std::lround(q / 10));
    EXPECT_EQ(Searched(peaks, q), expected);
    EXPECT_LE(peaks.fetched, 17u);
  }
}

TEST(ClosestPeakSearch, ATableSeenOutOfOrderIsWalked) {
  // Tables whose probes meet an earlier time after a later one on the same
  // side; a bisection that trusted them would answer 6, 7 and 2.
  struct Case {
    std::vector<std::int32_t> times;
    double t;
    std::uint32_t walked;
  };
  const Case cases[] = {
      {{200, 900, 100, 400, 100, 700, 700}, 533.0, 1},
      {{0, 700, 300, 600, 600, 200, 500}, 611.0, 2},
      {{900, 200, 500, 400, 100, 200, 200}, 311.0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    const PeakTable peaks(c.times);
    EXPECT_EQ(Walked(peaks, c.t), c.walked);
    EXPECT_EQ(Searched(peaks, c.t), c.walked);
  }
}

}  // namespace
}  // namespace quillet
