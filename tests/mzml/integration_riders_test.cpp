// Riders and shoulders: a small peak on a large one's tail, skimmed or
// parted by a drop by the height-ratio rule, found by its curvature where
// it makes no clear maximum of its own; the truth known, over many noise
// draws where noise matters.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "integration/chromatogram_integration.hpp"
#include "synthetic_peaks.hpp"

namespace {

namespace integration = host::integration;
using synthetic::Peak;

const integration::IntegratedPeak* PeakAt(const integration::Integration& found, double seconds, double within) {
  const integration::IntegratedPeak* best = nullptr;
  for (const auto& p : found.peaks) {
    if (std::fabs(p.apexMinutes * 60 - seconds) <= within &&
        (best == nullptr || std::fabs(p.apexMinutes * 60 - seconds) < std::fabs(best->apexMinutes * 60 - seconds))) {
      best = &p;
    }
  }
  return best;
}

// The case: an exponentially tailing parent (tau 10 s) and, 35 s
// after its apex, a rider 5 % of its height, sampled every 0.5 s. The
// rider's noise gives it an S/N of 10 (its height over 3 sigma); its
// prominence above the valley is only a few sigma, so it is found by its
// curvature.
struct RiderCase {
  Peak parent{60, 2, 10, 100000};
  Peak rider;
  double noise;
  RiderCase(double riderSignalToNoise = 10) {
    rider = {parent.ApexSeconds() + 35, 2, 0, 0.05 * parent.height};
    noise = rider.height / (3 * riderSignalToNoise);
  }
  synthetic::Trace Make(unsigned seed) const {
    return synthetic::Sample(0.5, 200, {parent, rider}, synthetic::Flat(500), synthetic::White(noise), seed);
  }
};

struct Tally {
  int draws = 0, found = 0, riderWithin = 0, parentWithin = 0;
};

Tally Count(const RiderCase& c, const integration::IntegrationSettings& settings, int draws) {
  Tally tally;
  for (unsigned seed = 1; seed <= static_cast<unsigned>(draws); ++seed) {
    const synthetic::Trace trace = c.Make(seed);
    const auto found = integration::IntegrateChromatogram(trace.minutes, trace.intensities, settings);
    ++tally.draws;
    const auto* parent = PeakAt(found, c.parent.ApexSeconds(), 2);
    const auto* rider = PeakAt(found, c.rider.centre, 2);
    if (parent == nullptr || rider == nullptr) continue;
    ++tally.found;
    tally.riderWithin += std::fabs(rider->area / c.rider.Area() - 1) <= 0.15 ? 1 : 0;
    tally.parentWithin += std::fabs(parent->area / c.parent.Area() - 1) <= 0.03 ? 1 : 0;
  }
  return tally;
}

TEST(Riders, AFivePercentRiderOnAnExponentialTailIsFoundAndSkimmedAtTheDefaults) {
  const RiderCase c;
  const Tally t = Count(c, {}, 100);
  EXPECT_GE(t.found, 90);
  EXPECT_GE(t.riderWithin, 90) << "rider area within 15 %";
  EXPECT_GE(t.parentWithin, 90) << "parent area within 3 %";
}

// The same draws with a straight tangent, or a perpendicular drop, do not
// meet the goal: the rule that does is the exponential skim.
TEST(Riders, ATangentOrADropMissesTheRidersArea) {
  const RiderCase c;
  integration::IntegrationSettings tangent, drop;
  tangent.skimKind = integration::SkimKind::Tangent;
  drop.skimFraction = 0;
  EXPECT_LT(Count(c, tangent, 40).riderWithin, 20);
  const Tally dropped = Count(c, drop, 40);
  EXPECT_LT(dropped.riderWithin, 20);
}

TEST(Riders, TheSkimsOfANoiseFreeRider) {
  const RiderCase c;
  const synthetic::Trace trace =
      synthetic::Sample(0.5, 200, {c.parent, c.rider}, synthetic::Flat(500), synthetic::White(0), 1);
  integration::IntegrationSettings tangent;
  tangent.skimKind = integration::SkimKind::Tangent;
  const auto exponential = integration::IntegrateChromatogram(trace.minutes, trace.intensities, {});
  const auto straight = integration::IntegrateChromatogram(trace.minutes, trace.intensities, tangent);
  const auto* e = PeakAt(exponential, c.rider.centre, 1);
  const auto* s = PeakAt(straight, c.rider.centre, 1);
  ASSERT_NE(e, nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(e->type, "T");
  EXPECT_EQ(s->type, "T");
  // The exponential follows the tail beneath the rider: its time constant
  // is the tail's, and it keeps more of the rider than the tangent.
  EXPECT_NEAR(e->baseline.skimTauMinutes * 60, c.parent.tau, 0.5);
  EXPECT_GT(e->area / c.rider.Area(), 0.9);
  EXPECT_LT(s->area / c.rider.Area(), e->area / c.rider.Area() - 0.05);
  // The parent keeps what lies under the skim: its area is whole.
  const auto* parent = PeakAt(exponential, c.parent.ApexSeconds(), 1);
  ASSERT_NE(parent, nullptr);
  EXPECT_NEAR(parent->area / c.parent.Area(), 1, 0.01);
  EXPECT_LT(parent->startMinutes, e->startMinutes);
  EXPECT_GT(parent->endMinutes, e->endMinutes);
}

// The height-ratio rule: below the skim fraction of its neighbour a rider
// is skimmed, above it the two are parted by a drop at their valley.
TEST(Riders, TheHeightRatioChoosesASkimOrADrop) {
  struct Case {
    double ratio;     // the second peak's height to the first's
    double fraction;  // the skim fraction
    bool skimmed;
  };
  for (const Case k : {Case{0.1, 0.2, true}, Case{0.1, 0.05, false}, Case{0.6, 0.2, false}, Case{0.1, 0, false}}) {
    const Peak first{60, 3, 0, 10000}, second{60 + 3.61 * 3, 3, 0, k.ratio * 10000};
    const synthetic::Trace trace =
        synthetic::Sample(0.5, 150, {first, second}, synthetic::Flat(100), synthetic::White(10), 3);
    integration::IntegrationSettings settings;
    settings.skimFraction = k.fraction;
    const auto found = integration::IntegrateChromatogram(trace.minutes, trace.intensities, settings);
    ASSERT_EQ(found.peaks.size(), 2u) << "ratio " << k.ratio << " fraction " << k.fraction;
    if (k.skimmed) {
      EXPECT_EQ(found.peaks[0].type, "BB");
      EXPECT_EQ(found.peaks[1].type, "T");
    } else {
      EXPECT_EQ(found.peaks[0].type, "BV");
      EXPECT_EQ(found.peaks[1].type, "VB");
      EXPECT_EQ(found.peaks[0].last, found.peaks[1].first) << "a drop is the boundary of both";
    }
  }
}

// A rider on a parent's front: a Gaussian front falls too fast for a skim
// to follow, so with the exponential skim on tails it is parted by a drop,
// which keeps most of it; asked for tangents, it is skimmed by one.
TEST(Riders, ARiderOnAFrontIsPartedByADropOrSkimmedByATangent) {
  const Peak parent{80, 3, 0, 20000}, rider{80 - 11, 3, 0, 1500};
  const synthetic::Trace trace =
      synthetic::Sample(0.5, 160, {parent, rider}, synthetic::Flat(100), synthetic::White(0), 1);
  integration::IntegrationSettings tangent;
  tangent.skimKind = integration::SkimKind::Tangent;
  const auto dropped = integration::IntegrateChromatogram(trace.minutes, trace.intensities, {});
  const auto skimmed = integration::IntegrateChromatogram(trace.minutes, trace.intensities, tangent);
  const auto* d = PeakAt(dropped, rider.centre, 1.5);
  const auto* s = PeakAt(skimmed, rider.centre, 1.5);
  ASSERT_NE(d, nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(d->type, "BV");
  EXPECT_EQ(s->type, "T");
  EXPECT_EQ(s->baseline.skimHeight, 0) << "a straight skim";
  EXPECT_GT(d->area / rider.Area(), 0.7);
  EXPECT_LT(s->area, d->area);
}

// A shoulder: a second peak so close that the sum makes no maximum of its
// own, found where the curvature dips again on the flank.
TEST(Riders, AShoulderWithoutAMaximumIsFoundByItsCurvature) {
  const Peak main{60, 3, 0, 10000}, shoulder{60 + 2.2 * 3, 3, 0, 4000};
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const synthetic::Trace trace =
        synthetic::Sample(0.5, 150, {main, shoulder}, synthetic::Flat(100), synthetic::White(10), seed);
    const auto found = integration::IntegrateChromatogram(trace.minutes, trace.intensities, {});
    ASSERT_EQ(found.peaks.size(), 2u) << "draw " << seed;
    EXPECT_NEAR(found.peaks[1].apexMinutes * 60, shoulder.centre, 2.0) << "draw " << seed;
  }
  // A single peak, however high, has no shoulder.
  const synthetic::Trace alone =
      synthetic::Sample(0.5, 150, {Peak{60, 3, 6, 1e6}}, synthetic::Flat(100), synthetic::White(10), 1);
  EXPECT_EQ(integration::IntegrateChromatogram(alone.minutes, alone.intensities, {}).peaks.size(), 1u);
}

// Shoulders with no maximum of their own at all: a small Gaussian so close
// down a Gaussian parent's flank that their sum only bends there (a pair of
// inflections, no maximum). At a rider S/N of 10 its bend is a few of the
// narrow curvature's noise deviations only; the wider look finds it, and
// it is parted by a drop (no valley to start a skim at) where the
// parent's bend into its tail has faded to three quarters. Over 100
// draws: how often both are found, the rider's area within 25 % and the
// parent's within 5 %.
TEST(Riders, AShoulderThatOnlyBendsTheFlankIsFoundAndDropped) {
  struct Case {
    double sigma, step;  // seconds
    double ratio;        // the rider's height to the parent's
    double apart;        // the rider's centre after the parent's, in sigma (before it where negative)
    int leastFound, leastRiderWithin, leastParentWithin;
  };
  for (const Case k :
       {Case{3, 0.5, 0.1, 3.33, 90, 90, 90}, Case{2.5, 0.5, 0.1, 3.33, 90, 90, 90}, Case{2, 0.5, 0.1, 3.33, 90, 90, 90},
        Case{3, 0.5, 0.1, -3.33, 90, 90, 90}, Case{3, 0.5, 0.2, 3, 90, 90, 90}, Case{2, 0.5, 0.2, 3, 90, 85, 85}}) {
    const Peak parent{30 * k.sigma, k.sigma, 0, 10000};
    const Peak rider{parent.centre + k.apart * k.sigma, k.sigma, 0, k.ratio * parent.height};
    const double noise = rider.height / (3 * 10);  // the rider's S/N: 10
    int found = 0, riderWithin = 0, parentWithin = 0, skimmed = 0;
    for (unsigned seed = 1; seed <= 100; ++seed) {
      const synthetic::Trace trace =
          synthetic::Sample(k.step, 60 * k.sigma, {parent, rider}, synthetic::Flat(100), synthetic::White(noise), seed);
      const auto result = integration::IntegrateChromatogram(trace.minutes, trace.intensities, {});
      const auto* p = PeakAt(result, parent.centre, 2);
      const auto* r = PeakAt(result, rider.centre, 0.75 * k.sigma);
      if (p == nullptr || r == nullptr) continue;
      ++found;
      riderWithin += std::fabs(r->area / rider.Area() - 1) <= 0.25 ? 1 : 0;
      parentWithin += std::fabs(p->area / parent.Area() - 1) <= 0.05 ? 1 : 0;
      skimmed += r->type == "T" ? 1 : 0;
    }
    const std::string name = "rider " + std::to_string(k.ratio) + " at " + std::to_string(k.apart) + " sigma, sigma " +
                             std::to_string(k.sigma) + " s every " + std::to_string(k.step) + " s";
    EXPECT_GE(found, k.leastFound) << name;
    EXPECT_GE(riderWithin, k.leastRiderWithin) << name << ": rider area within 25 %";
    EXPECT_GE(parentWithin, k.leastParentWithin) << name << ": parent area within 5 %";
    EXPECT_EQ(skimmed, 0) << name << ": a shoulder on a falling flank is dropped, not skimmed";
  }
}

// The wider look is no licence for noise: a single Gaussian, or an
// exponentially modified one tailing up to 2 sigma, has no shoulder in at
// least 95 of 100 draws at every S/N from 10 to 100 (none at present).
TEST(Riders, NoiseMakesNoShoulderOnASinglePeak) {
  struct Case {
    double sigma, step, tauSigmas;
  };
  for (const Case k : {Case{3, 0.5, 0}, Case{3, 0.5, 1}, Case{3, 0.5, 2}, Case{2, 1, 0}, Case{2, 1, 2}}) {
    for (const double signalToNoise : {10.0, 30.0, 100.0}) {
      const Peak alone{30 * k.sigma, k.sigma, k.tauSigmas * k.sigma, 10000};
      int single = 0;
      for (unsigned seed = 1; seed <= 100; ++seed) {
        const synthetic::Trace trace = synthetic::Sample(k.step, 60 * k.sigma, {alone}, synthetic::Flat(100),
                                                         synthetic::White(alone.height / (3 * signalToNoise)), seed);
        single += integration::IntegrateChromatogram(trace.minutes, trace.intensities, {}).peaks.size() == 1 ? 1 : 0;
      }
      EXPECT_GE(single, 95) << "sigma " << k.sigma << " s every " << k.step << " s, tau " << k.tauSigmas
                            << " sigma, S/N " << signalToNoise;
    }
  }
}

// Nor is the knee of a step: a peak followed, 4.3 sigma after its apex,
// by a rise to a plateau of 40 % of its height (the column's wash) is one
// peak, the step's bend at the plateau's top no shoulder of it (the wide
// look, which would take it for one in most draws, looks only on a flank
// falling all the way to a shoulder). At S/N 100, 9 draws in 100 find a
// small peak on the knee beyond the valley by the narrow look, as they
// did before the wide one.
TEST(Riders, AStepToAPlateauAfterAPeakIsNoShoulder) {
  struct Case {
    double signalToNoise;
    int leastSingle;
  };
  const Peak alone{60, 3, 0, 10000};
  const auto background = [](double seconds) { return 100 + 4000 / (1 + std::exp(-(seconds - 73) / 2)); };
  for (const Case k : {Case{30, 95}, Case{100, 90}}) {
    int single = 0;
    for (unsigned seed = 1; seed <= 100; ++seed) {
      const synthetic::Trace trace = synthetic::Sample(0.5, 120, {alone}, background,
                                                       synthetic::White(alone.height / (3 * k.signalToNoise)), seed);
      single += integration::IntegrateChromatogram(trace.minutes, trace.intensities, {}).peaks.size() == 1 ? 1 : 0;
    }
    EXPECT_GE(single, k.leastSingle) << "S/N " << k.signalToNoise;
  }
}

}  // namespace
