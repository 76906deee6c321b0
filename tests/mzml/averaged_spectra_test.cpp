// LOADMS with a time range (the mean of the MS1 spectra, centroided) and a
// background range (its mean subtracted), and LOADCGRAM's UV trace, as a
// macro calls them with the plug-in loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "mzml_commands_fixture.hpp"
#include "mzml_writer.hpp"

namespace quillet::test {
namespace {

using mzml_test::Compound;

// 1 s scans from 0.5 to 5.5 min: a compound at 3 min, and a background ion
// at m/z 200 that stands at 500 in every scan.
const std::vector<Compound> kCompounds = {{200.0, 3.0, 1e7, 500}, {445.12, 3.0, 3, 90000}};

mzml_test::RunShape Shape(bool profile) {
  mzml_test::RunShape shape;
  shape.startMinutes = 0.5;
  shape.endMinutes = 5.5;
  shape.profile = profile;
  return shape;
}

// The mean over the scans from `from` to `to` min of the compound's
// elution profile at its apex height.
double MeanHeight(double from, double to) {
  double sum = 0;
  int count = 0;
  for (int k = 0; k <= 300; ++k) {
    const double t = 0.5 + k / 60.0;
    if (t < from - 1e-9 || t > to + 1e-9) continue;
    sum += 90000 * std::exp(-0.5 * std::pow((t - 3.0) * 60 / 3, 2));
    ++count;
  }
  return sum / count;
}

const host::SpectrumPeakDetail* PeakNear(const host::DataSet& set, double mz) {
  for (const host::SpectrumPeakDetail& d : set.spectrumPeaks) {
    if (std::fabs(d.position - mz) < 0.01) return &d;
  }
  return nullptr;
}

class AveragedSpectra : public MzmlCommands {};

TEST_F(AveragedSpectra, ARangeOfProfilesIsAveragedOnACommonGridThenCentroided) {
  Write("run.mzML", mzml_test::MakeLcmsRun(kCompounds, Shape(true)));
  ASSERT_EQ(Run("LOADMS s, \"run.mzML\", 2.9, 3.1\nLOADMS one, \"run.mzML\", 3\nPRINT s.GETNUMPEAKS(), "
                "one.GETNUMPEAKS()\n"),
            0)
      << err_;
  EXPECT_EQ(err_, "");
  EXPECT_EQ(out_, "2 2\n");
  const host::DataSet& set = Set("s");
  const host::SpectrumPeakDetail* compound = PeakNear(set, 445.12);
  ASSERT_NE(compound, nullptr);
  EXPECT_NEAR((compound->position - 445.12) / 445.12 * 1e6, 0, 1.0);
  ASSERT_EQ(set.peaks.size(), 2u);
  EXPECT_NEAR(hostapi::PeakAbundance(set.peaks[1]), MeanHeight(2.9, 3.1), 0.01 * MeanHeight(2.9, 3.1));
  EXPECT_NEAR(hostapi::PeakAbundance(set.peaks[0]), 500, 5);
  // The mean profile stays for the spectrum's plot.
  ASSERT_TRUE(set.trace.has_value());
  EXPECT_GT(set.trace->times.size(), 20u);
  EXPECT_EQ(set.description, "run-1");
}

// The background's mean is taken off: the ion that stands in every scan
// goes, the compound stays at its mean height (it has long eluted in the
// background's range).
TEST_F(AveragedSpectra, TheBackgroundIsSubtracted) {
  for (const bool profile : {false, true}) {
    Write("run.mzML", mzml_test::MakeLcmsRun(kCompounds, Shape(profile)));
    ASSERT_EQ(Run("LOADMS s, \"run.mzML\", 2.9, 3.1, 0.5, 1\nPRINT s.GETNUMPEAKS()\n"), 0) << err_;
    EXPECT_EQ(out_, "1\n") << profile;
    const host::DataSet& set = Set("s");
    ASSERT_EQ(set.peaks.size(), 1u);
    EXPECT_NEAR(set.spectrumPeaks[0].position, 445.12, 1e-4) << profile;
    EXPECT_NEAR(hostapi::PeakAbundance(set.peaks[0]), MeanHeight(2.9, 3.1), 0.01 * MeanHeight(2.9, 3.1)) << profile;
  }
}

// Only the range's spectra are read and decoded, never the run's others:
// a spectrum outside the range whose arrays cannot be decoded does not
// stop the average, and the same spectrum within a range is refused.
TEST_F(AveragedSpectra, OnlyTheRangesSpectraAreDecoded) {
  for (const bool profile : {false, true}) {
    std::string text = mzml_test::WriteMzml(mzml_test::MakeLcmsRun(kCompounds, Shape(profile)));
    // scan=31 is the scan at 1 min.
    const std::size_t at = text.find("<binary>", text.find("id=\"scan=31\""));
    text.replace(at, 9, "<binary>!");
    WriteText("run.mzML", text);
    ASSERT_EQ(Run("LOADMS s, \"run.mzML\", 2.9, 3.1\nLOADMS f, \"run.mzML\", 2.9, 3.1, 1.5, 2\n"
                  "PRINT s.GETNUMPEAKS(), f.GETNUMPEAKS()\n"),
              0)
        << err_;
    EXPECT_EQ(out_, "2 1\n") << profile;
    EXPECT_EQ(Run("LOADMS s, \"run.mzML\", 0.9, 1.1\n"), 1);
    EXPECT_EQ(err_, "m.mac:1: error: LOADMS: run.mzML: spectrum 'scan=31': the m/z array is not base64: it has '!' "
                    "at position 1 of its text\n")
        << profile;
    EXPECT_EQ(Run("LOADMS s, \"run.mzML\", 2.9, 3.1, 0.5, 1\n"), 1);
    EXPECT_NE(err_.find("spectrum 'scan=31'"), std::string::npos) << err_;
  }
}

TEST_F(AveragedSpectra, CentroidSpectraMergeIntoTheirMean) {
  Write("run.mzML", mzml_test::MakeLcmsRun(kCompounds, Shape(false)));
  ASSERT_EQ(Run("LOADMS s, \"run.mzML\", 2.5, 3.5\nPRINT s.GETNUMPEAKS()\n"), 0) << err_;
  EXPECT_EQ(out_, "2\n");
  const host::DataSet& set = Set("s");
  EXPECT_NEAR(hostapi::PeakAbundance(set.peaks[1]), MeanHeight(2.5, 3.5), 1e-6 * MeanHeight(2.5, 3.5));
  EXPECT_FALSE(set.trace.has_value());
}

TEST_F(AveragedSpectra, Refusals) {
  Write("run.mzML", mzml_test::MakeLcmsRun(kCompounds, Shape(false)));
  WriteText("spectrum.csv", "mz,abundance\n100,5\n");
  struct Refusal {
    const char* call;
    const char* reason;
  };
  for (const Refusal& r : {
           Refusal{"LOADMS s, \"run.mzML\", 3, 2.9", "the range's end rt2 comes before its start rt1"},
           Refusal{"LOADMS s, \"run.mzML\", , 2.9", "a range needs its start: rt1, rt2"},
           Refusal{"LOADMS s, \"run.mzML\", 2.9, 3.1, 1", "a background range needs both its ends: bg1, bg2"},
           Refusal{"LOADMS s, \"run.mzML\", 2.9, 3.1, 1, 0.5", "the background's end bg2 comes before its start bg1"},
           Refusal{"LOADMS s, \"run.mzML\", 3, , 1, 2", "a background is given with a range: rt1, rt2, bg1, bg2"},
           Refusal{"LOADMS s, \"run.mzML\", 3.001, 3.01",
                   "run.mzML: no MS1 spectrum lies from 3.001 to 3.01 min: its MS1 spectra run from 0.5 to 5.5 min"},
           Refusal{"LOADMS s, \"run.mzML\", 3, 3.1, 8, 9",
                   "run.mzML: the background: no MS1 spectrum lies from 8 to 9 min: its MS1 spectra run from 0.5 to "
                   "5.5 min"},
           Refusal{"LOADMS s, \"spectrum.csv\", 2, 3",
                   "spectrum.csv: a retention time is given only with an mzML run, and this is a CSV peak table"},
       }) {
    EXPECT_EQ(Run(std::string(r.call) + "\n"), 1) << r.call;
    EXPECT_EQ(err_, std::string("m.mac:1: error: LOADMS: ") + r.reason + "\n");
  }
}

// A run with a diode array: its UV trace at 254 nm, integrated like any
// chromatogram; the wavelength's faults refused.
TEST_F(AveragedSpectra, TheUvTraceOfADiodeArray) {
  mzml_test::Run run;
  for (int k = 0; k <= 240; ++k) {
    const double t = 0.5 + k / 60.0;
    mzml_test::Spectrum uv;
    uv.radiation = true;
    uv.profile = true;
    uv.scanMinutes = t;
    const double elution = std::exp(-0.5 * std::pow((t - 2.0) * 60 / 3, 2));
    for (double w = 200; w <= 400; w += 1.2) {
      uv.mz.push_back(w);
      uv.intensities.push_back(0.002 + 0.8 * elution * std::exp(-0.5 * std::pow((w - 254) / 15, 2)));
    }
    run.spectra.push_back(uv);
  }
  Write("run.mzML", run);
  WriteText("peaks.csv", "rt_min,area,abundance\n1,2,3\n");
  ASSERT_EQ(Run("LOADCGRAM uv, \"run.mzML\", \"UV\", 254\nLOADCGRAM wide, \"run.mzML\", \"uv\", 254, 30\n"
                "PRINT uv\nPRINT uv.PEAKTIME(1)\n"),
            0)
      << err_;
  EXPECT_EQ(out_, "<CGRAM \"run-1\", 1 peak, trace of 241 points>\n2\n");
  // A wider band holds the lower shoulders of the absorption band.
  EXPECT_LT(hostapi::PeakAbundance(Set("wide").peaks[0]), hostapi::PeakAbundance(Set("uv").peaks[0]));
  struct Refusal {
    const char* call;
    const char* reason;
  };
  for (const Refusal& r :
       {Refusal{"LOADCGRAM c, \"run.mzML\", \"TIC\", 254",
                "a wavelength is given only with \"UV\": \"UV\", nm [, bandwidth]"},
        Refusal{"LOADCGRAM c, \"run.mzML\", \"UV\", 0", "the wavelength must be above 0 nm"},
        Refusal{"LOADCGRAM c, \"run.mzML\", \"UV\", 254, -2", "the bandwidth must be above 0 nm"},
        Refusal{"LOADCGRAM c, \"run.mzML\", \"UV\", , 4",
                "a bandwidth is given with a wavelength: \"UV\", nm, bandwidth"},
        Refusal{"LOADCGRAM c, \"peaks.csv\", \"UV\", 254",
                "peaks.csv: a wavelength is given only with the UV trace of an mzML run, and this is a CSV peak "
                "table"}}) {
    EXPECT_EQ(Run(std::string(r.call) + "\n"), 1) << r.call;
    EXPECT_EQ(err_, std::string("m.mac:1: error: LOADCGRAM: ") + r.reason + "\n");
  }
}

// A run's stored UV trace, taken by "UV" alone: its absorption
// chromatogram before a radiation one, integrated like any other.
TEST_F(AveragedSpectra, TheStoredUvTrace) {
  mzml_test::Run run = mzml_test::MakeLcmsRun(kCompounds, Shape(false));
  std::vector<double> minutes, absorbance;
  for (int k = 0; k <= 240; ++k) {
    minutes.push_back(0.5 + k / 60.0);
    absorbance.push_back(0.002 + 0.8 * std::exp(-0.5 * std::pow((minutes.back() - 2.5) * 60 / 3, 2)));
  }
  run.chromatograms = {{"TIC", mzml_test::ChromatogramKind::TotalIon, {1, 2, 3}, {5, 6, 7}},
                       {"radiation", mzml_test::ChromatogramKind::Radiation, {1, 2, 3}, {1, 2, 1}},
                       {"DAD1 A, Sig=254,4", mzml_test::ChromatogramKind::Absorption, minutes, absorbance}};
  Write("run.mzML", run);
  run.chromatograms.erase(run.chromatograms.begin() + 2);
  run.chromatograms[1].minutes = minutes;
  run.chromatograms[1].intensities = absorbance;
  for (double& a : run.chromatograms[1].intensities) a *= 2;
  Write("radiation.mzML", run);
  ASSERT_EQ(Run("LOADCGRAM uv, \"run.mzML\", \"UV\"\nLOADCGRAM r, \"radiation.mzML\", \"uv\"\n"
                "PRINT uv\nPRINT FORMAT$(uv.PEAKTIME(1), 2), FORMAT$(r.PEAKTIME(1), 2)\n"),
            0)
      << err_;
  EXPECT_EQ(out_, "<CGRAM \"run-1\", 1 peak, trace of 241 points>\n2.50 2.50\n");
  EXPECT_NEAR(hostapi::PeakAbundance(Set("uv").peaks[0]), 0.8, 0.01);
  EXPECT_NEAR(hostapi::PeakAbundance(Set("r").peaks[0]), 1.6, 0.02);
  // At a wavelength, a run of stored traces only says which to load.
  EXPECT_EQ(Run("LOADCGRAM c, \"run.mzML\", \"UV\", 254\n"), 1);
  EXPECT_EQ(err_, "m.mac:1: error: LOADCGRAM: run.mzML: it holds no diode-array spectra (absorption or "
                  "electromagnetic radiation spectra) to make the UV trace at 254 nm of; it stores the UV "
                  "chromatogram 'DAD1 A, Sig=254,4', which \"UV\" alone loads\n");
}

}  // namespace
}  // namespace quillet::test
