// Time-programmed events: each kind changes the rules only for the peaks
// whose apex lies in its range.
#include <gtest/gtest.h>

#include <cmath>

#include "integration/chromatogram_integration.hpp"
#include "synthetic_peaks.hpp"

namespace {

namespace integration = host::integration;
using integration::EventKind;
using synthetic::Peak;

integration::Integration Integrate(const std::vector<Peak>& peaks, const integration::IntegrationSettings& settings,
                                   double noise = 10) {
  const synthetic::Trace trace = synthetic::Sample(0.5, 300, peaks, synthetic::Flat(100), synthetic::White(noise), 7);
  return integration::IntegrateChromatogram(trace.minutes, trace.intensities, settings);
}

integration::IntegrationSettings With(EventKind kind, double start, double end, double value = 0) {
  integration::IntegrationSettings settings;
  settings.events.push_back({start, end, kind, value});
  return settings;
}

TEST(Events, OffLeavesThePeaksInItsRangeOut) {
  const std::vector<Peak> peaks = {{60, 3, 0, 5000}, {180, 3, 0, 5000}};
  EXPECT_EQ(Integrate(peaks, {}).peaks.size(), 2u);
  const auto found = Integrate(peaks, With(EventKind::Off, 0.5, 1.5));
  ASSERT_EQ(found.peaks.size(), 1u);
  EXPECT_NEAR(found.peaks[0].apexMinutes, 3, 0.01);
}

// A peak of S/N 5 among ones of S/N 50: left out at a threshold of 8, found
// where an event lowers it to 3; an event that raises it drops a peak.
TEST(Events, ASignalToNoiseEventSetsTheThresholdInItsRange) {
  const std::vector<Peak> peaks = {{60, 3, 0, 5 * 30}, {180, 3, 0, 50 * 30}};
  integration::IntegrationSettings strict;
  strict.signalToNoise = 8;
  EXPECT_EQ(Integrate(peaks, strict).peaks.size(), 1u);
  integration::IntegrationSettings lowered = strict;
  lowered.events.push_back({0.5, 1.5, EventKind::SignalToNoise, 3});
  EXPECT_EQ(Integrate(peaks, lowered).peaks.size(), 2u);
  const auto raised = Integrate(peaks, With(EventKind::SignalToNoise, 2.5, 3.5, 100));
  ASSERT_EQ(raised.peaks.size(), 1u);
  EXPECT_NEAR(raised.peaks[0].apexMinutes, 1, 0.01);
}

// A pair parted at a valley at half height: one baseline and a drop, or,
// valley to valley, each its own baseline ending on the signal there.
TEST(Events, ValleyToValleyGivesEachPeakItsOwnBaseline) {
  const std::vector<Peak> pair = {{120, 3, 0, 5000}, {120 + 3.33 * 3, 3, 0, 5000}};
  const auto dropped = Integrate(pair, {});
  const auto own = Integrate(pair, With(EventKind::ValleyToValley, 1.9, 2.3));
  ASSERT_EQ(dropped.peaks.size(), 2u);
  ASSERT_EQ(own.peaks.size(), 2u);
  EXPECT_NEAR(dropped.peaks[0].baselineAtEnd, 100, 50) << "the drop's foot on the shared baseline";
  EXPECT_GT(own.peaks[0].baselineAtEnd, 2000) << "on the signal at the valley";
  EXPECT_DOUBLE_EQ(own.peaks[0].baselineAtEnd, own.peaks[1].baselineAtStart);
  EXPECT_EQ(own.peaks[0].type, "BV");
  EXPECT_EQ(own.peaks[1].type, "VB");
  EXPECT_LT(own.peaks[0].area, dropped.peaks[0].area);
  // Outside its range the event changes nothing.
  const auto elsewhere = Integrate(pair, With(EventKind::ValleyToValley, 3, 4));
  EXPECT_DOUBLE_EQ(elsewhere.peaks[0].area, dropped.peaks[0].area);
}

// A 10 % rider on a tail: skimmed at the defaults, parted by a drop where
// an event turns skimming off, and skimmed where skimming is off but an
// event turns it on.
TEST(Events, ASkimEventTurnsSkimmingOnOrOffInItsRange) {
  const std::vector<Peak> peaks = {{100, 3, 6, 20000}, {135, 3, 0, 2000}};
  const auto type = [&](const integration::IntegrationSettings& settings) {
    const auto found = Integrate(peaks, settings);
    return found.peaks.size() == 2 ? found.peaks[1].type : std::string("none");
  };
  EXPECT_EQ(type({}), "T");
  EXPECT_EQ(type(With(EventKind::Skim, 2, 2.5, 0)), "VB");
  EXPECT_EQ(type(With(EventKind::Skim, 0, 1, 0)), "T") << "out of the rider's range";
  integration::IntegrationSettings off;
  off.skimFraction = 0;
  EXPECT_EQ(type(off), "VB");
  off.events.push_back({2, 2.5, EventKind::Skim, 0.2});
  EXPECT_EQ(type(off), "T");
}

TEST(Events, KindsAreNamedAsTheCommandNamesThem) {
  EventKind kind = EventKind::Off;
  for (const EventKind k : {EventKind::Off, EventKind::SignalToNoise, EventKind::ValleyToValley, EventKind::Skim}) {
    ASSERT_TRUE(integration::EventKindNamed(integration::EventKindName(k), kind));
    EXPECT_EQ(kind, k);
  }
  EXPECT_TRUE(integration::EventKindNamed("valley", kind));
  EXPECT_EQ(kind, EventKind::ValleyToValley);
  EXPECT_FALSE(integration::EventKindNamed("DROP", kind));
}

}  // namespace
