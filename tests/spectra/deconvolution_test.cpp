// Charge-state deconvolution on spectra made here, the masses known:
// proteins of 5 to 60 kDa in envelopes of 8 to 25 charge states, their
// isotopes unresolved (peaks 0.5 to 1 m/z wide), with noise, centroided as
// LOADMS centroids a profile and then deconvoluted. Over many draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "spectra/charge_deconvolution.hpp"
#include "spectra/profile_centroids.hpp"
#include "synthetic_spectra.hpp"

namespace {

namespace spectra = host::spectra;
using spectra_test::kProton;
using spectra_test::ProfilePeak;

constexpr double kLowMz = 400, kHighMz = 3000;

struct Species {
  double mass;
  int zLow, zHigh;
  double height;
};

// A species of up to `states` charge states (as many as fit within the
// spectrum), centred about m/z 1100 where they fit.
Species Place(double mass, int states, double height) {
  const int lowest = static_cast<int>(std::ceil(mass / (kHighMz - 50 - kProton)));
  const int highest = static_cast<int>(std::floor(mass / (kLowMz + 50 - kProton)));
  states = std::min(states, highest - lowest + 1);
  int zLow = static_cast<int>(std::lround(mass / 1100 - states / 2.0));
  zLow = std::clamp(zLow, lowest, highest - states + 1);
  return {mass, zLow, zLow + states - 1, height};
}

// The species' profile on 50,000 points with noise of `noise` of the
// tallest height, centroided and deconvoluted.
std::vector<spectra::NeutralMass> Deconvolve(const std::vector<Species>& species, double fwhm, double noise,
                                             std::uint32_t seed) {
  std::vector<ProfilePeak> peaks;
  double tallest = 0;
  for (const Species& s : species) {
    for (const ProfilePeak& p : spectra_test::ChargeEnvelope(s.mass, s.zLow, s.zHigh, s.height, fwhm)) {
      peaks.push_back(p);
    }
    tallest = std::max(tallest, s.height);
  }
  const auto profile = spectra_test::Sample(spectra_test::EvenGrid(kLowMz, kHighMz, 50000), peaks, noise * tallest,
                                            0.02 * tallest, seed);
  const auto centroids = spectra::CentroidProfile(profile.mz, profile.intensities);
  std::vector<double> mz, abundance;
  for (const auto& c : centroids) {
    mz.push_back(c.mz);
    abundance.push_back(c.abundance);
  }
  return spectra::DeconvolveCharges(mz, abundance);
}

// The mass found nearest `mass`, or null.
const spectra::NeutralMass* Nearest(const std::vector<spectra::NeutralMass>& found, double mass) {
  const spectra::NeutralMass* best = nullptr;
  for (const auto& m : found) {
    if (best == nullptr || std::fabs(m.mass - mass) < std::fabs(best->mass - mass)) best = &m;
  }
  return best;
}

// Within 1 Da up to 30 kDa, within 0.005 % above.
double Allowed(double mass) { return mass <= 30000 ? 1.0 : mass * 5e-5; }

void ExpectFound(const std::vector<spectra::NeutralMass>& found, const Species& s, const std::string& where) {
  const spectra::NeutralMass* m = Nearest(found, s.mass);
  ASSERT_NE(m, nullptr) << where;
  EXPECT_NEAR(m->mass, s.mass, Allowed(s.mass)) << where;
  EXPECT_NEAR(m->chargeLow, s.zLow, 1) << where;
  EXPECT_NEAR(m->chargeHigh, s.zHigh, 1) << where;
}

// No mass but the true ones above 10 % of the largest.
void ExpectNoFalseMass(const std::vector<spectra::NeutralMass>& found, const std::vector<Species>& species,
                       const std::string& where) {
  double largest = 0;
  for (const auto& m : found) largest = std::max(largest, m.abundance);
  for (const auto& m : found) {
    if (m.abundance < 0.1 * largest) continue;
    const bool isTrue = std::any_of(species.begin(), species.end(),
                                    [&](const Species& s) { return std::fabs(m.mass - s.mass) <= Allowed(s.mass); });
    EXPECT_TRUE(isTrue) << where << ": a false mass " << m.mass << " at " << m.abundance / largest * 100 << " %";
  }
}

TEST(Deconvolution, MassesAndChargeRangesFrom5To60kDa) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> mass(5000, 60000), width(0.5, 1.0), noise(0.002, 0.02);
  std::uniform_int_distribution<int> states(8, 25);
  for (std::uint32_t draw = 0; draw < 60; ++draw) {
    const Species s = Place(mass(random), states(random), 1e6);
    const double fwhm = width(random), n = noise(random);
    const std::string where = "draw " + std::to_string(draw) + ": " + std::to_string(s.mass) + " Da, z " +
                              std::to_string(s.zLow) + ".." + std::to_string(s.zHigh) + ", FWHM " +
                              std::to_string(fwhm) + ", noise " + std::to_string(n);
    const auto found = Deconvolve({s}, fwhm, n, draw + 1);
    ExpectFound(found, s, where);
    ExpectNoFalseMass(found, {s}, where);
  }
}

// The harmonics M/2 and 2M are not reported, and a minor species at 20 %
// of a major one, 400 Da heavier, is found beside it.
TEST(Deconvolution, AMinorSpecies400DaAwayAndNoHarmonics) {
  std::mt19937 random(5);
  std::uniform_real_distribution<double> mass(8000, 55000), width(0.5, 1.0);
  std::uniform_int_distribution<int> states(10, 22);
  for (std::uint32_t draw = 0; draw < 40; ++draw) {
    const int n = states(random);
    const Species major = Place(mass(random), n, 1e6);
    const Species minor = Place(major.mass + 400, n, 2e5);
    const std::string where = "draw " + std::to_string(draw) + ": " + std::to_string(major.mass) + " Da";
    const auto found = Deconvolve({major, minor}, width(random), 0.005, draw + 100);
    ExpectFound(found, major, where);
    ExpectFound(found, minor, where);
    ExpectNoFalseMass(found, {major, minor}, where);
    for (const double harmonic : {major.mass / 2, major.mass * 2, major.mass / 3}) {
      const auto* m = Nearest(found, harmonic);
      EXPECT_FALSE(m != nullptr && std::fabs(m->mass - harmonic) < 0.001 * harmonic) << where << ": " << harmonic;
    }
  }
}

// Singly charged ions (small molecules): M = m/z - 1.007276, charges 1..1;
// resolved isotopes 1.003355 apart are one mass, at the lightest; 0.5
// apart, a doubly charged ion.
TEST(Deconvolution, SinglyChargedIonsAndResolvedIsotopes) {
  const std::vector<double> mz = {195.0877, 196.0911, 445.1200, 446.1234, 447.1260, 609.2807, 609.7824, 610.2841};
  const std::vector<double> abundance = {1e5, 1.2e4, 9e5, 2.2e5, 4e4, 3e5, 1.7e5, 6e4};
  const auto found = spectra::DeconvolveCharges(mz, abundance);
  ASSERT_EQ(found.size(), 3u);
  EXPECT_NEAR(found[0].mass, 195.0877 - kProton, 1e-9);
  EXPECT_EQ(found[0].chargeLow, 1);
  EXPECT_EQ(found[0].chargeHigh, 1);
  EXPECT_NEAR(found[0].abundance, 1.12e5, 1e-6);
  EXPECT_NEAR(found[1].mass, 445.12 - kProton, 1e-9);
  EXPECT_NEAR(found[1].abundance, 1.16e6, 1e-3);
  EXPECT_NEAR(found[2].mass, 2 * (609.2807 - kProton), 1e-9);
  EXPECT_EQ(found[2].chargeLow, 2);
  EXPECT_EQ(found[2].chargeHigh, 2);
  EXPECT_NEAR(found[2].abundance, 5.3e5, 1e-3);
  // Below the floor of 5 % of the largest: not reported.
  const auto small = spectra::DeconvolveCharges(std::vector<double>{300, 500}, std::vector<double>{100, 4});
  ASSERT_EQ(small.size(), 1u);
  EXPECT_NEAR(small[0].mass, 300 - kProton, 1e-9);
  EXPECT_TRUE(spectra::DeconvolveCharges({}, {}).empty());
}

// The mass range and the highest charge bound what is reported.
TEST(Deconvolution, TheArgumentsBoundTheMasses) {
  const Species s = Place(20000, 12, 1e6);
  std::vector<double> mz, abundance;
  for (const auto& p : spectra_test::ChargeEnvelope(s.mass, s.zLow, s.zHigh, 1e6, 0.7)) {
    mz.push_back(p.mz);
    abundance.push_back(p.height);
  }
  spectra::DeconvolutionSettings settings;
  ASSERT_EQ(spectra::DeconvolveCharges(mz, abundance, settings).size(), 1u);
  EXPECT_NEAR(spectra::DeconvolveCharges(mz, abundance, settings)[0].mass, 20000, 1e-6);
  settings.massHigh = 15000;
  for (const auto& m : spectra::DeconvolveCharges(mz, abundance, settings)) EXPECT_LE(m.mass, 15000);
  settings = {};
  settings.chargeHigh = s.zLow + 3;
  const auto capped = spectra::DeconvolveCharges(mz, abundance, settings);
  for (const auto& m : capped) EXPECT_LE(m.chargeHigh, s.zLow + 3);
}

}  // namespace
