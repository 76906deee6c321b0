// The integrator on chromatograms made here: Gaussian peaks on a drifting
// baseline with white noise, the truth known. Accuracy is a matter of
// statistics at low signal-to-noise, so it is checked over many noise draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "integration/chromatogram_integration.hpp"
#include "integration/noise.hpp"
#include "integration/savitzky_golay.hpp"

namespace {

namespace integration = host::integration;

constexpr double kScanMinutes = 1.0 / 60;  // one scan a second
constexpr double kNoise = 100;             // standard deviation of the white noise

struct Gaussian {
  double apexMinutes;
  double sigmaSeconds;
  double height;
  double Area() const { return height * sigmaSeconds * std::sqrt(2 * std::numbers::pi); }  // intensity x s
};

// The height of a peak of this S/N: S/N = 2H/h with h = 6 sigma.
double HeightFor(double signalToNoise) { return signalToNoise * 3 * kNoise; }

struct Chromatogram {
  std::vector<double> minutes, intensities;
};

// `scans` scans from 0 on a baseline of 1000 rising 30 a minute, with the
// peaks and white noise of `noise` (drawn from `seed`).
Chromatogram Make(const std::vector<Gaussian>& peaks, int scans, unsigned seed, double noise = kNoise) {
  std::mt19937 random(seed);
  std::normal_distribution<double> white(0, noise);
  Chromatogram c;
  for (int i = 0; i < scans; ++i) {
    const double t = i * kScanMinutes;
    double y = 1000 + 30 * t + (noise > 0 ? white(random) : 0);
    for (const Gaussian& g : peaks) {
      const double z = (t - g.apexMinutes) * 60 / g.sigmaSeconds;
      y += g.height * std::exp(-0.5 * z * z);
    }
    c.minutes.push_back(t);
    c.intensities.push_back(y);
  }
  return c;
}

integration::Integration Integrate(const Chromatogram& c, const integration::IntegrationSettings& settings = {}) {
  return integration::IntegrateChromatogram(c.minutes, c.intensities, settings);
}

double ScanError(const integration::IntegratedPeak& found, const Gaussian& truth) {
  return std::fabs(found.apexMinutes - truth.apexMinutes) / kScanMinutes;
}
double AreaError(const integration::IntegratedPeak& found, const Gaussian& truth) {
  return std::fabs(found.area / truth.Area() - 1);
}

// Peaks of S/N 20 to 200, 4 s wide (about 9 scans at half height), apexes
// off the scan grid by a draw of their own.
std::vector<Gaussian> IsolatedPeaks(unsigned seed, const std::vector<double>& signalToNoise) {
  std::mt19937 random(seed + 1000);
  std::uniform_real_distribution<double> offGrid(-0.5, 0.5);
  std::vector<Gaussian> peaks;
  for (std::size_t i = 0; i < signalToNoise.size(); ++i) {
    peaks.push_back({3 + 6.0 * static_cast<double>(i) + offGrid(random) * kScanMinutes, 4, HeightFor(signalToNoise[i])});
  }
  return peaks;
}

// From S/N 30 up, every peak of every draw is within the bounds: its apex
// within 0.2 of a scan, its area within 2 %.
TEST(Integration, PeaksFromSignalToNoise30AreWithinTheBoundsInEveryDraw) {
  const std::vector<double> levels = {30, 50, 100, 200};
  double worstScans = 0, worstArea = 0;
  for (unsigned seed = 1; seed <= 100; ++seed) {
    const std::vector<Gaussian> truth = IsolatedPeaks(seed, levels);
    const auto found = Integrate(Make(truth, 1500 + 900, seed));
    ASSERT_EQ(found.peaks.size(), truth.size()) << "draw " << seed;
    for (std::size_t i = 0; i < truth.size(); ++i) {
      worstScans = std::max(worstScans, ScanError(found.peaks[i], truth[i]));
      worstArea = std::max(worstArea, AreaError(found.peaks[i], truth[i]));
      EXPECT_GT(found.peaks[i].signalToNoise, 0.8 * levels[i]) << "draw " << seed;
    }
  }
  EXPECT_LT(worstScans, 0.2);
  EXPECT_LT(worstArea, 0.02);
}

// At S/N 20 the noise on the peak's own points spreads its area by about
// 0.8 % (one standard deviation) and its apex by 0.07 scan, whatever
// integrates it: most draws, not all, fall within the bounds.
TEST(Integration, PeaksOfSignalToNoise20AreWithinTheBoundsInMostDraws) {
  int areaWithin = 0, apexWithin = 0, draws = 0;
  double sumSquares = 0;
  for (unsigned seed = 1; seed <= 200; ++seed) {
    const std::vector<Gaussian> truth = IsolatedPeaks(seed, {20, 20});
    const auto found = Integrate(Make(truth, 900, seed));
    ASSERT_EQ(found.peaks.size(), truth.size()) << "draw " << seed;
    for (std::size_t i = 0; i < truth.size(); ++i, ++draws) {
      areaWithin += AreaError(found.peaks[i], truth[i]) <= 0.02 ? 1 : 0;
      apexWithin += ScanError(found.peaks[i], truth[i]) <= 0.2 ? 1 : 0;
      sumSquares += std::pow(AreaError(found.peaks[i], truth[i]), 2);
    }
  }
  EXPECT_GE(areaWithin, 0.9 * draws);
  EXPECT_GE(apexWithin, 0.95 * draws);
  EXPECT_LT(std::sqrt(sumSquares / draws), 0.012);
}

// Two peaks parted by a valley at half height: a perpendicular drop at the
// valley under one baseline, each area within 10 %.
TEST(Integration, APairResolvedToAValleyAtHalfHeightIsSplitAtTheValley) {
  struct Pair {
    double ratio;       // the second peak's height to the first's
    double separation;  // apex to apex, in sigmas: the valley at half the smaller height
  };
  for (const Pair pair : {Pair{1.0, 3.33}, Pair{0.6, 3.61}}) {
    for (unsigned seed = 1; seed <= 50; ++seed) {
      const double first = 8;
      const std::vector<Gaussian> truth = {{first, 4, HeightFor(100)},
                                           {first + pair.separation * 4 / 60, 4, pair.ratio * HeightFor(100)}};
      const auto found = Integrate(Make(truth, 1200, seed));
      ASSERT_EQ(found.peaks.size(), 2u) << "ratio " << pair.ratio << " draw " << seed;
      const auto& a = found.peaks[0];
      const auto& b = found.peaks[1];
      EXPECT_EQ(a.last, b.first) << "the drop is the boundary of both";
      EXPECT_DOUBLE_EQ(a.baselineAtEnd, b.baselineAtStart);
      EXPECT_LT(AreaError(a, truth[0]), 0.10) << "ratio " << pair.ratio << " draw " << seed;
      EXPECT_LT(AreaError(b, truth[1]), 0.10) << "ratio " << pair.ratio << " draw " << seed;
    }
  }
}

// The baseline is the drifting one under the peak, not the peak's foot.
TEST(Integration, TheBaselineFollowsTheDrift) {
  const std::vector<Gaussian> truth = {{5, 4, HeightFor(100)}};
  const auto found = Integrate(Make(truth, 600, 7));
  ASSERT_EQ(found.peaks.size(), 1u);
  const auto& p = found.peaks[0];
  EXPECT_NEAR(p.baselineAtStart, 1000 + 30 * p.startMinutes, 40);
  EXPECT_NEAR(p.baselineAtEnd, 1000 + 30 * p.endMinutes, 40);
  EXPECT_NEAR(p.height, truth[0].height, 3 * kNoise);
  // The boundaries lie where the peak has fallen into the noise: about
  // three sigmas out at this S/N.
  EXPECT_NEAR((p.apexMinutes - p.startMinutes) * 60, 3.5 * 4, 1.5 * 4);
  EXPECT_NEAR((p.endMinutes - p.apexMinutes) * 60, 3.5 * 4, 1.5 * 4);
}

TEST(Integration, NoiseAloneHoldsNoPeaks) {
  for (unsigned seed = 1; seed <= 50; ++seed) {
    EXPECT_TRUE(Integrate(Make({}, 2000, seed)).peaks.empty()) << "draw " << seed;
  }
}

// The threshold: a peak of S/N 5 is found at threshold 3 and dropped at 8.
TEST(Integration, TheSignalToNoiseThresholdChoosesThePeaks) {
  const std::vector<Gaussian> truth = {{3, 4, HeightFor(5)}, {8, 4, HeightFor(50)}};
  const Chromatogram c = Make(truth, 720, 3);
  EXPECT_EQ(Integrate(c).peaks.size(), 2u);
  integration::IntegrationSettings strict;
  strict.signalToNoise = 8;
  const auto found = Integrate(c, strict);
  ASSERT_EQ(found.peaks.size(), 1u);
  EXPECT_NEAR(found.peaks[0].apexMinutes, 8, kScanMinutes);
}

// A spike one scan wide passes the threshold; the least width drops it.
TEST(Integration, TheMinimumWidthDropsNarrowPeaks) {
  Chromatogram c = Make({{8, 4, HeightFor(50)}}, 720, 5);
  c.intensities[120] += HeightFor(300);
  EXPECT_EQ(Integrate(c).peaks.size(), 2u);
  integration::IntegrationSettings wide;
  wide.minimumWidthSeconds = 5;
  const auto found = Integrate(c, wide);
  ASSERT_EQ(found.peaks.size(), 1u);
  EXPECT_NEAR(found.peaks[0].apexMinutes, 8, kScanMinutes);
}

// At a low threshold, unsmoothed noise is found as peaks and smoothed
// noise is not; a real peak's area, on the raw points, hardly depends on
// the smoothing.
TEST(Integration, TheSmoothingWidthIsForFindingOnly) {
  integration::IntegrationSettings none, narrow, wide;
  none.smoothingPoints = 3;
  wide.smoothingPoints = 15;
  none.signalToNoise = wide.signalToNoise = 1;
  const Chromatogram noise = Make({}, 2000, 13);
  EXPECT_GT(Integrate(noise, none).peaks.size(), 0u);
  EXPECT_EQ(Integrate(noise, wide).peaks.size(), 0u);

  const std::vector<Gaussian> truth = {{8, 4, HeightFor(100)}};
  const Chromatogram c = Make(truth, 960, 11);
  wide.signalToNoise = 3;
  const auto a = Integrate(c, narrow), b = Integrate(c, wide);
  ASSERT_EQ(a.peaks.size(), 1u);
  ASSERT_EQ(b.peaks.size(), 1u);
  EXPECT_LT(AreaError(a.peaks[0], truth[0]), 0.01);
  EXPECT_LT(AreaError(b.peaks[0], truth[0]), 0.01);
}

TEST(Integration, ANoiselessSignalOrAFlatOneHasNoNoiseAndNoPeaks) {
  EXPECT_TRUE(Integrate(Make({}, 100, 1, 0)).peaks.empty());
  EXPECT_TRUE(integration::IntegrateChromatogram(std::vector<double>{0, 1}, std::vector<double>{5, 6}, {}).peaks.empty());
}

TEST(Noise, IsTheStandardDeviationOfWhiteNoiseWhateverThePeaksAndDrift) {
  const Chromatogram c = Make(IsolatedPeaks(1, {20, 50, 100, 200}), 2400, 1);
  // Steep peak sides move a few differences far: the median moves little.
  EXPECT_NEAR(integration::EstimateNoise(c.intensities), kNoise, 0.1 * kNoise);
  EXPECT_NEAR(integration::EstimateNoise(Make({}, 2400, 1).intensities), kNoise, 0.05 * kNoise);
}

// Counts that are mostly zero have no median deviation; their mean
// deviation stands in, so the noise is not zero.
TEST(Noise, CountsThatAreMostlyZeroStillHaveNoise) {
  std::vector<double> counts(1000, 0.0);
  for (std::size_t i = 0; i < counts.size(); i += 7) counts[i] = 3;
  const double noise = integration::EstimateNoise(counts);
  EXPECT_GT(noise, 0.5);
  EXPECT_LT(noise, 2);
}

TEST(SavitzkyGolay, KeepsAParabolaAndTamesNoise) {
  std::vector<double> parabola;
  for (int i = 0; i < 40; ++i) parabola.push_back(3.0 * i * i - 7.0 * i + 2);
  const std::vector<double> same = integration::SmoothSavitzkyGolay(parabola, 9);
  for (std::size_t i = 0; i < parabola.size(); ++i) EXPECT_NEAR(same[i], parabola[i], 1e-6 * std::fabs(parabola[i]) + 1e-9);
  const Chromatogram noise = Make({}, 20000, 2);
  const std::vector<double> smoothed = integration::SmoothSavitzkyGolay(noise.intensities, 7);
  double squares = 0;
  for (std::size_t i = 0; i < smoothed.size(); ++i) squares += std::pow(smoothed[i] - (1000 + 30 * noise.minutes[i]), 2);
  EXPECT_NEAR(std::sqrt(squares / static_cast<double>(smoothed.size())) / kNoise, std::sqrt(1.0 / 3), 0.02);
  EXPECT_NEAR(integration::SmoothedNoiseShare(7), std::sqrt(1.0 / 3), 1e-12);
}

}  // namespace
