// LOADCGRAM, LOADXIC, LOADMS and SETINTEGRATION on mzML runs, as a macro
// calls them with the plug-in loaded: what lands in the variable, the
// refusals (each naming the file), and the variable kept on a refusal.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "host/macro/run_macro.hpp"
#include "mzml_writer.hpp"
#include "quillet_fixture.hpp"
#include "temp_folder.hpp"

namespace quillet::test {
namespace {

using mzml_test::Compound;

// Three compounds a minute apart, 1 s scans, each ion with noise 50 on a
// baseline of 200.
const std::vector<Compound> kCompounds = {
    {301.1410, 2.0, 3, 40000}, {445.1200, 3.0, 3, 90000}, {612.3050, 4.0, 3, 25000}};

// A profile run is noiseless: noise would add a local maximum, so a peak,
// wherever it raises a point above its neighbours.
mzml_test::RunShape Shape(bool profile = false) {
  mzml_test::RunShape shape;
  shape.startMinutes = 0.5;
  shape.endMinutes = 5.5;
  shape.noise = profile ? 0 : 50;
  shape.baseline = profile ? 0 : 200;
  shape.profile = profile;
  shape.seed = 4;
  return shape;
}

class MzmlCommands : public PluginTest {
 protected:
  void Write(const std::string& name, const mzml_test::Run& run, const mzml_test::Style& style = {}) {
    mzml_test::WriteMzmlFile(folder_.File(name), run, style);
  }
  void WriteText(const std::string& name, const std::string& text) { profile_test::WriteBytes(folder_.File(name), text); }

  // Runs the macro in the fixture's folder: its exit status, output in out_ and err_.
  int Run(const std::string& macro) {
    std::ostringstream out, err;
    const int status = host::macro::RunMacroText(processor(), macro, "m.mac", folder_.path(), out, err);
    out_ = out.str();
    err_ = err.str();
    return status;
  }

  const host::DataSet& Set(const char* variable) {
    const host::DataContent* data = processor().DataOf(ObjectVar(variable));
    EXPECT_NE(data, nullptr) << variable;
    static const host::DataSet none;
    return data != nullptr ? data->set() : none;
  }

  profile_test::TempFolder folder_;
  std::string out_, err_;
};

TEST_F(MzmlCommands, LoadCgramIntegratesTheTicOfARun) {
  Write("run.mzML", mzml_test::MakeLcmsRun(kCompounds, Shape()));
  ASSERT_EQ(Run("LOADCGRAM tic, \"run.mzML\"\nPRINT tic\nPRINT tic.GETCLOSESTPEAK(3.1)\n"), 0) << err_;
  EXPECT_EQ(out_, "<CGRAM \"run-1\", 3 peaks, trace of 301 points>\n2\n");
  const host::DataSet& set = Set("tic");
  ASSERT_EQ(set.peaks.size(), 3u);
  ASSERT_EQ(set.extents.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    const Compound& c = kCompounds[i];
    EXPECT_NEAR(hostapi::PeakPosition(set.peaks[i]) / 60000.0, c.apexMinutes, 0.2 / 60) << i;
    EXPECT_NEAR(hostapi::PeakAbundance(set.peaks[i]), c.height, 0.02 * c.height) << i;
    // Intensity x seconds above the baseline: three ions of 200 each.
    EXPECT_NEAR(hostapi::PeakArea(set.peaks[i]), c.height * c.sigmaSeconds * std::sqrt(2 * M_PI), 0.02 * c.height * 7.5)
        << i;
    EXPECT_LT(set.extents[i].startMinutes, c.apexMinutes);
    EXPECT_GT(set.extents[i].endMinutes, c.apexMinutes);
    EXPECT_NEAR(set.extents[i].startBaseline, 600, 60);
  }
  ASSERT_TRUE(set.trace.has_value());
  EXPECT_NEAR(set.trace->times.front(), 0.5, 1e-9);
}

TEST_F(MzmlCommands, TheStoredChromatogramsAndTheWordThatChoosesOne) {
  mzml_test::Run run = mzml_test::MakeLcmsRun(kCompounds, Shape());
  run.chromatograms.push_back({"TIC", mzml_test::ChromatogramKind::TotalIon, {1, 2, 3, 4}, {5, 6, 7, 8}});
  run.chromatograms.push_back({"BPC", mzml_test::ChromatogramKind::BasePeak, {1, 2, 3}, {1, 2, 3}});
  Write("run.mzML", run);
  ASSERT_EQ(Run("LOADCGRAM a, \"run.mzML\", \"tic\"\nLOADCGRAM b, \"run.mzML\", \"BPC\"\nPRINT a\nPRINT b\n"), 0)
      << err_;
  // Four points, and three, hold no peak.
  EXPECT_EQ(out_, "<CGRAM \"run-1\", 0 peaks, trace of 4 points>\n<CGRAM \"run-1\", 0 peaks, trace of 3 points>\n");
  EXPECT_EQ(Run("LOADCGRAM a, \"run.mzML\", \"XIC\"\n"), 1);
  EXPECT_EQ(err_,
            "m.mac:1: error: LOADCGRAM: the chromatogram of a run is \"TIC\" (total ion) or \"BPC\" (base peak), "
            "not 'XIC'\n");
}

// Known by its content, not its name: gzip-compressed, and without .mzML.
TEST_F(MzmlCommands, ARunIsKnownByItsContent) {
  mzml_test::Style gzip;
  gzip.gzip = true;
  mzml_test::Run run = mzml_test::MakeLcmsRun(kCompounds, Shape());
  run.id.clear();
  Write("run.mzML.gz", run, gzip);
  Write("run.dat", run);
  ASSERT_EQ(Run("LOADCGRAM a, \"run.mzML.gz\"\nLOADCGRAM b, \"run.dat\"\nPRINT a\nPRINT b\n"), 0) << err_;
  // Without a run id, the description is the file's name.
  EXPECT_EQ(out_, "<CGRAM \"run.mzML.gz\", 3 peaks, trace of 301 points>\n<CGRAM \"run.dat\", 3 peaks, trace of 301 points>\n");
}

TEST_F(MzmlCommands, LoadXicTakesTheIonsWithinTheTolerance) {
  Write("run.mzML", mzml_test::MakeLcmsRun(kCompounds, Shape()));
  ASSERT_EQ(Run("LOADXIC x, \"run.mzML\", 445.12\nLOADXIC y, \"run.mzML\", 445.2\nLOADXIC z, \"run.mzML\", 445.2, 0.1\n"
                "PRINT x.GETNUMPEAKS(), y.GETNUMPEAKS(), z.GETNUMPEAKS()\n"),
            0)
      << err_;
  EXPECT_EQ(out_, "1 0 1\n");
  EXPECT_NEAR(hostapi::PeakPosition(Set("x").peaks[0]) / 60000.0, 3.0, 0.2 / 60);

  EXPECT_EQ(Run("LOADXIC x, \"run.mzML\", 2000\n"), 1);
  EXPECT_EQ(err_,
            "m.mac:1: error: LOADXIC: run.mzML: m/z 2000 \u00B1 0.01 lies outside every MS1 spectrum (their m/z runs "
            "from 301.141 to 612.305)\n");
  EXPECT_EQ(Run("LOADXIC x, \"run.mzML\", 0\n"), 1);
  EXPECT_EQ(err_, "m.mac:1: error: LOADXIC: the m/z must be above 0\n");
  EXPECT_EQ(Run("LOADXIC x, \"run.mzML\", 445, -1\n"), 1);
  EXPECT_EQ(err_, "m.mac:1: error: LOADXIC: the tolerance must be above 0\n");
}

TEST_F(MzmlCommands, LoadMsTakesTheNearestMs1SpectrumAndCentroidsAProfile) {
  Write("centroid.mzML", mzml_test::MakeLcmsRun(kCompounds, Shape()));
  Write("profile.mzML", mzml_test::MakeLcmsRun(kCompounds, Shape(true)));
  // Scans at 3.0 and 3.0167 min: 3.00833 is halfway, and the earlier wins.
  ASSERT_EQ(Run("LOADMS c, \"centroid.mzML\", 3.0 + 0.5 / 60\nLOADMS p, \"profile.mzML\", 3.0\n"
                "PRINT c.GETNUMPEAKS(), p.GETNUMPEAKS()\n"),
            0)
      << err_;
  // The profile's other compounds have long eluted: at 3 min only the ion
  // at 445.12 stands above zero.
  EXPECT_EQ(out_, "3 1\n");
  const host::DataSet& centroid = Set("c");
  ASSERT_EQ(centroid.peaks.size(), 3u);
  EXPECT_EQ(hostapi::PeakPosition(centroid.peaks[1]), std::lround(445.12 * 20));
  EXPECT_NEAR(hostapi::PeakAbundance(centroid.peaks[1]), 90000 + 200, 200);
  const host::DataSet& profile = Set("p");
  ASSERT_EQ(profile.peaks.size(), 1u);
  // The vertex of the profile peak, stored to the nearest twentieth.
  EXPECT_EQ(hostapi::PeakPosition(profile.peaks[0]), std::lround(445.12 * 20));
  EXPECT_NEAR(hostapi::PeakAbundance(profile.peaks[0]), 90000, 1500);
  EXPECT_EQ(profile.description, "run-1");
}

TEST_F(MzmlCommands, LoadMsRefusals) {
  Write("run.mzML", mzml_test::MakeLcmsRun(kCompounds, Shape()));
  WriteText("spectrum.csv", "mz,abundance\n100,5\n");
  EXPECT_EQ(Run("LOADMS s, \"run.mzML\"\n"), 1);
  EXPECT_EQ(err_, "m.mac:1: error: LOADMS: run.mzML: a spectrum of a run is taken at a retention time: LOADMS s, "
                  "\"run.mzML\", rt\n");
  EXPECT_EQ(Run("LOADMS s, \"spectrum.csv\", 2\n"), 1);
  EXPECT_EQ(err_, "m.mac:1: error: LOADMS: spectrum.csv: a retention time is given only with an mzML run, and this "
                  "is a CSV peak table\n");
  EXPECT_EQ(Run("LOADMS s, \"run.mzML\", 9\n"), 1);
  EXPECT_EQ(err_, "m.mac:1: error: LOADMS: run.mzML: rt 9 min lies outside the run: its MS1 spectra run from 0.5 to "
                  "5.5 min\n");
}

// A file that cannot be loaded is refused with its name and reason, and
// the variable keeps what it held.
TEST_F(MzmlCommands, AFaultyRunLeavesTheVariableAsItWas) {
  mzml_test::Run run = mzml_test::MakeLcmsRun(kCompounds, Shape());
  std::string text = mzml_test::WriteMzml(run);
  const std::size_t at = text.find("<binary>", text.find("id=\"scan=2\""));
  text.replace(at, 9, "<binary>!");
  WriteText("bad.mzML", text);
  WriteText("peaks.csv", "rt_min,area,abundance\n1.5,100,10\n");
  WriteText("spectrum.csv", "mz,abundance\n100,5\n");
  EXPECT_EQ(Run("LOADCGRAM c, \"peaks.csv\"\nLOADMS s, \"spectrum.csv\"\nLOADXIC c, \"bad.mzML\", 445.12\n"), 1);
  EXPECT_EQ(err_, "m.mac:3: error: LOADXIC: bad.mzML: spectrum 'scan=2': the m/z array is not base64: it has '!' at "
                  "position 1 of its text\n");
  EXPECT_EQ(Run("LOADCGRAM c, \"missing.mzML\"\n"), 1);
  EXPECT_EQ(err_, "m.mac:1: error: LOADCGRAM: missing.mzML: no such file (tried " +
                      std::filesystem::weakly_canonical(folder_.File("missing.mzML")).string() +
                      "; names are taken from the macro's folder)\n");
  EXPECT_EQ(Run("LOADXIC c, \"peaks.csv\", 445\n"), 1);
  EXPECT_EQ(err_, "m.mac:1: error: LOADXIC: peaks.csv: it is not an mzML file: it is not XML (syntax error at line 1, "
                  "column 1)\n");
  EXPECT_EQ(Run("LOADMS s, \"bad.mzML\", 0.51\n"), 1);
  ASSERT_EQ(Run("PRINT c\nPRINT s\n"), 0);
  EXPECT_EQ(out_, "<CGRAM, 1 peak>\n<MS, 1 peak>\n");
}

// A scan start time that is no finite number is refused by every command
// that reads it, so no peak is placed at it and no area made of it.
TEST_F(MzmlCommands, ANonFiniteScanTimeIsRefused) {
  std::string text = mzml_test::WriteMzml(mzml_test::MakeLcmsRun(kCompounds, Shape()));
  const std::string time = "name=\"scan start time\" value=\"";
  const std::size_t scan = text.find(time, text.find("id=\"scan=120\"")) + time.size();
  // Blanks after the attribute keep the index's offsets right.
  const std::size_t digits = text.find('"', scan) - scan;
  text.replace(scan, digits + 1, "nan\"" + std::string(digits - 3, ' '));
  WriteText("run.mzML", text);
  for (const std::string command : {"LOADCGRAM", "LOADXIC", "LOADMS"}) {
    const std::string last = command == "LOADXIC" ? ", 445.12" : command == "LOADMS" ? ", 3" : "";
    EXPECT_EQ(Run(command + " v, \"run.mzML\"" + last + "\n"), 1) << command;
    EXPECT_EQ(err_, "m.mac:1: error: " + command +
                        ": run.mzML: spectrum 'scan=120': its scan start time 'nan' is not a finite number\n");
  }
}

// An index that points elsewhere is not followed: the run is read in
// order, and the macro is told.
TEST_F(MzmlCommands, AWrongIndexIsReadInOrderWithAWarning) {
  std::string text = mzml_test::WriteMzml(mzml_test::MakeLcmsRun(kCompounds, Shape()));
  const std::string entry = "<offset idRef=\"scan=10\">";
  const std::size_t at = text.find(entry) + entry.size();
  text.replace(at, text.find('<', at) - at, "12345");
  WriteText("run.mzML", text);
  ASSERT_EQ(Run("LOADMS s, \"run.mzML\", 3\nPRINT s.GETNUMPEAKS()\n"), 0) << err_;
  EXPECT_EQ(out_, "3\n");
  EXPECT_EQ(err_, "m.mac:1: warning: LOADMS: run.mzML: its index does not fit the document (the offset of spectrum "
                  "'scan=10' points elsewhere), so it was read in order\n");
}

TEST_F(MzmlCommands, SetIntegrationChangesTheRunsLoadedAfterIt) {
  Write("run.mzML", mzml_test::MakeLcmsRun(kCompounds, Shape()));
  // The TIC's noise is that of three ions, about 87: its peaks have S/N of
  // 40000, 90000 and 25000 over 3 x 87, about 150, 350 and 95.
  ASSERT_EQ(Run("LOADCGRAM a, \"run.mzML\"\nSETINTEGRATION 120\nLOADCGRAM b, \"run.mzML\"\nSETINTEGRATION 3, 15, 60\n"
                "LOADCGRAM c, \"run.mzML\"\nPRINT a.GETNUMPEAKS(), b.GETNUMPEAKS(), c.GETNUMPEAKS()\n"),
            0)
      << err_;
  EXPECT_EQ(out_, "3 2 0\n");
  struct Refusal {
    const char* call;
    const char* reason;
  };
  for (const Refusal& r : {Refusal{"SETINTEGRATION 0.5", "the signal-to-noise threshold must lie between 1 and 1000"},
                           Refusal{"SETINTEGRATION 3, 8", "the smoothing width must be an odd number of points between 3 and 99"},
                           Refusal{"SETINTEGRATION 3, 101", "the smoothing width must be an odd number of points between 3 and 99"},
                           Refusal{"SETINTEGRATION 3, 7, -1", "the minimum peak width must lie between 0 and 600 seconds"}}) {
    EXPECT_EQ(Run(std::string(r.call) + "\n"), 1) << r.call;
    EXPECT_EQ(err_, std::string("m.mac:1: error: SETINTEGRATION: ") + r.reason + "\n");
  }
}

// A full high-resolution scan: 1.2 million profile points holding 70,000
// peaks. It loads; of its peaks the 65,535 most intense are kept, in m/z
// order, each at its exact m/z, and the macro is told.
TEST_F(MzmlCommands, AFullScanKeepsItsMostIntensePeaksWithAWarning) {
  constexpr std::size_t kPoints = 1'200'000;
  constexpr std::size_t kPeaks = 70'000;
  const double step = 1800.0 / kPoints;
  const double spacing = 1800.0 / kPeaks;
  mzml_test::Spectrum scan;
  scan.scanMinutes = 1;
  scan.profile = true;
  scan.mz.resize(kPoints);
  scan.intensities.assign(kPoints, 0);
  for (std::size_t i = 0; i < kPoints; ++i) scan.mz[i] = 200 + step * static_cast<double>(i);
  // Peak k at 200.0123 + k spacing, 0.006 wide at half height; the heights
  // 1000 to 70999 each once (7919 is prime to 70000), so which are kept is
  // known.
  std::vector<double> centres(kPeaks), heights(kPeaks);
  for (std::size_t k = 0; k < kPeaks; ++k) {
    centres[k] = 200.0123 + spacing * static_cast<double>(k);
    heights[k] = 1000.0 + static_cast<double>((k * 7919) % kPeaks);
    const auto first = static_cast<std::size_t>((centres[k] - 0.012 - 200) / step);
    for (std::size_t i = first; i < first + 17 && i < kPoints; ++i) {
      const double z = (scan.mz[i] - centres[k]) / (0.006 / 2.3548);
      scan.intensities[i] += heights[k] * std::exp(-0.5 * z * z);
    }
  }
  mzml_test::Run run;
  run.spectra.push_back(scan);
  Write("scan.mzML", run);
  ASSERT_EQ(Run("LOADMS s, \"scan.mzML\", 1\nPRINT s.GETNUMPEAKS()\n"), 0) << err_;
  EXPECT_EQ(out_, "65535\n");
  EXPECT_EQ(err_,
            "m.mac:1: warning: LOADMS: scan.mzML: spectrum 'scan=1': of its 70000 peaks the 65535 most intense "
            "are kept (a spectrum holds at most 65535)\n");
  const host::DataSet& set = Set("s");
  ASSERT_EQ(set.spectrumPeaks.size(), 65535u);
  // The 4465 least intense are left out: heights 1000 to 5464.
  std::size_t next = 0;
  for (std::size_t k = 0; k < kPeaks; ++k) {
    if (heights[k] < 1000 + 4465) continue;
    ASSERT_LT(next, set.spectrumPeaks.size());
    EXPECT_NEAR(set.spectrumPeaks[next].position, centres[k], 2e-6) << k;
    EXPECT_NEAR(hostapi::PeakAbundance(set.peaks[next]), heights[k], 1e-6 * heights[k]) << k;
    ++next;
  }
  EXPECT_EQ(next, 65535u);
  ASSERT_TRUE(set.trace.has_value());
  EXPECT_EQ(set.trace->times.size(), kPoints) << "the profile is kept for the plot";
}

}  // namespace
}  // namespace quillet::test
