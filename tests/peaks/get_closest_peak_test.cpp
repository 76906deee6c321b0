// GETCLOSESTPEAK: the peak nearest to a time, its ties and ends, its checks.
#include <optional>
#include <random>
#include <vector>

#include "host/status.hpp"
#include "platform/faults.hpp"
#include "quillet_fixture.hpp"

namespace {

using quillet::test::Arg;
using quillet::test::ChromatogramRow;

class GetClosestPeak : public quillet::test::PluginTest {
 protected:
  host::ObjectRef PeaksAt(const std::vector<double>& minutes) {
    std::vector<ChromatogramRow> rows;
    for (double t : minutes) rows.push_back({t, 1.0, 1.0});
    return Chromatogram(rows);
  }
  quillet::test::MethodResult Closest(const host::ObjectRef& cgram, std::optional<double> minutes) {
    return CallMethod("GETCLOSESTPEAK", cgram, {minutes ? Arg(*minutes) : Arg(nullptr)});
  }
};

TEST_F(GetClosestPeak, PicksTheNearerPeakAndTheLaterOnATie) {
  host::ObjectRef cgram = PeaksAt({1.0, 2.0});
  const std::pair<double, double> cases[] = {
      {1.5, 2.0}, {1.4, 1.0}, {1.6, 2.0}, {0.2, 1.0}, {9.0, 2.0}, {-3.0, 1.0}, {1.0, 1.0}, {2.0, 2.0},
  };
  for (const auto& [minutes, expected] : cases) {
    SCOPED_TRACE(minutes);
    const quillet::test::MethodResult result = Closest(cgram, minutes);
    EXPECT_EQ(result.status, hostapi::kOk);
    EXPECT_EQ(result.number(), expected);
  }
}

// The documented rule, on the times in milliseconds as the host keeps them:
// the first peak later than the time and the one before it, the nearer
// winning, a tie going to the later; before the first 1, after the last the last.
double DocumentedClosest(const std::vector<int>& ms, double minutes) {
  const double t = minutes * 60000.0;
  for (std::size_t i = 0; i < ms.size(); ++i) {
    if (ms[i] <= t) continue;
    if (i == 0) return 1;
    return t - ms[i - 1] < ms[i] - t ? static_cast<double>(i) : static_cast<double>(i + 1);
  }
  return static_cast<double>(ms.size());
}

TEST_F(GetClosestPeak, FollowsTheDocumentedRuleOnRandomTables) {
  std::mt19937 random(7);
  for (int table = 0; table < 40; ++table) {
    // Peaks a few milliseconds apart, so equal times and halfway ties occur.
    std::vector<int> ms;
    int at = static_cast<int>(random() % 3);
    const std::size_t size = 1 + random() % (table < 30 ? 9 : 2000);
    for (std::size_t i = 0; i < size; ++i) ms.push_back(at += static_cast<int>(random() % 4));
    std::vector<double> minutes;
    for (int m : ms) minutes.push_back(m / 60000.0);
    host::ObjectRef cgram = PeaksAt(minutes);
    std::vector<double> asked{-1.0, 1e6};
    for (std::size_t i = 0; i < ms.size(); i += 1 + ms.size() / 50) {
      for (double m : {ms[i] - 1.0, ms[i] + 0.0, ms[i] + 0.5, ms[i] + 1.0}) asked.push_back(m / 60000.0);
    }
    for (double q : asked) {
      if (q == 0.0) continue;  // no time: refused, checked above
      SCOPED_TRACE(::testing::Message() << "table " << table << ", " << q << " min");
      const quillet::test::MethodResult result = Closest(cgram, q);
      ASSERT_EQ(result.status, hostapi::kOk);
      ASSERT_EQ(result.number(), DocumentedClosest(ms, q));
    }
  }
}

TEST_F(GetClosestPeak, ChecksAndTheirMessages) {
  host::ObjectRef withPeakAtZero = PeaksAt({0.0, 1.0});
  host::ObjectRef empty = PeaksAt({});
  struct Case {
    const char* what;
    const host::ObjectRef& cgram;
    std::optional<double> minutes;
    hostapi::Status message;
  };
  const Case cases[] = {
      {"no time", withPeakAtZero, std::nullopt, 11002},
      {"time 0 with a peak at 0", withPeakAtZero, 0.0, 11002},
      {"time -0.0", withPeakAtZero, -0.0, 11002},
      {"no peaks", empty, 1.0, 11005},
      {"no peaks, time 0", empty, 0.0, 11002},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const quillet::test::MethodResult result = Closest(c.cgram, c.minutes);
    EXPECT_EQ(result.status, c.message);
    EXPECT_EQ(LastRaisedId(), c.message);
    EXPECT_FALSE(result.value);
  }
}

TEST_F(GetClosestPeak, NoChromatogramFailsWith11007) {
  // The host never calls a method without its object; the handler is called
  // directly to show what it does when it gets none.
  const host::MethodInfo* method = processor().FindMethod("GETCLOSESTPEAK", host::kCgramTypeId);
  ASSERT_NE(method, nullptr);
  host::ObjectRef time = Number(1.0);
  hostapi::OBJ_BASECLASS* args[] = {nullptr, time.get()};
  hostapi::OBJ_BASECLASS* made = nullptr;
  processor().BeginReport();
  EXPECT_EQ(method->handler(method->owner, args, &made), 11007);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(LastRaisedText(), "Parameter 1:  expected chromatogram");
}

TEST_F(GetClosestPeak, TheFullSixteenBitCountOfPeaksIsWalkedToItsEnd) {
  // 65535 peaks, one a millisecond from 1 ms on: a 16-bit walk counter
  // would wrap past the last peak and never end.
  std::vector<double> minutes;
  for (int i = 1; i <= 65535; ++i) minutes.push_back(i / 60000.0);
  host::ObjectRef cgram = PeaksAt(minutes);
  const std::pair<double, double> cases[] = {
      {100.0, 65535.0},              // after the last
      {65535 / 60000.0, 65535.0},    // on the last
      {65534.4 / 60000.0, 65534.0},  // nearer the one before the last
  };
  for (const auto& [time, expected] : cases) {
    SCOPED_TRACE(expected);
    const quillet::test::MethodResult result = Closest(cgram, time);
    EXPECT_EQ(result.status, hostapi::kOk);
    EXPECT_EQ(result.number(), expected);
  }
}

TEST_F(GetClosestPeak, ARefusedNumberObjectPassesTheHostsStatusOn) {
  host::ObjectRef cgram = PeaksAt({1.0});
  platform::faults::FailEveryCall("host.CreateValueObject");
  const quillet::test::MethodResult result = Closest(cgram, 1.0);
  EXPECT_EQ(result.status, host::kInjectedFailure);
  EXPECT_FALSE(result.value);
}

}  // namespace
