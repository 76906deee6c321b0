// quillet-host info RUN, as a user runs it: what a run holds, told in
// lines, and a file that is no run refused in words.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "mzml_writer.hpp"
#include "temp_folder.hpp"

namespace {

// Binary mode keeps every byte, so the comparisons below also check line endings. A file that
// can't be opened reads as an empty string.
std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Told {
  int exit = -1;
  std::string out, err;
};

// The shell changes into the folder first, so the program gets the bare file name and its messages
// can be compared with that name. The single quotes let paths hold spaces, but not a single quote.
// Each call overwrites out.txt and err.txt.
Told Info(profile_test::TempFolder& folder, const std::string& file) {
  const std::string command =
      "cd '" + folder.path() + "' && '" QUILLET_HOST_PATH "' info '" + file + "' >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  Told told;
  // std::system returns a wait status, not the exit code: on Linux an exit of 2 arrives as 512. A
  // status that is no normal exit becomes -1, which matches no expected code.
  told.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  told.out = ReadText(folder.File("out.txt"));
  told.err = ReadText(folder.File("err.txt"));
  return told;
}

TEST(InfoCommand, TellsTheSpectraByLevelAndTheStoredChromatograms) {
  profile_test::TempFolder folder;
  mzml_test::Run run;
  for (int i = 0; i < 4; ++i) {
    mzml_test::Spectrum s;
    s.scanMinutes = 0.5 + 0.25 * i;
    // Only the first MS1 spectrum is centroid, which gives the 3 profile and 1 centroid expected
    // below.
    s.profile = i > 0;
    s.mz = {150.0 + i, 445.1203, 1499.8765};
    s.intensities = {10, 20, 30};
    run.spectra.push_back(s);
    mzml_test::Spectrum ms2 = s;
    ms2.msLevel = 2;
    // MS1 times run 0.5, 0.75, 1, 1.25, so the MS2 times run 0.6 to 1.35.
    ms2.scanMinutes = s.scanMinutes + 0.1;
    ms2.profile = false;
    ms2.mz = {85.0284, 300.5};
    ms2.intensities = {1, 2};
    run.spectra.push_back(ms2);
  }
  run.chromatograms = {{"TIC", mzml_test::ChromatogramKind::TotalIon, {0.5, 0.75, 1, 1.25}, {60, 60, 60, 60}},
                       {"SRM SIC Q1=445.3 Q3=112.1", mzml_test::ChromatogramKind::SelectedReaction, {1, 2}, {3, 4}},
                       {"DAD1 A, Sig=254,4", mzml_test::ChromatogramKind::Absorption, {0.5, 1, 1.5}, {0.2, 0.5, 0.1}},
                       {"pump", mzml_test::ChromatogramKind::Pressure, {0, 10}, {4.5e7, 4.6e7}}};
  std::string text = mzml_test::WriteMzml(run);
  // One MS2 spectrum without a scan start time.
  const std::size_t at = text.find("accession=\"MS:1000016\"", text.find("id=\"scan=4\""));
  // Both strings are 22 characters long, so no later byte moves and the offsets in the file's
  // index still hold. If the search found nothing, replace would throw.
  text.replace(at, 22, "accession=\"MS:1000017\"");
  // The temporary stream closes at the end of this statement, so the whole file is written before
  // the command reads it.
  std::ofstream(folder.File("run.mzML"), std::ios::binary) << text;
  const Told told = Info(folder, "run.mzML");
  EXPECT_EQ(told.exit, 0) << told.err;
  EXPECT_EQ(told.err, "");
  EXPECT_EQ(told.out,
            "run.mzML: mzML, indexed, run 'run-1'\n"
            "spectra: 8 (1 has no scan start time and is passed over)\n"
            "  MS1: 4 spectra, 0.5 to 1.25 min, m/z 150 to 1499.88, 3 profile, 1 centroid\n"
            "  MS2: 4 spectra, 0.6 to 1.35 min, m/z 85.0284 to 300.5, centroid\n"
            "stored chromatograms: 4\n"
            "  #1 'TIC': total ion current, 4 points\n"
            "  #2 'SRM SIC Q1=445.3 Q3=112.1': selected reaction monitoring, 2 points\n"
            "  #3 'DAD1 A, Sig=254,4': absorption, 3 points\n"
            "  #4 'pump': pressure, 2 points\n");
}

TEST(InfoCommand, AFileThatIsNoRunIsRefused) {
  profile_test::TempFolder folder;
  std::ofstream(folder.File("peaks.csv")) << "rt_min,area,abundance\n1,2,3\n";
  const Told table = Info(folder, "peaks.csv");
  EXPECT_EQ(table.exit, 2);
  EXPECT_EQ(table.out, "");
  EXPECT_EQ(table.err,
            "quillet-host: peaks.csv: it is not an mzML file: it is not XML (syntax error at line 1, "
            "column 1)\n");
  // This name is never created in the folder, and the message must give both the name as typed and
  // the full path tried.
  const Told missing = Info(folder, "none.mzML");
  EXPECT_EQ(missing.exit, 2);
  EXPECT_EQ(missing.err, "quillet-host: none.mzML: no such file (tried " + folder.File("none.mzML") +
                             "; names on the command line are taken from the current folder)\n");
}

}  // namespace
