// Centroiding on profile spectra made here, the true peaks known: where
// the centroids lie (ppm), how many there are, and what the noise threshold
// keeps out. Accuracy in noise is a matter of statistics, so it is checked
// over many noise draws and several noise levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "spectra/profile_centroids.hpp"
#include "synthetic_spectra.hpp"

namespace {

namespace spectra = host::spectra;
using spectra_test::ProfilePeak;

constexpr double kResolution = 60000;
constexpr double kPointsPerWidth = 8;

// 40 peaks between m/z 500 and 700, at least 6 widths apart, their heights
// spread evenly on a log scale over 20:1 from `lowest` up.
std::vector<ProfilePeak> FortyPeaks(std::uint32_t seed, double lowest) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> place(505, 695), spread(0, std::log(20.0));
  std::vector<ProfilePeak> peaks;
  while (peaks.size() < 40) {
    const double mz = place(random);
    const double fwhm = mz / kResolution;
    const bool clear =
        std::all_of(peaks.begin(), peaks.end(), [&](const ProfilePeak& p) { return std::fabs(p.mz - mz) > 6 * fwhm; });
    if (clear) peaks.push_back({mz, lowest * std::exp(spread(random)), fwhm});
  }
  std::sort(peaks.begin(), peaks.end(), [](const ProfilePeak& a, const ProfilePeak& b) { return a.mz < b.mz; });
  return peaks;
}

struct Errors {
  std::vector<double> ppm;  // of each true peak, to its nearest centroid
  std::size_t centroids = 0;
  std::size_t missed = 0;  // true peaks with no centroid within a width
  double Median() {
    std::sort(ppm.begin(), ppm.end());
    return ppm.empty() ? 0 : ppm[ppm.size() / 2];
  }
  double Largest() const { return ppm.empty() ? 0 : *std::max_element(ppm.begin(), ppm.end()); }
};

void Compare(const std::vector<ProfilePeak>& truth, const std::vector<spectra::Centroid>& found, Errors& errors) {
  errors.centroids += found.size();
  for (const ProfilePeak& p : truth) {
    auto near = std::lower_bound(found.begin(), found.end(), p.mz,
                                 [](const spectra::Centroid& c, double mz) { return c.mz < mz; });
    double best = 1e300;
    if (near != found.end()) best = std::fabs(near->mz - p.mz);
    if (near != found.begin()) best = std::min(best, std::fabs(std::prev(near)->mz - p.mz));
    if (best > p.fwhm) {
      ++errors.missed;
      continue;
    }
    errors.ppm.push_back(best / p.mz * 1e6);
  }
}

// Noise levels as the lowest peak's height in noise standard deviations,
// and the errors allowed there: well within the goal of 1 ppm (median) and
// 5 ppm (largest), and tight enough that a centroid at the highest point
// (up to 1 ppm off, 0.5 in the median) fails them.
struct Level {
  double lowestInSigmas;
  double medianPpm;
  double largestPpm;
};

TEST(Centroids, ExactMzAtResolution60000With8PointsPerWidth) {
  const std::vector<double> grid = spectra_test::ConstantResolutionGrid(500, 700, kResolution, kPointsPerWidth);
  const double sigma = 100;
  for (const Level level : {Level{1000, 0.01, 0.05}, Level{100, 0.03, 0.5}, Level{30, 0.1, 1.5}}) {
    Errors errors;
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      const auto truth = FortyPeaks(seed, level.lowestInSigmas * sigma);
      const auto profile = spectra_test::Sample(grid, truth, sigma, 5 * sigma, seed);
      const auto found = spectra::CentroidProfile(profile.mz, profile.intensities);
      EXPECT_LE(found.size(), 80u) << "seed " << seed << ", lowest peak " << level.lowestInSigmas << " sigma";
      Compare(truth, found, errors);
    }
    EXPECT_EQ(errors.missed, 0u) << level.lowestInSigmas;
    EXPECT_LE(errors.Median(), level.medianPpm) << level.lowestInSigmas;
    EXPECT_LE(errors.Largest(), level.largestPpm) << level.lowestInSigmas;
  }
}

// Without noise the Gaussian fit is exact to rounding, where the parabola
// through the top three points errs by up to 0.009 ppm here and a centroid
// at the highest point by up to half a step, 1 ppm.
TEST(Centroids, ExactWithoutNoise) {
  const std::vector<double> grid = spectra_test::ConstantResolutionGrid(500, 700, kResolution, kPointsPerWidth);
  Errors errors;
  for (std::uint32_t seed = 1; seed <= 4; ++seed) {
    const auto truth = FortyPeaks(seed, 1e4);
    const auto profile = spectra_test::Sample(grid, truth);
    const auto found = spectra::CentroidProfile(profile.mz, profile.intensities);
    EXPECT_EQ(found.size(), 40u);
    Compare(truth, found, errors);
    for (const ProfilePeak& p : truth) {
      const auto c = std::min_element(found.begin(), found.end(), [&](const auto& a, const auto& b) {
        return std::fabs(a.mz - p.mz) < std::fabs(b.mz - p.mz);
      });
      EXPECT_NEAR(c->abundance / p.height, 1, 1e-6);
    }
  }
  EXPECT_LE(errors.Largest(), 0.001);
}

// The threshold does the work: without it the noise's maxima are peaks.
TEST(Centroids, TheNoiseThresholdKeepsNoiseMaximaOut) {
  const std::vector<double> grid = spectra_test::ConstantResolutionGrid(500, 700, kResolution, kPointsPerWidth);
  const auto truth = FortyPeaks(7, 30 * 100);
  const auto profile = spectra_test::Sample(grid, truth, 100, 500, 7);
  spectra::CentroidSettings none;
  none.signalToNoise = 0;
  EXPECT_GT(spectra::CentroidProfile(profile.mz, profile.intensities, none).size(), 10000u);
  EXPECT_LE(spectra::CentroidProfile(profile.mz, profile.intensities).size(), 80u);
  // Noise alone, 160,000 points of it: hardly a peak.
  const auto noise = spectra_test::Sample(grid, {}, 100, 500, 8);
  EXPECT_LE(spectra::CentroidProfile(noise.mz, noise.intensities).size(), 2u);
  // A peak below the threshold is left out, one above it kept: S/N = 2H/h
  // with h = 6 sigma, so S/N 3 is a prominence of 9 sigma.
  spectra::CentroidSettings strict;
  strict.signalToNoise = 10;
  const auto tall = spectra_test::Sample(grid, {{600, 20 * 100, 0.01}, {650, 45 * 100, 0.0108}}, 100, 500, 9);
  const auto kept = spectra::CentroidProfile(tall.mz, tall.intensities, strict);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NEAR(kept[0].mz, 650, 0.001);
}

// A profile whose points between peaks are zero (no noise to estimate)
// keeps every peak.
TEST(Centroids, AZeroFilledProfileKeepsEveryPeak) {
  std::vector<double> mz, y;
  for (int peak = 0; peak < 5; ++peak) {
    const double centre = 400 + 10 * peak + 0.00123;
    for (int i = -6; i <= 6; ++i) {
      mz.push_back(centre + i * 0.0015);
      y.push_back(std::max(0.0, 1000 * (peak + 1) * std::exp(-0.5 * std::pow(i * 0.0015 / 0.0028, 2)) - 20));
    }
    mz.push_back(centre + 1);
    y.push_back(0);
  }
  const auto found = spectra::CentroidProfile(mz, y);
  ASSERT_EQ(found.size(), 5u);
  for (int peak = 0; peak < 5; ++peak) EXPECT_NEAR(found[peak].mz, 400 + 10 * peak + 0.00123, 2e-4);
}

TEST(Centroids, OnePeakPerLocalMaximumAtItsFit) {
  std::vector<double> mz, y;
  for (double m = 444.9; m <= 445.4; m += 0.01) {
    mz.push_back(m);
    y.push_back(1000 * std::exp(-0.5 * std::pow((m - 445.1234) / 0.02, 2)));
  }
  // A flat top of two points, and a maximum at the last point (no right neighbour).
  for (const double m : {445.5, 445.51, 445.52, 445.53, 445.54}) mz.push_back(m);
  for (const double v : {0.0, 50.0, 50.0, 0.0, 80.0}) y.push_back(v);
  const auto peaks = spectra::CentroidProfile(mz, y);
  ASSERT_EQ(peaks.size(), 2u);
  EXPECT_NEAR(peaks[0].mz, 445.1234, 1e-6);
  EXPECT_NEAR(peaks[0].abundance, 1000, 1e-3);
  EXPECT_NEAR(peaks[1].mz, 445.515, 1e-9);
  EXPECT_EQ(peaks[1].abundance, 50);
  EXPECT_TRUE(spectra::CentroidProfile({}, {}).empty());
}

}  // namespace
