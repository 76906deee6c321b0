// The figures of every peak against their truth, computed here on the
// peaks' own formulas (synthetic_peaks.hpp), on noise-free Gaussian and
// exponentially modified Gaussian peaks; and the S/N against the noise.
#include <gtest/gtest.h>

#include <cmath>

#include "integration/chromatogram_integration.hpp"
#include "synthetic_peaks.hpp"

namespace {

namespace integration = host::integration;
using synthetic::Peak;

// A Gaussian and two tailing peaks, apart, 3 s wide (their Gaussian's
// sigma), sampled every 0.5 s on a flat baseline.
const std::vector<Peak> kPeaks = {{120, 3, 0, 20000}, {240, 3, 3, 20000}, {360, 3, 6, 20000}};

integration::Integration Integrated(double noise, unsigned seed) {
  const synthetic::Trace trace =
      synthetic::Sample(0.5, 480, kPeaks, synthetic::Flat(500), synthetic::White(noise), seed);
  return integration::IntegrateChromatogram(trace.minutes, trace.intensities, {});
}

TEST(PeakFigures, EachFigureIsItsPeaksTruth) {
  const auto found = Integrated(0, 1);
  ASSERT_EQ(found.peaks.size(), kPeaks.size());
  for (std::size_t i = 0; i < kPeaks.size(); ++i) {
    const Peak& truth = kPeaks[i];
    const auto& p = found.peaks[i];
    const double width = truth.WidthSeconds(0.5) / 60, apex = truth.ApexSeconds() / 60;
    EXPECT_EQ(p.type[0], 'B') << i;
    EXPECT_NEAR(p.apexMinutes, apex, 0.05 / 60) << i;
    EXPECT_NEAR(p.top, 500 + truth.height, 0.005 * truth.height) << i;
    EXPECT_NEAR(p.shape.widthMinutes / width, 1, 0.02) << i;
    EXPECT_NEAR(p.shape.tailing / truth.Tailing(), 1, 0.05) << i;
    EXPECT_NEAR(p.shape.asymmetry / truth.Asymmetry(), 1, 0.05) << i;
    EXPECT_NEAR(integration::PlateCount(p.apexMinutes, p.shape.widthMinutes) / (5.54 * std::pow(apex / width, 2)), 1,
                0.04)
        << i;
    EXPECT_LT(p.startMinutes, (truth.ApexSeconds() - 3 * truth.sigma) / 60) << i;
    EXPECT_GT(p.endMinutes, (truth.ApexSeconds() + 3 * truth.sigma + 3 * truth.tau) / 60) << i;
    if (i == 0) continue;
    const Peak& before = kPeaks[i - 1];
    const double resolution =
        1.18 * (truth.ApexSeconds() - before.ApexSeconds()) / (truth.WidthSeconds(0.5) + before.WidthSeconds(0.5));
    const auto& q = found.peaks[i - 1];
    EXPECT_NEAR(
        integration::Resolution(q.apexMinutes, q.shape.widthMinutes, p.apexMinutes, p.shape.widthMinutes) / resolution,
        1, 0.04)
        << i;
  }
  // The truth's own figures, as the texts define them: a Gaussian's
  // tailing and asymmetry are 1; these tails raise both.
  EXPECT_NEAR(kPeaks[0].Tailing(), 1, 1e-6);
  EXPECT_GT(kPeaks[2].Tailing(), kPeaks[1].Tailing());
  EXPECT_GT(kPeaks[1].Asymmetry(), 1.2);
}

// S/N = 2H/h, h the peak-to-peak noise taken as six standard deviations of
// the baseline's noise: H / 3 sigma, on average over the draws.
TEST(PeakFigures, TheSignalToNoiseIsTwiceTheHeightOverThePeakToPeakNoise) {
  const double noise = 50;
  std::vector<double> sums(kPeaks.size(), 0);
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const auto found = Integrated(noise, seed);
    ASSERT_EQ(found.peaks.size(), kPeaks.size()) << "draw " << seed;
    for (std::size_t i = 0; i < kPeaks.size(); ++i) sums[i] += found.peaks[i].signalToNoise;
  }
  for (std::size_t i = 0; i < kPeaks.size(); ++i) {
    EXPECT_NEAR(sums[i] / 20 / (kPeaks[i].height / (3 * noise)), 1, 0.1) << i;
  }
}

// A figure that cannot be measured on the peak's own signal (its level
// lies beyond a drop) is 0: here the 5 % and 10 % heights of a pair parted
// at a valley at half height.
TEST(PeakFigures, AFigureBeyondADropIsZero) {
  const std::vector<Peak> pair = {{120, 3, 0, 20000}, {120 + 3.33 * 3, 3, 0, 20000}};
  const synthetic::Trace trace = synthetic::Sample(0.5, 240, pair, synthetic::Flat(500), synthetic::White(0), 1);
  const auto found = integration::IntegrateChromatogram(trace.minutes, trace.intensities, {});
  ASSERT_EQ(found.peaks.size(), 2u);
  for (const auto& p : found.peaks) {
    EXPECT_GT(p.shape.widthMinutes, 0);
    EXPECT_EQ(p.shape.tailing, 0);
    EXPECT_EQ(p.shape.asymmetry, 0);
  }
  EXPECT_EQ(found.peaks[0].type, "BV");
  EXPECT_EQ(found.peaks[1].type, "VB");
  EXPECT_EQ(integration::Resolution(1, 0, 2, 0.1), 0);
  EXPECT_EQ(integration::PlateCount(1, 0), 0);
}

}  // namespace
