#pragma once
// Profile spectra made for the tests and the benchmark, the truth known:
// Gaussian peaks on a grid of m/z, on a baseline with white noise, and the
// charge-state envelopes of proteins (m/z = (M + z 1.007276) / z).
#include <cstdint>
#include <vector>

namespace spectra_test {

inline constexpr double kProton = 1.007276;

struct ProfilePeak {
  double mz;
  double height;
  double fwhm;  // full width at half height, in m/z
};

struct Profile {
  std::vector<double> mz;
  std::vector<double> intensities;
};

// m/z from `low` to `high` with `pointsPerWidth` points per width at half
// height of a peak at resolving power `resolution` (m / FWHM), so the step
// grows with m/z as an Orbitrap's does.
std::vector<double> ConstantResolutionGrid(double low, double high, double resolution, double pointsPerWidth);
// `count` m/z evenly from `low` to `high`.
std::vector<double> EvenGrid(double low, double high, std::size_t count);

// The peaks sampled on `grid`, on `baseline`, with white noise of standard
// deviation `noise` drawn from `seed`; intensities below 0 are clipped to 0,
// as an instrument gives none.
Profile Sample(const std::vector<double>& grid, const std::vector<ProfilePeak>& peaks, double noise = 0,
               double baseline = 0, std::uint32_t seed = 1);

// The charge states zLow..zHigh of a molecule of (average) mass `mass`, each
// a peak `fwhm` wide (its isotopes unresolved); their heights follow a
// smooth envelope over the charges whose top is `height` and whose two end
// states stand at `endShare` of it.
std::vector<ProfilePeak> ChargeEnvelope(double mass, int zLow, int zHigh, double height, double fwhm,
                                        double endShare = 0.3);

}  // namespace spectra_test
