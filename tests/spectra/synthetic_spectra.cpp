/*
 * Builds spectra in steps: a grid gives the m/z points, an envelope gives the peaks, and sampling
 * adds each peak's Gaussian to the baseline before the noise goes on. Nothing is kept between
 * calls and the generator is seeded anew in each, so equal arguments repeat a spectrum.
 */
#include "synthetic_spectra.hpp"

#include <algorithm>
#include <cmath>
#include <random>

namespace spectra_test {

std::vector<double> ConstantResolutionGrid(double low, double high, double resolution, double pointsPerWidth) {
  std::vector<double> grid;
  // At resolution 1000 with 10 points per width the factor is 1.0001, a step of 0.1 at m/z 1000.
  // `low` must be above 0 for the product to grow.
  const double factor = 1 + 1 / (resolution * pointsPerWidth);
  for (double m = low; m <= high; m *= factor) grid.push_back(m);
  return grid;
}

std::vector<double> EvenGrid(double low, double high, std::size_t count) {
  std::vector<double> grid(count);
  for (std::size_t i = 0; i < count; ++i)
    grid[i] = low + (high - low) * static_cast<double>(i) / static_cast<double>(count - 1);
  return grid;
}

Profile Sample(const std::vector<double>& grid, const std::vector<ProfilePeak>& peaks, double noise, double baseline,
               std::uint32_t seed) {
  Profile p;
  p.mz = grid;
  p.intensities.assign(grid.size(), baseline);
  for (const ProfilePeak& peak : peaks) {
    const double sigma = peak.fwhm / (2 * std::sqrt(2 * std::log(2.0)));
    // The binary searches need an ascending grid. Beyond 8 sigma a Gaussian is under 1e-13 of its
    // height.
    auto from = std::lower_bound(grid.begin(), grid.end(), peak.mz - 8 * sigma);
    auto to = std::upper_bound(grid.begin(), grid.end(), peak.mz + 8 * sigma);
    for (auto it = from; it != to; ++it) {
      const double z = (*it - peak.mz) / sigma;
      p.intensities[static_cast<std::size_t>(it - grid.begin())] += peak.height * std::exp(-0.5 * z * z);
    }
  }
  if (noise > 0) {
    std::mt19937 random(seed);
    std::normal_distribution<double> white(0, noise);
    for (double& v : p.intensities) v = std::max(0.0, v + white(random));
  }
  return p;
}

std::vector<ProfilePeak> ChargeEnvelope(double mass, int zLow, int zHigh, double height, double fwhm, double endShare) {
  std::vector<ProfilePeak> peaks;
  const double middle = (zLow + zHigh) / 2.0;
  // For charges 10..14 half is 2, so z = 11 has u = -0.5. The floor of 0.5 avoids 0 / 0 for a
  // single charge.
  const double half = std::max(0.5, (zHigh - zLow) / 2.0);
  // exp(-k u^2) with u = 1 at the ends gives endShare there.
  const double k = -std::log(endShare);
  for (int z = zLow; z <= zHigh; ++z) {
    const double u = (z - middle) / half;
    peaks.push_back({(mass + z * kProton) / z, height * std::exp(-k * u * u), fwhm});
  }
  return peaks;
}

}  // namespace spectra_test
