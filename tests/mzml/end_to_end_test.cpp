// The whole path through the built quillet-host: a macro loads a run from
// an mzML file, integrates its TIC, takes the spectrum at each TIC peak's
// own time (PEAKTIME) and keeps a result there with the spectrum's base
// peak as its ion, writes the results file and the plot; the test reads
// both back.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "mzml_writer.hpp"
#include "png_file.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The keys of section `section` of an INI text.
std::map<std::string, std::string> Section(const std::string& ini, const std::string& section) {
  std::map<std::string, std::string> keys;
  std::istringstream in(ini);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() == '[') {
      inside = line == "[" + section + "]";
      continue;
    }
    const std::size_t equals = line.find('=');
    if (inside && equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
  }
  return keys;
}

// Three compounds, each with an isotope ion 1.00335 above it at a third of
// its height, and noise ions; the spectrum's base peak is the compound's ion.
const std::vector<mzml_test::Compound> kCompounds = {
    {301.1410, 2.0, 3, 40000}, {302.1444, 2.0, 3, 13000}, {445.1200, 3.0, 3, 90000},
    {446.1234, 3.0, 3, 30000}, {612.3050, 4.0, 3, 25000}, {613.3084, 4.0, 3, 8000}};

TEST(EndToEnd, ARunIsIntegratedAndItsPeaksKeptAsResultsInTheFileAndThePlot) {
  profile_test::TempFolder folder;
  mzml_test::RunShape shape;
  shape.startMinutes = 0.5;
  shape.endMinutes = 5.5;
  shape.noise = 50;
  shape.baseline = 100;
  shape.seed = 21;
  mzml_test::Style style;
  style.mz.compression = mzml_test::Compression::Zlib;
  style.intensity.compression = mzml_test::Compression::Zlib;
  mzml_test::WriteMzmlFile(folder.File("run.mzML"), mzml_test::MakeLcmsRun(kCompounds, shape, 8), style);

  // Each TIC peak's time comes from the run's integration (PEAKTIME), not
  // from the macro: the results file's times below are the compounds' own.
  std::ofstream(folder.File("process.mac")) <<
      "LOADCGRAM tic, \"run.mzML\"\n"
      "LOADCGRAM bpc, \"run.mzML\", \"BPC\"\n"
      "n = tic.GETNUMPEAKS()\n"
      "PRINT \"TIC peaks:\", n\n"
      "FOR p = 1 TO n\n"
      "  rt = tic.PEAKTIME(p)\n"
      "  LOADMS s, \"run.mzML\", rt\n"
      "  basemz = 0\n"
      "  baseab = 0\n"
      "  FOR k = 1 TO s.GETNUMPEAKS()\n"
      "    GETPEAKVAL s, k, mz, ab\n"
      "    IF ab > baseab THEN\n"
      "      basemz = mz\n"
      "      baseab = ab\n"
      "    ENDIF\n"
      "  NEXT k\n"
      "  ADDRETRESULT tic, rt, baseab\n"
      "  ADDIONITEM tic, rt, basemz, baseab\n"
      "NEXT p\n"
      "LCMS_WRITERESULTS \"run-results.ini\", tic, bpc, bpc, 0.1, 0\n"
      "SAVEPLOT tic, \"run.png\"\n";
  const std::string command = "cd '" + folder.path() + "' && '" QUILLET_HOST_PATH "' run process.mac --ini-dir . " +
                              ">stdout.txt 2>stderr.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0) << ReadText(folder.File("stderr.txt"));
  EXPECT_EQ(ReadText(folder.File("stdout.txt")), "TIC peaks: 3\n");
  EXPECT_EQ(ReadText(folder.File("stderr.txt")), "");

  const std::string ini = ReadText(folder.File("run-results.ini"));
  EXPECT_EQ(Section(ini, "Header")["NumPeaks"], "3");
  const double ions[] = {301.15, 445.1, 612.3};  // read back in twentieths
  for (int p = 1; p <= 3; ++p) {
    auto peak = Section(ini, "Peak " + std::to_string(p));
    // The apex within 0.2 of a scan (1 s), and PEAKTIME keeps whole
    // milliseconds.
    EXPECT_NEAR(std::stod(peak["MSTime"]), 1.0 + p, 0.2 / 60 + 0.001) << p;
    // The TIC peak's area: both ions of the compound, intensity x seconds.
    const double height = kCompounds[2 * (p - 1)].height + kCompounds[2 * (p - 1) + 1].height;
    EXPECT_NEAR(std::stod(peak["MSArea"]), height * 3 * std::sqrt(2 * M_PI), 0.03 * height * 7.5) << p;
    EXPECT_FALSE(peak["LCTime"].empty()) << "the BPC peak at the same time is the LC peak " << p;
    EXPECT_EQ(peak["NumIons"], "1") << p;
    EXPECT_NEAR(std::stod(peak["Ion1"]), ions[p - 1], 0.051) << p;
  }

  const quillet::test::PngPixels plot(folder.File("run.png"));
  ASSERT_TRUE(plot.loaded());
  EXPECT_EQ(plot.width(), 900);
  // The baselines under the peaks are drawn in their own colour.
  EXPECT_GT(plot.ColorIn({0, 0, plot.width(), plot.height()}, RGB(0, 140, 70)), 50);
}

}  // namespace
