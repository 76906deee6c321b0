// The UV trace of a run: its stored absorption chromatogram (or
// electromagnetic radiation one), or the chromatogram its diode-array
// spectra give at a wavelength, the mean over a band; and what each says
// when the run has the other kind or neither.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>
#include <vector>

#include "mzml_writer.hpp"
#include "read_results.hpp"
#include "runs/mzml/reader/run_queries.hpp"

namespace {

namespace mzml = host::runs::mzml;
namespace runs = host::runs;
using mzml_test::ChromatogramKind;
using mzml_test::Ok;
using mzml_test::Refusal;

// A diode array's absorbance at time step k and wavelength w: a band at
// 260 nm whose height rises with k.
double Absorbance(int k, double w) { return 0.1 * (k + 1) * std::exp(-0.5 * std::pow((w - 260) / 20, 2)); }

// MS1 spectra a minute apart, each followed by a diode-array spectrum of
// 190 to 400 nm every 2 nm.
mzml_test::Run WithDiodeArray(int steps = 4) {
  mzml_test::Run run;
  for (int k = 0; k < steps; ++k) {
    mzml_test::Spectrum ms;
    ms.scanMinutes = 1.0 + k;
    ms.mz = {150.0, 445.12};
    ms.intensities = {10, 20};
    run.spectra.push_back(ms);
    mzml_test::Spectrum uv;
    uv.radiation = true;
    uv.profile = true;
    uv.scanMinutes = 1.05 + k;
    for (double w = 190; w <= 400; w += 2) {
      uv.mz.push_back(w);
      uv.intensities.push_back(Absorbance(k, w));
    }
    run.spectra.push_back(uv);
  }
  return run;
}

mzml_test::Style Exact(bool indexed = true, bool gzip = false) {
  mzml_test::Style style;
  style.intensity = {mzml_test::Precision::Float64, mzml_test::Compression::Zlib};
  style.indexed = indexed;
  style.gzip = gzip;
  return style;
}

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-12) << i;
}

TEST(UvTrace, IsTheMeanOfTheDiodeArrayOverTheBand) {
  for (const bool gzip : {false, true}) {
    const std::string text = mzml_test::WriteMzml(WithDiodeArray(), Exact(true, gzip));
    const auto bytes = mzml::RunBytes::FromMemory(text);
    // 254 nm over 4 nm: the points at 252, 254 and 256 nm.
    const runs::RunTrace uv = Ok(mzml::ReadRunChromatogram(*bytes, runs::ChromatogramChoice::Ultraviolet(254, 4)));
    EXPECT_FALSE(uv.stored);
    ExpectNear(uv.minutes, {1.05, 2.05, 3.05, 4.05});
    std::vector<double> expected;
    for (int k = 0; k < 4; ++k) expected.push_back((Absorbance(k, 252) + Absorbance(k, 254) + Absorbance(k, 256)) / 3);
    ExpectNear(uv.intensities, expected);
    // A band narrower than the spacing, between two points: the line
    // between them at 255 nm.
    const runs::RunTrace narrow = Ok(mzml::ReadRunChromatogram(*bytes, runs::ChromatogramChoice::Ultraviolet(255, 1)));
    expected.clear();
    for (int k = 0; k < 4; ++k) expected.push_back((Absorbance(k, 254) + Absorbance(k, 256)) / 2);
    ExpectNear(narrow.intensities, expected);
    // The MS1 spectra still make the TIC, the diode-array ones no part of it.
    EXPECT_EQ(Ok(mzml::ReadRunChromatogram(*bytes, runs::ChromatogramChoice::TotalIon())).intensities,
              (std::vector<double>{30, 30, 30, 30}));
  }
}

TEST(UvTrace, AWavelengthTheArrayDoesNotReachIsRefusedWithItsRange) {
  const std::string text = mzml_test::WriteMzml(WithDiodeArray(), Exact());
  const auto bytes = mzml::RunBytes::FromMemory(text);
  EXPECT_EQ(Refusal(mzml::ReadRunChromatogram(*bytes, runs::ChromatogramChoice::Ultraviolet(500, 4))),
            "spectrum 'scan=2': it holds no absorbance at 500 nm (its wavelengths run from 190 to 400 nm)");
  // Without a wavelength, the stored trace is asked for, and the run has
  // only its spectra.
  EXPECT_EQ(Refusal(mzml::ReadRunChromatogram(*bytes, runs::ChromatogramChoice::Ultraviolet())),
            "it stores no absorption or electromagnetic radiation chromatogram for \"UV\"; its 4 diode-array spectra "
            "give one at a wavelength: \"UV\", nm [, bandwidth]");
}

class StoredUv : public ::testing::TestWithParam<bool> {};

// The absorption chromatogram is taken before a radiation one that stands
// first; at a wavelength, a run of stored traces only says which to load.
TEST_P(StoredUv, TheAbsorptionChromatogramIsTakenFirst) {
  mzml_test::Run run = WithDiodeArray(1);
  run.spectra.pop_back();
  run.chromatograms = {{"TIC", ChromatogramKind::TotalIon, {1, 2}, {5, 6}},
                       {"radiation", ChromatogramKind::Radiation, {1, 2}, {7, 8}},
                       {"fluorescence", ChromatogramKind::Emission, {1, 2}, {1, 1}},
                       {"DAD1 A, Sig=254,4", ChromatogramKind::Absorption, {0.5, 1, 1.5}, {0.25, 0.5, 0.125}}};
  const std::string text = mzml_test::WriteMzml(run, Exact(GetParam()));
  const auto bytes = mzml::RunBytes::FromMemory(text);
  const runs::RunTrace uv = Ok(mzml::ReadRunChromatogram(*bytes, runs::ChromatogramChoice::Ultraviolet()));
  EXPECT_TRUE(uv.stored);
  EXPECT_EQ(uv.intensities, (std::vector<double>{0.25, 0.5, 0.125}));
  EXPECT_EQ(Refusal(mzml::ReadRunChromatogram(*bytes, runs::ChromatogramChoice::Ultraviolet(254, 4))),
            "it holds no diode-array spectra (absorption or electromagnetic radiation spectra) to make the UV trace "
            "at 254 nm of; it stores the UV chromatogram 'DAD1 A, Sig=254,4', which \"UV\" alone loads");

  run.chromatograms.pop_back();
  const std::string radiationOnly = mzml_test::WriteMzml(run, Exact(GetParam()));
  const auto second = mzml::RunBytes::FromMemory(radiationOnly);
  EXPECT_EQ(Ok(mzml::ReadRunChromatogram(*second, runs::ChromatogramChoice::Ultraviolet())).intensities,
            (std::vector<double>{7, 8}));
  run.chromatograms.erase(run.chromatograms.begin() + 1);
  const std::string none = mzml_test::WriteMzml(run, Exact(GetParam()));
  EXPECT_EQ(
      Refusal(mzml::ReadRunChromatogram(*mzml::RunBytes::FromMemory(none), runs::ChromatogramChoice::Ultraviolet())),
      "it stores no absorption or electromagnetic radiation chromatogram for \"UV\"");
}

INSTANTIATE_TEST_SUITE_P(IndexedOrNot, StoredUv, ::testing::Bool());

TEST(RunSummary, TellsTheDiodeArraySpectraByTheirWavelengths) {
  const std::string text = mzml_test::WriteMzml(WithDiodeArray(), Exact());
  const runs::RunSummary summary = Ok(mzml::ReadRunSummary(*mzml::RunBytes::FromMemory(text)));
  ASSERT_EQ(summary.spectra.size(), 2u);
  const runs::SpectraSummary& uv = summary.spectra[1];
  EXPECT_EQ(uv.what, "UV (diode array)");
  EXPECT_TRUE(uv.wavelengths);
  EXPECT_EQ(uv.count, 4u);
  EXPECT_EQ(uv.lowestMz, 190);
  EXPECT_EQ(uv.highestMz, 400);
  EXPECT_EQ(summary.spectra[0].count, 4u);
}

}  // namespace
