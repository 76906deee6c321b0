// LOADCGRAM, LOADXIC, LOADMS and SETINTEGRATION on mzML runs, as a macro
// calls them with the plug-in loaded: what lands in the variable, the
// refusals (each naming the file), and the variable kept on a refusal.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "mzml_commands_fixture.hpp"
#include "mzml_writer.hpp"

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
            "m.mac:1: error: LOADCGRAM: the chromatogram of a run is \"TIC\" (total ion), \"BPC\" (base peak), "
            "\"UV\", \"id=ID\" (a stored one by its id) or \"#N\" (the N-th stored one), not 'XIC'\n");
}

// Stored chromatograms of any kind by their id or place, integrated as the
// TIC is; the word's faults and an unknown id are refused.
TEST_F(MzmlCommands, AStoredChromatogramIsLoadedByItsIdOrItsPlace) {
  mzml_test::Run run = mzml_test::MakeLcmsRun(kCompounds, Shape());
  std::vector<double> minutes, counts;
  for (int i = 0; i <= 300; ++i) {
    minutes.push_back(0.5 + i / 60.0);
    counts.push_back(100 + 50000 * std::exp(-0.5 * std::pow((minutes.back() - 3.0) * 60 / 3, 2)));
  }
  run.chromatograms.push_back({"TIC", mzml_test::ChromatogramKind::TotalIon, {1, 2, 3}, {5, 6, 7}});
  run.chromatograms.push_back(
      {"SRM SIC Q1=445.3 Q3=112.1", mzml_test::ChromatogramKind::SelectedReaction, minutes, counts});
  Write("run.mzML", run);
  ASSERT_EQ(Run("LOADCGRAM a, \"run.mzML\", \"id=SRM SIC Q1=445.3 Q3=112.1\"\nLOADCGRAM b, \"run.mzML\", \"#2\"\n"
                "PRINT a\nPRINT a.PEAKTIME(1)\nPRINT b.GETNUMPEAKS()\n"),
            0)
      << err_;
  EXPECT_EQ(out_, "<CGRAM \"run-1\", 1 peak, trace of 301 points>\n3\n1\n");
  struct Refusal {
    const char* word;
    const char* reason;
  };
  for (const Refusal& r :
       {Refusal{"id=SRM",
                "run.mzML: it stores no chromatogram of the id 'SRM'; it stores 2: 'TIC', 'SRM SIC "
                "Q1=445.3 Q3=112.1'"},
        Refusal{"#3", "run.mzML: it stores 2 chromatograms, so there is no #3"},
        Refusal{"#0", "'#0' is not a stored chromatogram's place: they are numbered from \"#1\""},
        Refusal{"#two", "'#two' is not a stored chromatogram's place: they are numbered from \"#1\""},
        Refusal{"id=", "\"id=\" names no chromatogram: give its id after it, as \"id=TIC\""}}) {
    EXPECT_EQ(Run(std::string("LOADCGRAM a, \"run.mzML\", \"") + r.word + "\"\n"), 1) << r.word;
    EXPECT_EQ(err_, std::string("m.mac:1: error: LOADCGRAM: ") + r.reason + "\n");
  }
}

// A run of more stored chromatograms than a message lists: an unknown id
// names the first ten, and the twelfth still loads by its id and its place.
TEST_F(MzmlCommands, AnUnknownIdNamesTheFirstTenStored) {
  mzml_test::Run run = mzml_test::MakeLcmsRun(kCompounds, Shape());
  for (int i = 1; i <= 12; ++i) {
    run.chromatograms.push_back(
        {"SRM " + std::to_string(i), mzml_test::ChromatogramKind::SelectedReaction, {1, 2, 3}, {1, 2.0 * i, 1}});
  }
  Write("run.mzML", run);
  ASSERT_EQ(Run("LOADCGRAM a, \"run.mzML\", \"id=SRM 12\"\nLOADCGRAM b, \"run.mzML\", \"#12\"\nPRINT a\n"), 0) << err_;
  EXPECT_EQ(out_, "<CGRAM \"run-1\", 0 peaks, trace of 3 points>\n");
  EXPECT_EQ(Set("a").trace->intensities, (std::vector<double>{1, 24, 1}));
  EXPECT_EQ(Set("b").trace->intensities, (std::vector<double>{1, 24, 1}));
  EXPECT_EQ(Run("LOADCGRAM a, \"run.mzML\", \"id=SRM 13\"\n"), 1);
  EXPECT_EQ(err_,
            "m.mac:1: error: LOADCGRAM: run.mzML: it stores no chromatogram of the id 'SRM 13'; it stores 12, the "
            "first ten: 'SRM 1', 'SRM 2', 'SRM 3', 'SRM 4', 'SRM 5', 'SRM 6', 'SRM 7', 'SRM 8', 'SRM 9', 'SRM 10'\n");
}

// A real run's spectra without a scan start time are passed over: the run
// loads, and the macro is told once however often it reads the file.
TEST_F(MzmlCommands, SpectraWithoutAScanStartTimeAreToldOncePerFile) {
  std::string text = mzml_test::WriteMzml(mzml_test::MakeLcmsRun(kCompounds, Shape()));
  const std::size_t at = text.find("accession=\"MS:1000016\"", text.find("id=\"scan=7\""));
  text.replace(at, 22, "accession=\"MS:1000017\"");
  WriteText("run.mzML", text);
  WriteText("copy.mzML", text);
  ASSERT_EQ(Run("LOADCGRAM tic, \"run.mzML\"\nLOADXIC x, \"run.mzML\", 445.12\nLOADMS s, \"run.mzML\", 3\n"
                "LOADCGRAM other, \"copy.mzML\"\nPRINT tic\n"),
            0)
      << err_;
  EXPECT_EQ(out_, "<CGRAM \"run-1\", 3 peaks, trace of 300 points>\n");
  EXPECT_EQ(err_,
            "m.mac:1: warning: LOADCGRAM: run.mzML: spectrum 'scan=7' has no scan start time and was passed over\n"
            "m.mac:4: warning: LOADCGRAM: copy.mzML: spectrum 'scan=7' has no scan start time and was passed over\n");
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

  // A target the run does not reach: zeros, no peak, and a warning, so a
  // macro walking a target list can say it was not found.
  ASSERT_EQ(Run("LOADXIC x, \"run.mzML\", 2000\nIF x.GETNUMPEAKS() = 0 THEN\nPRINT \"not found\", x\nENDIF\n"), 0)
      << err_;
  EXPECT_EQ(out_, "not found <CGRAM \"run-1\", 0 peaks, trace of 301 points>\n");
  EXPECT_EQ(err_,
            "m.mac:1: warning: LOADXIC: run.mzML: m/z 2000 \u00B1 0.01 lies outside every MS1 spectrum (their m/z runs "
            "from 301.141 to 612.305): its chromatogram is all zeros\n");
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
                           Refusal{"SETINTEGRATION 3, 8", "the smoothing width must be 0 or an odd number of points between 3 and 9999"},
                           Refusal{"SETINTEGRATION 3, 1", "the smoothing width must be 0 or an odd number of points between 3 and 9999"},
                           Refusal{"SETINTEGRATION 3, 10001", "the smoothing width must be 0 or an odd number of points between 3 and 9999"},
                           Refusal{"SETINTEGRATION 3, 7, -1", "the minimum peak width must lie between 0 and 600 seconds"},
                           Refusal{"SETINTEGRATION 3, 7, 0, 1.5", "the skim fraction must lie between 0 and 1"},
                           Refusal{"SETINTEGRATION 3, 7, 0, 0.2, 0.5", "the skim kind must be a whole number between 0 and 1"},
                           Refusal{"SETINTEGRATION 3, 7, 0, 0.2, 2", "the skim kind must be a whole number between 0 and 1"}}) {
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

namespace quillet::test {
namespace {

// The peak figures of a run's TIC as a macro reads them: three Gaussian
// compounds 3 s wide (sigma), a minute apart.
TEST_F(MzmlCommands, ThePeakFigureMethodsGiveEachPeaksFigures) {
  Write("run.mzML", mzml_test::MakeLcmsRun(kCompounds, Shape()));
  ASSERT_EQ(Run("LOADCGRAM tic, \"run.mzML\"\n"
                "FOR i = 1 TO 3\n"
                "  PRINT tic.PEAKSTART(i) < tic.PEAKTIME(i), tic.PEAKTIME(i) < tic.PEAKEND(i), tic.PEAKTYPE$(i)\n"
                "NEXT i\n"
                "t$ = tic.PEAKTYPE$(2)\n"
                "PRINT \"type \" + t$\n"
                "PRINT tic.PEAKWIDTH(2) * 60, tic.PEAKTAILING(2), tic.PEAKASYMMETRY(2), tic.PEAKPLATES(2)\n"
                "PRINT tic.PEAKRESOLUTION(1), tic.PEAKRESOLUTION(2), tic.PEAKSN(2), tic.PEAKTOP(2)\n"),
            0)
      << err_;
  std::istringstream out(out_);
  std::string line;
  for (int i = 0; i < 3; ++i) {
    std::getline(out, line);
    EXPECT_EQ(line, "1 1 BB") << i;
  }
  std::getline(out, line);
  EXPECT_EQ(line, "type BB");
  double width = 0, tailing = 0, asymmetry = 0, plates = 0, first = 0, resolution = 0, sn = 0, top = 0;
  out >> width >> tailing >> asymmetry >> plates >> first >> resolution >> sn >> top;
  const double truthWidth = 2.3548 * 3;  // seconds
  EXPECT_NEAR(width, truthWidth, 0.04 * truthWidth);
  EXPECT_NEAR(tailing, 1, 0.08);
  EXPECT_NEAR(asymmetry, 1, 0.1);
  EXPECT_NEAR(plates, 5.54 * std::pow(3.0 * 60 / truthWidth, 2), 0.08 * 5.54 * std::pow(3.0 * 60 / truthWidth, 2));
  EXPECT_EQ(first, 0) << "the first peak has no peak before it";
  EXPECT_NEAR(resolution, 1.18 * 60 / (2 * truthWidth), 0.3);
  // Three ions of noise 50 on the TIC: noise about 87, the apex 90000.
  EXPECT_GT(sn, 150);
  EXPECT_NEAR(top, 90000 + 600, 0.02 * 90000);

  EXPECT_EQ(Run("LOADCGRAM tic, \"run.mzML\"\nPRINT tic.PEAKSTART(4)\n"), 1);
  EXPECT_EQ(err_, "m.mac:2: error: CGRAM.PEAKSTART: argument 1: peak 4 is outside 1 to 3\n");
  WriteText("peaks.csv", "rt_min,area,abundance\n1.5,100,10\n");
  EXPECT_EQ(Run("LOADCGRAM c, \"peaks.csv\"\nPRINT c.PEAKWIDTH(1)\n"), 1);
  EXPECT_EQ(err_, "m.mac:2: error: CGRAM.PEAKWIDTH: the chromatogram's peaks were not integrated from a trace, so "
                  "they have no boundaries or figures\n");
}

// ADDPEAK and DELETEPEAK change the chromatogram's peaks as the plug-in
// sees them: its look-ups, the results file, and the plot.
TEST_F(MzmlCommands, AddPeakAndDeletePeakChangeWhatThePluginAndThePlotSee) {
  Write("run.mzML", mzml_test::MakeLcmsRun(kCompounds, Shape()));
  const std::string results = folder_.File("results.ini");
  const auto plot = [&](const char* name) { return "SAVEPLOT tic, \"" + folder_.File(name) + "\"\n"; };
  ASSERT_EQ(Run("LOADCGRAM tic, \"run.mzML\"\n" + plot("three.svg") +
                "DELETEPEAK tic, 2\n"
                "PRINT tic.GETNUMPEAKS(), tic.GETCLOSESTPEAK(2.8), tic.PEAKTIME(2) > 3.99\n" + plot("two.svg") +
                "ADDPEAK tic, 2.9, 3.1\n"
                "PRINT tic.GETNUMPEAKS(), tic.GETCLOSESTPEAK(3.0), tic.PEAKTYPE$(2)\n"
                "PRINT tic.PEAKSTART(2), tic.PEAKEND(2)\n" + plot("again.svg") +
                "FOR i = 1 TO tic.GETNUMPEAKS()\n"
                "  ADDRETRESULT tic, tic.PEAKTIME(i), tic.PEAKHEIGHT(i)\n"
                "NEXT i\n"
                "LCMS_WRITERESULTS \"" + results + "\", tic, tic, tic, 0.1, 0\n"),
            0)
      << err_;
  std::istringstream out(out_);
  std::string line;
  std::getline(out, line);
  EXPECT_EQ(line, "2 1 1");
  std::getline(out, line);
  EXPECT_EQ(line, "3 2 BB");
  std::getline(out, line);
  EXPECT_EQ(line, "2.9 3.1");
  // The manual peak's area: the compound between 2.9 and 3.1 min (two of
  // its sigmas either side: 95.4 % of it) less what lies under the line
  // between the trace there (12 s at 13.5 % of its height), in the results
  // file beside the integrated ones.
  const std::string ini = profile_test::ReadBytes(results);
  EXPECT_NE(ini.find("NumPeaks=3"), std::string::npos) << ini;
  const std::size_t peak2 = ini.find("[Peak 2]");
  ASSERT_NE(peak2, std::string::npos) << ini;
  const std::size_t time = ini.find("MSTime=", peak2), area = ini.find("MSArea=", peak2);
  EXPECT_NEAR(std::stod(ini.substr(time + 7)), 3.0, 0.2 / 60);
  const double manual = 90000 * (3 * std::sqrt(2 * M_PI) * std::erf(2 / std::sqrt(2.0)) - 12 * std::exp(-2.0));
  EXPECT_NEAR(std::stod(ini.substr(area + 7)), manual, 0.03 * manual);
  // Each peak's baseline and two boundaries are drawn in the baseline's
  // colour: three strokes a peak.
  const auto strokes = [&](const char* name) {
    const std::string svg = profile_test::ReadBytes(folder_.File(name));
    std::size_t count = 0;
    for (std::size_t at = svg.find("stroke:rgb(0%,54.901961%,27.45098%)"); at != std::string::npos;
         at = svg.find("stroke:rgb(0%,54.901961%,27.45098%)", at + 1)) {
      ++count;
    }
    return count;
  };
  EXPECT_EQ(strokes("three.svg"), 9u);
  EXPECT_EQ(strokes("two.svg"), 6u);
  EXPECT_EQ(strokes("again.svg"), 9u);
}

TEST_F(MzmlCommands, AddPeakReplacesThePeaksItOverlapsAndRefusesWhatItCannotMeasure) {
  Write("run.mzML", mzml_test::MakeLcmsRun(kCompounds, Shape()));
  ASSERT_EQ(Run("LOADCGRAM tic, \"run.mzML\"\nADDPEAK tic, 1.6, 3.5\nPRINT tic.GETNUMPEAKS(), tic.PEAKSTART(1), "
                "tic.PEAKTIME(2)\n"),
            0)
      << err_;
  std::istringstream out(out_);
  double count = 0, start = 0, second = 0;
  out >> count >> start >> second;
  EXPECT_EQ(count, 2);
  EXPECT_EQ(start, 1.6);
  EXPECT_NEAR(second, 4.0, 0.01);
  struct Refusal {
    const char* call;
    const char* reason;
  };
  WriteText("peaks.csv", "rt_min,area,abundance\n1.5,100,10\n");
  for (const Refusal& r :
       {Refusal{"ADDPEAK tic, 3.1, 2.9", "ADDPEAK: the start must come before the end"},
        Refusal{"ADDPEAK tic, 0.1, 0.7", "ADDPEAK: the peak must lie within the trace, from 0.5 to 5.5 min"},
        Refusal{"ADDPEAK tic, 3.0, 3.001", "ADDPEAK: fewer than two trace points lie between its start and end"},
        Refusal{"ADDPEAK csv, 1, 2", "ADDPEAK: the chromatogram has no trace to integrate"},
        Refusal{"DELETEPEAK tic, 4", "DELETEPEAK: argument 2: peak 4 is outside 1 to 3"},
        Refusal{"DELETEPEAK tic, 1.5", "DELETEPEAK: argument 2: expected a whole number, found 1.5"}}) {
    EXPECT_EQ(Run(std::string("LOADCGRAM tic, \"run.mzML\"\nLOADCGRAM csv, \"peaks.csv\"\n") + r.call + "\n"), 1)
        << r.call;
    EXPECT_EQ(err_, std::string("m.mac:3: error: ") + r.reason + "\n");
  }
}

// Events set before loading change the chromatograms loaded after them,
// until CLEAREVENTS; their refusals.
TEST_F(MzmlCommands, IntegrationEventsHoldForTheRunsLoadedAfterThem) {
  Write("run.mzML", mzml_test::MakeLcmsRun(kCompounds, Shape()));
  ASSERT_EQ(Run("LOADCGRAM a, \"run.mzML\"\n"
                "INTEGRATIONEVENT 2.5, 3.5, \"OFF\"\n"
                "INTEGRATIONEVENT 3.5, 4.5, \"sn\", 1000\n"
                "LOADCGRAM b, \"run.mzML\"\n"
                "CLEAREVENTS\n"
                "LOADCGRAM c, \"run.mzML\"\n"
                "PRINT a.GETNUMPEAKS(), b.GETNUMPEAKS(), c.GETNUMPEAKS(), b.PEAKTIME(1)\n"),
            0)
      << err_;
  EXPECT_EQ(out_.substr(0, 6), "3 1 3 ");
  struct Refusal {
    const char* call;
    const char* reason;
  };
  for (const Refusal& r :
       {Refusal{"INTEGRATIONEVENT 3, 2, \"OFF\"",
                "the event's range must run from a start of 0 or later to an end no earlier, in minutes"},
        Refusal{"INTEGRATIONEVENT 1, 2, \"DROP\"",
                "the event's kind must be \"OFF\", \"SN\", \"VALLEY\" or \"SKIM\", not 'DROP'"},
        Refusal{"INTEGRATIONEVENT 1, 2, \"OFF\", 3", "the event \"OFF\" takes no value"},
        Refusal{"INTEGRATIONEVENT 1, 2, \"SN\"", "the event \"SN\" needs its signal-to-noise threshold"},
        Refusal{"INTEGRATIONEVENT 1, 2, \"SN\", 0.5", "its signal-to-noise threshold must lie between 1 and 1000"},
        Refusal{"INTEGRATIONEVENT 1, 2, \"SKIM\", 2", "its skim fraction must lie between 0 and 1"}}) {
    EXPECT_EQ(Run(std::string(r.call) + "\n"), 1) << r.call;
    EXPECT_EQ(err_, std::string("m.mac:1: error: INTEGRATIONEVENT: ") + r.reason + "\n");
  }
}

// The two kinds that change baselines, as a macro sets them: a 10 % rider
// 5 sigma after its parent, skimmed at the defaults and parted by a drop
// where "SKIM", 0 holds; a pair of equal peaks parted by a drop under one
// baseline, each on its own from valley to valley where "VALLEY" holds.
// Neither changes the peaks outside its range.
const std::vector<Compound> kRiderAndPair = {{301.1410, 2.0, 3, 90000},
                                             {445.1200, 2.0 + 15.0 / 60, 3, 9000},
                                             {612.3050, 4.0, 3, 40000},
                                             {700.2000, 4.0 + 10.0 / 60, 3, 40000}};

TEST_F(MzmlCommands, SkimAndValleyEventsChangeTheBaselinesInTheirRange) {
  Write("run.mzML", mzml_test::MakeLcmsRun(kRiderAndPair, Shape()));
  const char* show =
      "PRINT c.GETNUMPEAKS(), c.PEAKTYPE$(1), c.PEAKTYPE$(2), c.PEAKTYPE$(3), c.PEAKTYPE$(4)\n"
      "PRINT c.PEAKAREA(1) / 1000, c.PEAKAREA(3) / 1000\n";
  ASSERT_EQ(Run(std::string("LOADCGRAM c, \"run.mzML\"\n") + show +
                "INTEGRATIONEVENT 1.5, 2.5, \"SKIM\", 0\n"
                "LOADCGRAM c, \"run.mzML\"\n" + show +
                "CLEAREVENTS\n"
                "INTEGRATIONEVENT 3.5, 4.5, \"valley\"\n"
                "LOADCGRAM c, \"run.mzML\"\n" + show),
            0)
      << err_;
  std::istringstream out(out_);
  std::string types[3];
  double parent[3] = {}, pair[3] = {};
  for (int k = 0; k < 3; ++k) {
    std::getline(out, types[k]);
    out >> parent[k] >> pair[k];
    out.ignore(1);
  }
  EXPECT_EQ(types[0], "4 BB T BV VB");
  EXPECT_EQ(types[1], "4 BV VB BV VB") << "the rider parted by a drop";
  EXPECT_EQ(types[2], "4 BB T BV VB");
  // A drop gives the parent the rider's front; a skim leaves the parent
  // what lies under the rider: the two areas differ, the pair's do not.
  EXPECT_NE(parent[1], parent[0]);
  EXPECT_EQ(pair[1], pair[0]);
  // Valley to valley, the first of the pair loses what lies under the
  // line between the valley and its start; the parent is as it was.
  EXPECT_LT(pair[2], 0.99 * pair[0]);
  EXPECT_EQ(parent[2], parent[0]);
}

// SETINTEGRATION's skim fraction and skim kind, as a macro sets them: a
// fraction of 0 parts the rider by a drop, and either kind skims it. (On
// this Gaussian parent, sampled at 3 points to its sigma, the tail before
// the valley is too short to fit an exponential to, so the exponential
// skim takes the tangent: both keep the same three quarters of the rider.
// A tail long enough to fit is the riders' tests' case.)
TEST_F(MzmlCommands, SetIntegrationsSkimFractionAndKindChooseHowARiderIsParted) {
  Write("run.mzML", mzml_test::MakeLcmsRun(kRiderAndPair, Shape()));
  ASSERT_EQ(Run("LOADCGRAM e, \"run.mzML\"\n"
                "SETINTEGRATION 3, 0, 0, 0.2, 0\n"
                "LOADCGRAM t, \"run.mzML\"\n"
                "SETINTEGRATION 3, 0, 0, 0\n"
                "LOADCGRAM d, \"run.mzML\"\n"
                "PRINT e.PEAKTYPE$(2), t.PEAKTYPE$(2), d.PEAKTYPE$(2)\n"
                "PRINT e.PEAKAREA(2), t.PEAKAREA(2), d.PEAKAREA(1), e.PEAKAREA(1)\n"),
            0)
      << err_;
  std::istringstream out(out_);
  std::string line;
  std::getline(out, line);
  EXPECT_EQ(line, "T T VB");
  double exponential = 0, tangent = 0, dropped = 0, skimmed = 0;
  out >> exponential >> tangent >> dropped >> skimmed;
  const double rider = 9000 * 3 * std::sqrt(2 * M_PI), parent = 90000 * 3 * std::sqrt(2 * M_PI);
  EXPECT_EQ(tangent, exponential);
  EXPECT_NEAR(tangent / rider, 0.75, 0.1);
  // The drop gives the parent its own tail beyond the valley and the
  // rider's front before it; the skim, all that lies under the skim.
  EXPECT_NEAR(dropped / parent, 1, 0.02);
  EXPECT_GT(skimmed, dropped);
}

}  // namespace
}  // namespace quillet::test
