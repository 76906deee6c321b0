// Spectra averaged into one, on spectra made here: the mean of profiles
// sampled on grids of their own is the mean of their lines, a stretch one
// spectrum left out counts as zero, the noise falls as the square root of
// the spectra averaged, a background is subtracted and clipped at 0, and
// centroids merge within the tolerance and no further.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "spectra/profile_centroids.hpp"
#include "spectra/spectrum_averaging.hpp"
#include "synthetic_spectra.hpp"

namespace {

namespace spectra = host::spectra;
using spectra_test::ProfilePeak;

spectra::SpectrumPoints Points(const spectra_test::Profile& p) { return {p.mz, p.intensities}; }

// The line through a profile's points at x (0 outside it).
double LineAt(const spectra_test::Profile& p, double x) {
  if (x < p.mz.front() || x > p.mz.back()) return 0;
  const auto above = std::upper_bound(p.mz.begin(), p.mz.end(), x);
  if (above == p.mz.end()) return p.intensities.back();
  const std::size_t i = static_cast<std::size_t>(above - p.mz.begin()) - 1;
  const double share = (x - p.mz[i]) / (p.mz[i + 1] - p.mz[i]);
  return p.intensities[i] + share * (p.intensities[i + 1] - p.intensities[i]);
}

// Two profiles of one peak, each on its own grid (the second shifted by a
// third of a step, as scans that sample different m/z): the average at
// every grid point is the mean of their lines there, and its centroid lies
// where the peak does.
TEST(ProfileAverage, IsTheMeanOfTheSpectrasLinesOnTheirCommonGrid) {
  const std::vector<ProfilePeak> peak = {{500.25, 1e5, 500.25 / 60000}};
  std::vector<double> grid = spectra_test::ConstantResolutionGrid(499, 501.5, 60000, 8);
  const spectra_test::Profile a = spectra_test::Sample(grid, peak);
  const double step = grid[1] - grid[0];
  for (double& x : grid) x += step / 3;
  const spectra_test::Profile b = spectra_test::Sample(grid, {{500.25, 5e4, 500.25 / 60000}});
  const std::vector<spectra::SpectrumPoints> both = {Points(a), Points(b)};
  const spectra::AveragedSpectrum mean = spectra::AverageProfiles(both, {});
  ASSERT_FALSE(mean.mz.empty());
  // The common grid is as fine as the spectra's (no step longer than
  // theirs there) and no finer than twice that (none shorter than half).
  for (std::size_t i = 1; i < mean.mz.size(); ++i) {
    const double local = mean.mz[i] / 60000 / 8;  // the grids' step at that m/z
    ASSERT_LE(mean.mz[i] - mean.mz[i - 1], 1.01 * local) << mean.mz[i];
    ASSERT_GE(mean.mz[i] - mean.mz[i - 1], 0.49 * local) << mean.mz[i];
  }
  for (std::size_t i = 0; i < mean.mz.size(); ++i) {
    const double expected = (LineAt(a, mean.mz[i]) + LineAt(b, mean.mz[i])) / 2;
    ASSERT_NEAR(mean.intensities[i], expected, 1e-9 * 1e5) << mean.mz[i];
  }
  const std::vector<spectra::Centroid> centroids = spectra::CentroidProfile(mean.mz, mean.intensities);
  ASSERT_EQ(centroids.size(), 1u);
  EXPECT_NEAR((centroids[0].mz - 500.25) / 500.25 * 1e6, 0, 1.0);
  EXPECT_NEAR(centroids[0].abundance, 7.5e4, 0.02 * 7.5e4);
}

// A profile whose zeros were left out (two stretches of signal, nothing
// between): between the stretches it counts as 0, not as a line across.
TEST(ProfileAverage, AStretchASpectrumLeftOutCountsAsZero) {
  const spectra_test::Profile cut = {{100.00, 100.01, 100.02, 100.03, 150.00, 150.01, 150.02},
                                     {100, 400, 300, 200, 300, 600, 100}};
  const spectra_test::Profile whole = spectra_test::Sample(spectra_test::EvenGrid(99.5, 150.5, 5101), {});
  const std::vector<spectra::SpectrumPoints> both = {Points(cut), Points(whole)};
  const spectra::AveragedSpectrum mean = spectra::AverageProfiles(both, {});
  for (std::size_t i = 0; i < mean.mz.size(); ++i) {
    if (mean.mz[i] > 100.04 && mean.mz[i] < 149.99) {
      ASSERT_EQ(mean.intensities[i], 0) << mean.mz[i];
    }
  }
  const auto at = std::find(mean.mz.begin(), mean.mz.end(), 150.01);
  ASSERT_NE(at, mean.mz.end());
  EXPECT_EQ(mean.intensities[static_cast<std::size_t>(at - mean.mz.begin())], 300);
  // With a gap factor above the step's ratio, the same step is a line.
  spectra::AveragingSettings loose;
  loose.gapFactor = 1e6;
  const spectra::AveragedSpectrum lined = spectra::AverageProfiles(both, {}, loose);
  const auto middle = std::lower_bound(lined.mz.begin(), lined.mz.end(), 125.0);
  EXPECT_GT(lined.intensities[static_cast<std::size_t>(middle - lined.mz.begin())], 100);
}

// The standard deviation of the average's noise where there is no peak.
double NoiseOf(const spectra::AveragedSpectrum& s) {
  std::vector<double> values;
  for (std::size_t i = 0; i < s.mz.size(); ++i) {
    if (s.mz[i] < 520) values.push_back(s.intensities[i]);
  }
  const double mean = std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
  double squares = 0;
  for (const double v : values) squares += (v - mean) * (v - mean);
  return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

// Sixteen noisy scans of one peak on a baseline: the average's noise is a
// quarter of one scan's (1/sqrt(16)), its peak as high.
TEST(ProfileAverage, TheNoiseFallsAsTheSquareRootOfTheSpectraAveraged) {
  const std::vector<double> grid = spectra_test::EvenGrid(500, 560, 6000);
  const std::vector<ProfilePeak> peak = {{540, 2e4, 0.05}};
  std::vector<spectra_test::Profile> scans;
  for (std::uint32_t seed = 1; seed <= 16; ++seed) scans.push_back(spectra_test::Sample(grid, peak, 100, 1000, seed));
  std::vector<spectra::SpectrumPoints> points;
  for (const auto& s : scans) points.push_back(Points(s));
  const spectra::AveragedSpectrum one = spectra::AverageProfiles(std::span(points).first(1), {});
  const spectra::AveragedSpectrum sixteen = spectra::AverageProfiles(points, {});
  EXPECT_NEAR(NoiseOf(one), 100, 10);
  EXPECT_NEAR(NoiseOf(sixteen), 25, 4);
  // At the grid point nearest the apex, the mean of the scans there.
  const std::size_t top = static_cast<std::size_t>(std::lower_bound(grid.begin(), grid.end(), 540.0) - grid.begin());
  double expected = 0;
  for (const auto& s : scans) expected += s.intensities[top] / 16;
  EXPECT_NEAR(sixteen.intensities[top], expected, 1e-9);
  EXPECT_NEAR(expected, 1000 + 2e4 * std::exp(-0.5 * std::pow((grid[top] - 540) / (0.05 / 2.3548), 2)), 4 * 25);
}

// The background's mean is taken off the signal's mean on one grid, and
// what would fall below 0 is 0: a baseline and a background ion vanish, the
// compound's peak stays.
TEST(ProfileAverage, TheBackgroundIsSubtractedAndClippedAtZero) {
  const std::vector<double> grid = spectra_test::EvenGrid(400, 460, 6001);
  const spectra_test::Profile signal = spectra_test::Sample(grid, {{420, 3e4, 0.05}, {445.12, 1e4, 0.05}}, 0, 500);
  const spectra_test::Profile background = spectra_test::Sample(grid, {{445.12, 1.2e4, 0.05}}, 0, 600);
  const std::vector<spectra::SpectrumPoints> s = {Points(signal)}, b = {Points(background)};
  const spectra::AveragedSpectrum less = spectra::AverageProfiles(s, b);
  ASSERT_EQ(less.mz.size(), grid.size());
  for (std::size_t i = 0; i < less.mz.size(); ++i) {
    const double expected = std::max(0.0, signal.intensities[i] - background.intensities[i]);
    ASSERT_NEAR(less.intensities[i], expected, 1e-6) << less.mz[i];
  }
  const std::vector<spectra::Centroid> left = spectra::CentroidProfile(less.mz, less.intensities);
  ASSERT_EQ(left.size(), 1u);
  EXPECT_NEAR(left[0].mz, 420, 0.001);
}

// Centroids: the same ion in three scans, 2 ppm apart, is one peak at
// their intensity-weighted m/z with the mean abundance; an ion 30 ppm away
// is another; the background's ion is taken off where it matches.
TEST(CentroidAverage, MergesWithinTheToleranceAndNoFurther) {
  const std::vector<double> mz1 = {300.0, 445.1200, 600.0}, in1 = {900, 1000, 50};
  const std::vector<double> mz2 = {445.1209, 445.1334}, in2 = {3000, 200};
  const std::vector<double> mz3 = {445.1191, 600.0}, in3 = {2000, 50};
  const std::vector<spectra::SpectrumPoints> scans = {{mz1, in1}, {mz2, in2}, {mz3, in3}};
  const spectra::AveragedSpectrum merged = spectra::AverageCentroids(scans, {});
  ASSERT_EQ(merged.mz.size(), 4u);
  EXPECT_EQ(merged.mz[0], 300.0);
  EXPECT_NEAR(merged.intensities[0], 300, 1e-9);
  EXPECT_NEAR(merged.mz[1], (445.12 * 1000 + 445.1209 * 3000 + 445.1191 * 2000) / 6000, 1e-9);
  EXPECT_NEAR(merged.intensities[1], 2000, 1e-9);
  EXPECT_NEAR(merged.mz[2], 445.1334, 1e-9);
  EXPECT_NEAR(merged.intensities[2], 200.0 / 3, 1e-9);
  EXPECT_NEAR(merged.intensities[3], 100.0 / 3, 1e-9);

  const std::vector<double> bgMz = {600.00001, 445.1334}, bgIn = {40, 500};
  const std::vector<spectra::SpectrumPoints> background = {{bgMz, bgIn}};
  const spectra::AveragedSpectrum less = spectra::AverageCentroids(scans, background);
  // 445.1334 falls below 0 and goes; 600 keeps 100/3 - 40 < 0: goes too.
  ASSERT_EQ(less.mz.size(), 2u);
  EXPECT_EQ(less.mz[0], 300.0);
  EXPECT_NEAR(less.mz[1], merged.mz[1], 1e-12);

  spectra::AveragingSettings wide;
  wide.tolerancePpm = 50;
  EXPECT_EQ(spectra::AverageCentroids(scans, {}, wide).mz.size(), 3u);
}

}  // namespace
