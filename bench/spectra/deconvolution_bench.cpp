// DECONVOLVE's work on an averaged spectrum as LOADMS gives it: a profile
// of 50,000 points from m/z 400 to 3000 holding six proteins from 4 to
// 80 kDa (each in 8 to 25 charge states, peaks 0.5 to 1 m/z wide, white
// noise of 1 % of the tallest state), centroided as LOADMS centroids it and
// deconvoluted as DECONVOLVE does, with the defaults. Each of the six masses
// must be found (within 1 Da up to 30 kDa, 0.005 % above). Limit: the two
// together at most 0.1 s at the median of the rounds; centroiding alone is
// shown beside it, the measure of this machine's speed in the same run.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "child_process.hpp"
#include "spectra/charge_deconvolution.hpp"
#include "spectra/profile_centroids.hpp"
#include "synthetic_spectra.hpp"

namespace {

using bench::Median;
using Clock = std::chrono::steady_clock;
constexpr int kRounds = 21;
constexpr double kLimitSeconds = 0.1;

struct Protein {
  double mass;
  int zLow, zHigh;
  double height;
  double fwhm;
};

const Protein kProteins[] = {
    {4012.7, 2, 9, 6e5, 0.5},    {12384.2, 8, 22, 1e6, 0.6},  {25077.9, 14, 35, 8e5, 0.7},
    {40211.4, 22, 46, 7e5, 0.8}, {60480.1, 30, 54, 5e5, 0.9}, {79934.6, 36, 60, 4e5, 1.0},
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main() {
  std::vector<spectra_test::ProfilePeak> peaks;
  for (const Protein& p : kProteins) {
    for (const auto& peak : spectra_test::ChargeEnvelope(p.mass, p.zLow, p.zHigh, p.height, p.fwhm)) {
      peaks.push_back(peak);
    }
  }
  const auto profile = spectra_test::Sample(spectra_test::EvenGrid(400, 3000, 50000), peaks, 1e4, 2e4, 7);
  std::vector<double> centroiding, whole;
  std::vector<host::spectra::NeutralMass> masses;
  std::size_t centroidCount = 0;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Clock::now();
    const auto centroids = host::spectra::CentroidProfile(profile.mz, profile.intensities);
    const auto centroided = Clock::now();
    std::vector<double> mz, abundance;
    for (const auto& c : centroids) {
      mz.push_back(c.mz);
      abundance.push_back(c.abundance);
    }
    masses = host::spectra::DeconvolveCharges(mz, abundance);
    const auto done = Clock::now();
    centroiding.push_back(Seconds(centroided - start));
    whole.push_back(Seconds(done - start));
    centroidCount = centroids.size();
  }
  int found = 0;
  for (const Protein& p : kProteins) {
    const double allowed = p.mass <= 30000 ? 1.0 : 5e-5 * p.mass;
    found +=
        std::any_of(masses.begin(), masses.end(), [&](const auto& m) { return std::fabs(m.mass - p.mass) <= allowed; });
  }
  const double median = Median(whole);
  const bool ok = median <= kLimitSeconds && found == 6;
  std::printf("deconvolution of a 50,000-point profile, 4-80 kDa: %zu centroids, %zu masses, %d of 6 found\n",
              centroidCount, masses.size(), found);
  std::printf("  centroiding alone            %8.3f ms (median of %d)\n", Median(centroiding) * 1e3, kRounds);
  std::printf("  centroiding + deconvolution  %8.3f ms, limit %.0f ms: %s\n", median * 1e3, kLimitSeconds * 1e3,
              ok ? "OK" : "OVER");
  return ok ? 0 : 1;
}
