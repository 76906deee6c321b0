// Baselines, boundaries, apexes and sampling rates, on chromatograms whose
// truth is known: a public example's shape (a tailing peak with noise that
// grows with the signal, and a peak followed by a plateau), curved
// backgrounds, tailing peaks, the same peaks at three sampling rates, and
// input the integrator must refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "integration/chromatogram_integration.hpp"
#include "integration/noise.hpp"
#include "synthetic_peaks.hpp"

namespace {

namespace integration = host::integration;
using synthetic::Peak;

const integration::IntegratedPeak* PeakAt(const integration::Integration& found, double seconds, double within) {
  for (const auto& p : found.peaks) {
    if (std::fabs(p.apexMinutes * 60 - seconds) <= within) return &p;
  }
  return nullptr;
}

// The shape of the public example run's TIC: a main peak tailing into the
// valley before the next, a few more, and at 11.06 min a small peak
// followed by the column's wash, a plateau, with a peak on it: a straight
// baseline from the small peak's start to the end of the one on the
// plateau runs far above the trace between them. The noise grows with the
// signal: 1e7 on the baseline, 5 % of the signal near an apex (3e8 at the
// main peak's).
struct ExampleShape {
  std::vector<Peak> peaks = {{0.55 * 60, 1.5, 4, 6e9}, {0.72 * 60, 1.5, 2, 2.5e9}, {2.4 * 60, 2, 2, 8e8},
                             {4.1 * 60, 2, 3, 2e9},    {6.3 * 60, 2, 2, 3e8},      {8.7 * 60, 2, 3, 1.1e9},
                             {11.03 * 60, 2, 3, 4.3e8}, {11.45 * 60, 2, 0, 3e8}};
  static double Background(double seconds) {
    const double m = seconds / 60;
    return 3e7 + 1e7 * m + 1.2e9 / (1 + std::exp(-(m - 11.32) / 0.025));
  }
  static double Noise(double level) { return std::sqrt(1e14 + std::pow(0.05 * level, 2)); }
  synthetic::Trace Make(unsigned seed, bool noisy = true) const {
    return synthetic::Sample(0.5, 12.5 * 60, peaks, Background, noisy ? Noise : synthetic::White(0), seed);
  }
};

// The lowest point of the noise-free trace between two times, in minutes.
std::size_t LowestBetween(const synthetic::Trace& clean, double from, double to) {
  std::size_t lowest = 0;
  for (std::size_t i = 1; clean.minutes[i] < to; ++i) {
    if (clean.minutes[i] > from && (lowest == 0 || clean.intensities[i] < clean.intensities[lowest])) lowest = i;
  }
  return lowest;
}

// Inside its boundaries, a peak's baseline never stands above the
// noise-free signal by more than the noise (the first point that does is
// named).
void ExpectNoBaselineAboveTheSignal(const integration::IntegratedPeak& p, const synthetic::Trace& clean,
                                    unsigned seed) {
  for (std::size_t i = p.first + 3; i + 3 <= p.last; ++i) {
    const double above = p.baseline.At(clean.minutes[i]) - clean.intensities[i];
    if (!(above < 3 * ExampleShape::Noise(clean.intensities[i]))) {
      ADD_FAILURE() << "draw " << seed << ", peak at " << p.apexMinutes << ", point " << clean.minutes[i]
                    << ": the baseline stands " << above << " above the signal";
      return;
    }
  }
}

TEST(Baselines, ThePublicExamplesShapeHasNoNegativeAreaAndItsMainPeakEndsInItsValley) {
  const ExampleShape shape;
  const synthetic::Trace clean = shape.Make(0, false);
  // The valley between the main peak and the next, on the noise-free trace.
  const std::size_t valley = LowestBetween(clean, 0.6, 0.74);
  for (unsigned seed = 1; seed <= 40; ++seed) {
    const synthetic::Trace trace = shape.Make(seed);
    const auto found = integration::IntegrateChromatogram(trace.minutes, trace.intensities, {});
    ASSERT_TRUE(found.refusal.empty()) << found.refusal;
    for (const auto& p : found.peaks) {
      EXPECT_GT(p.area, 0) << "draw " << seed << ", peak at " << p.apexMinutes;
      EXPECT_GT(p.height, 0) << "draw " << seed << ", peak at " << p.apexMinutes;
      ExpectNoBaselineAboveTheSignal(p, clean, seed);
    }
    const auto* main = PeakAt(found, shape.peaks[0].ApexSeconds(), 3);
    ASSERT_NE(main, nullptr) << "draw " << seed;
    EXPECT_NEAR(main->endMinutes * 60, clean.minutes[valley] * 60, 1.5) << "draw " << seed;
    // Where the next peak is found (its noise, 5 % of the main peak's tail,
    // hides it in some draws), the two are parted by a drop there.
    if (const auto* next = PeakAt(found, shape.peaks[1].ApexSeconds(), 3)) {
      EXPECT_EQ(main->last, next->first) << "draw " << seed;
      EXPECT_EQ(main->type.back(), 'V') << "draw " << seed;
    }
    // The peak before the plateau ends before it rises, on a baseline to
    // the valley, and keeps most of its area.
    const auto* last = PeakAt(found, shape.peaks[6].ApexSeconds(), 3);
    ASSERT_NE(last, nullptr) << "draw " << seed;
    EXPECT_LT(last->endMinutes, 11.25) << "draw " << seed;
    EXPECT_EQ(last->type.back(), 'V') << "draw " << seed;
    EXPECT_NEAR(last->area / shape.peaks[6].Area(), 0.85, 0.15) << "draw " << seed;
  }
}

// The same shape with the peak on the plateau tall enough to be found: the
// small peak and the one on the plateau meet at the valley before the
// plateau rises, so they form one group, whose straight baseline from the
// small peak's start to the plateau runs far above the valley (the
// public run's area of -2.06e9). The group is split at its lowest point
// there: the small peak ends in the valley, keeps its area, and the peak on
// the plateau begins where it ends.
TEST(Baselines, AGroupWhoseBaselineWouldCrossTheTraceIsSplitAtItsValley) {
  ExampleShape shape;
  shape.peaks[7].height = 2e9;
  const synthetic::Trace clean = shape.Make(0, false);
  const std::size_t valley = LowestBetween(clean, 11.06, 11.45);
  for (unsigned seed = 1; seed <= 40; ++seed) {
    const synthetic::Trace trace = shape.Make(seed);
    const auto found = integration::IntegrateChromatogram(trace.minutes, trace.intensities, {});
    ASSERT_TRUE(found.refusal.empty()) << found.refusal;
    const auto* small = PeakAt(found, shape.peaks[6].ApexSeconds(), 3);
    const auto* onPlateau = PeakAt(found, shape.peaks[7].ApexSeconds(), 3);
    ASSERT_NE(small, nullptr) << "draw " << seed;
    ASSERT_NE(onPlateau, nullptr) << "draw " << seed;
    EXPECT_NEAR(small->endMinutes * 60, clean.minutes[valley] * 60, 3) << "draw " << seed;
    EXPECT_EQ(small->type.back(), 'V') << "draw " << seed;
    EXPECT_NEAR(small->area / shape.peaks[6].Area(), 0.85, 0.15) << "draw " << seed;
    EXPECT_GE(onPlateau->startMinutes, small->endMinutes) << "draw " << seed;
    for (const auto* p : {small, onPlateau}) {
      EXPECT_GT(p->area, 0) << "draw " << seed;
      ExpectNoBaselineAboveTheSignal(*p, clean, seed);
    }
  }
}

// A Gaussian peak on a bowl-shaped background, at its bottom or up its
// side: the baseline between the boundary points on the signal biases the
// area by less than 2 % on average over the noise draws. (The bowl bends by
// 0.7 a second squared: a chord between the boundaries takes about 0.9 %
// off wherever the peak stands; a straight line through the stretches
// beside the peak, its ends not drawn in to the signal, 2.5 % up the
// side.) The baseline's ends lie
// on the signal at the boundaries: on the background there, within less
// than the noise on average (the peak's own tail lifts them a little),
// where a level carried in from stretches far outside stands hundreds off.
TEST(Baselines, ACurvedBackgroundBiasesTheAreaByLessThanTwoPercent) {
  const Peak peak{300, 4, 0, 30000};
  const double noise = 100;
  for (const double offset : {0.0, 30.0, 60.0}) {
    double sum = 0, ends = 0;
    int found = 0;
    for (unsigned seed = 1; seed <= 50; ++seed) {
      const auto bowl = [offset](double t) { return 1000 + 0.7 * std::pow(t - 300 - offset, 2); };
      const synthetic::Trace trace = synthetic::Sample(1, 600, {peak}, bowl, synthetic::White(noise), seed);
      const auto result = integration::IntegrateChromatogram(trace.minutes, trace.intensities, {});
      const auto* p = PeakAt(result, 300, 2);
      if (p == nullptr) continue;
      ++found;
      sum += p->area / peak.Area() - 1;
      ends += std::fabs(p->baselineAtStart - bowl(p->startMinutes * 60)) +
              std::fabs(p->baselineAtEnd - bowl(p->endMinutes * 60));
    }
    EXPECT_EQ(found, 50) << "offset " << offset;
    EXPECT_LT(std::fabs(sum / found), 0.02) << "offset " << offset;
    EXPECT_LT(ends / (2 * found), 0.8 * noise) << "offset " << offset;
  }
}

// A tailing peak's apex, from the raw points of its top: within 0.05 of a
// scan noise-free; at S/N 200 within 0.1 of a scan in 95 % of the draws,
// and on average within 0.05 (a fit of the top a quarter of a width either
// side puts it a third of a scan late).
TEST(Baselines, ATailingPeaksApexIsWithinATenthOfAScan) {
  for (const double tau : {4.0, 8.0}) {
    int within = 0;
    double sum = 0;
    for (unsigned seed = 0; seed <= 100; ++seed) {
      const double offGrid = 0.01 * seed;  // the apex off the scan grid
      const Peak peak{120 + offGrid, 4, tau, 60000};
      const synthetic::Trace trace =
          synthetic::Sample(1, 300, {peak}, synthetic::Flat(1000), synthetic::White(seed == 0 ? 0 : 100), seed);
      const auto found = integration::IntegrateChromatogram(trace.minutes, trace.intensities, {});
      ASSERT_EQ(found.peaks.size(), 1u) << "tau " << tau << " draw " << seed;
      const double error = found.peaks[0].apexMinutes * 60 - peak.ApexSeconds();
      if (seed == 0) {
        EXPECT_LT(std::fabs(error), 0.05) << "tau " << tau << " noise-free";
        continue;
      }
      within += std::fabs(error) <= 0.1 ? 1 : 0;
      sum += error;
    }
    EXPECT_GE(within, 95) << "tau " << tau;
    EXPECT_LT(std::fabs(sum / 100), 0.05) << "tau " << tau;
  }
}

// The same peaks, 2 to 6 s wide at half height, sampled every 0.2 s, every
// 0.02 s and every 3.6 ms: the smoothing and every window follow the
// peaks' width in time, so the areas agree within 2 % (and with the truth).
TEST(Baselines, TheSamePeaksGiveTheSameAreasAtEverySamplingRate) {
  const std::vector<Peak> peaks = {
      {40, 2 / 2.3548, 0, 20000}, {90, 4 / 2.3548, 0, 8000}, {150, 6 / 2.3548, 0, 12000}, {210, 3 / 2.3548, 1, 5000}};
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::vector<std::vector<double>> areas;
    for (const double step : {0.2, 0.02, 0.0036}) {
      const synthetic::Trace trace =
          synthetic::Sample(step, 260, peaks, synthetic::Flat(500), synthetic::White(100), seed);
      const auto found = integration::IntegrateChromatogram(trace.minutes, trace.intensities, {});
      std::vector<double> row;
      for (const Peak& p : peaks) {
        const auto* f = PeakAt(found, p.ApexSeconds(), 0.5);
        ASSERT_NE(f, nullptr) << "step " << step << " draw " << seed << " peak at " << p.centre;
        EXPECT_NEAR(f->area / p.Area(), 1, 0.02) << "step " << step << " draw " << seed << " peak at " << p.centre;
        row.push_back(f->area);
      }
      areas.push_back(row);
    }
    for (std::size_t k = 0; k < peaks.size(); ++k) {
      EXPECT_NEAR(areas[1][k] / areas[0][k], 1, 0.02) << "draw " << seed << " peak " << k;
      EXPECT_NEAR(areas[2][k] / areas[0][k], 1, 0.02) << "draw " << seed << " peak " << k;
    }
  }
}

// The noise as a function of the intensity: 5 % of a signal that reaches
// 1e6, over a floor of 100.
TEST(Noise, GrowsWithTheIntensityWhereTheSignalsNoiseDoes) {
  const std::vector<Peak> peaks = {{100, 10, 0, 1e6}, {300, 10, 0, 3e5}};
  const auto noise = [](double level) { return std::sqrt(1e4 + std::pow(0.05 * level, 2)); };
  const synthetic::Trace trace = synthetic::Sample(0.1, 400, peaks, synthetic::Flat(1000), noise, 5);
  const std::vector<double> smoothed = trace.intensities;
  std::vector<double> level, residual;
  const synthetic::Trace clean = synthetic::Sample(0.1, 400, peaks, synthetic::Flat(1000), synthetic::White(0), 5);
  for (std::size_t i = 0; i < trace.intensities.size(); ++i) {
    level.push_back(clean.intensities[i]);
    residual.push_back(trace.intensities[i] - clean.intensities[i]);
  }
  const integration::NoiseByIntensity model(level, residual, 1);
  EXPECT_NEAR(model.Least(), noise(1000), 0.1 * noise(1000));
  EXPECT_NEAR(model.At(1000), noise(1000), 0.1 * noise(1000));
  EXPECT_NEAR(model.At(3e5), noise(3e5), 0.2 * noise(3e5));
  EXPECT_NEAR(model.At(9e5), noise(9e5), 0.2 * noise(9e5));
}

// Times or intensities that are not finite numbers, and times that fall
// back, are refused; so is a trace whose areas overflow. No peak is given.
TEST(Integration, RefusesWhatIsNotAFiniteNumberAndNeverGivesOne) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  synthetic::Trace trace =
      synthetic::Sample(1, 120, {Peak{60, 3, 0, 1000}}, synthetic::Flat(10), synthetic::White(0), 1);
  struct Case {
    std::size_t point;
    bool time;
    double value;
    const char* refusal;
  };
  for (const Case c : {Case{10, true, nan, "point 11: its time nan is not a finite number"},
                       Case{60, false, nan, "point 61: its intensity nan is not a finite number"},
                       Case{61, false, inf, "point 62: its intensity inf is not a finite number"},
                       Case{5, false, -inf, "point 6: its intensity -inf is not a finite number"},
                       Case{30, true, 0.1, "point 31: its time 0.1 comes before the one before it"}}) {
    synthetic::Trace bad = trace;
    (c.time ? bad.minutes : bad.intensities)[c.point] = c.value;
    const auto found = integration::IntegrateChromatogram(bad.minutes, bad.intensities, {});
    EXPECT_EQ(found.refusal, c.refusal);
    EXPECT_TRUE(found.peaks.empty());
  }
  // Finite, but its area is too large for a number.
  synthetic::Trace huge =
      synthetic::Sample(1, 120, {Peak{60, 3, 0, 1.5e308}}, synthetic::Flat(1e307), synthetic::White(0), 1);
  const auto overflowed = integration::IntegrateChromatogram(huge.minutes, huge.intensities, {});
  EXPECT_FALSE(overflowed.refusal.empty());
  EXPECT_TRUE(overflowed.peaks.empty());
  const auto manual = integration::MeasureManualPeak(huge.minutes, huge.intensities, 0.8, 1.2);
  EXPECT_TRUE(std::holds_alternative<std::string>(manual));
}

}  // namespace
