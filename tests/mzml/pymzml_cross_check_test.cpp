// Our reader against an independent one: Debian's pymzml, run by
// /usr/bin/python3, reads the same plain and zlib fixtures, and the two
// agree on the number of MS1 spectra, the sum of the summed TIC and the
// peaks of the spectrum taken at a time. Skipped, saying why, where pymzml
// is not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mzml_writer.hpp"
#include "runs/mzml/reader/run_queries.hpp"
#include "temp_folder.hpp"

namespace {

namespace mzml = host::runs::mzml;
namespace runs = host::runs;

// Writes a small synthetic run with one MS2 spectrum added, has the Python script read that file
// in a child process, then reads it again with our reader and compares the two. The script's
// output is positional: the count of all spectra, the count of MS1 spectra, the summed TIC, the
// chosen spectrum's time, then one line for each of its peaks. A change to that order has to be
// made in the script and in the test's indices together.
constexpr const char* kPython = "/usr/bin/python3";

bool HavePymzml() {
  // The exit status alone answers: a missing interpreter gives a nonzero status just as a failed
  // import does.
  const std::string probe = std::string(kPython) + " -c 'import pymzml' >/dev/null 2>&1";
  return std::system(probe.c_str()) == 0;
}

// What the script prints, line by line.
std::vector<std::string> RunScript(const std::string& file, double minutes) {
  const std::string command = std::string(kPython) + " '" + QUILLET_SOURCE_DIR "/tests/mzml/pymzml_check.py' '" +
                              file + "' " + std::to_string(minutes);
  // pclose waits for the child, but its status is dropped here, so a script that fails shows up as
  // too few lines.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::vector<std::string> lines;
  if (!pipe) return lines;
  // A line longer than 511 characters would arrive as several entries and shift those after it.
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe.get()) != nullptr) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The leading word is a label and is skipped, so numbers count from 1: for "peak 445.12 800",
// which = 2 gives 800.
double Field(const std::string& line, int which) {
  std::istringstream in(line);
  std::string word;
  double value = 0;
  in >> word;
  for (int i = 0; i < which; ++i) in >> value;
  return value;
}

class PymzmlCrossCheck : public ::testing::TestWithParam<mzml_test::Compression> {};

TEST_P(PymzmlCrossCheck, AgreesOnSpectraTicAndTheSpectrumAtATime) {
  if (!HavePymzml()) GTEST_SKIP() << "pymzml is not installed for " << kPython << " (Debian: python3-pymzml)";
  const std::vector<mzml_test::Compound> compounds = {{195.0877, 1.5, 3, 50000}, {445.12, 2.5, 3, 80000}};
  mzml_test::RunShape shape;
  shape.endMinutes = 4;
  shape.noise = 30;
  shape.seed = 9;
  mzml_test::Run run = mzml_test::MakeLcmsRun(compounds, shape, 6);
  // An MS2 spectrum, which neither counts as MS1.
  mzml_test::Spectrum ms2 = run.spectra[10];
  ms2.msLevel = 2;
  // The total is now one more than the MS1 count, so the two counts checked below must differ.
  run.spectra.insert(run.spectra.begin() + 11, ms2);
  mzml_test::Style style;
  style.mz = {mzml_test::Precision::Float64, GetParam()};
  style.intensity = {mzml_test::Precision::Float32, GetParam()};
  profile_test::TempFolder folder;
  const std::string file = folder.File("run.mzML");
  mzml_test::WriteMzmlFile(file, run, style);

  const std::vector<std::string> theirs = RunScript(file, 2.5);
  ASSERT_GE(theirs.size(), 4u) << "pymzml_check.py printed too little";
  auto opened = mzml::RunBytes::OpenFile(file);
  ASSERT_TRUE(std::holds_alternative<std::unique_ptr<mzml::RunBytes>>(opened));
  const auto& bytes = *std::get<std::unique_ptr<mzml::RunBytes>>(opened);
  auto tic = mzml::ReadRunChromatogram(bytes, runs::ChromatogramChoice::TotalIon());
  // The message is evaluated only on failure, when the variant does hold the string.
  ASSERT_TRUE(std::holds_alternative<runs::RunTrace>(tic)) << std::get<std::string>(tic);
  const auto& trace = std::get<runs::RunTrace>(tic);
  double sum = 0;
  for (const double v : trace.intensities) sum += v;

  EXPECT_EQ(Field(theirs[0], 1), static_cast<double>(run.spectra.size()));
  EXPECT_EQ(Field(theirs[1], 1), static_cast<double>(trace.minutes.size()));
  EXPECT_NEAR(Field(theirs[2], 1), sum, 1e-9 * sum);

  auto spectrum = mzml::ReadSpectrumNear(bytes, 2.5);
  ASSERT_TRUE(std::holds_alternative<runs::RunSpectrum>(spectrum)) << std::get<std::string>(spectrum);
  const auto& ours = std::get<runs::RunSpectrum>(spectrum);
  EXPECT_NEAR(Field(theirs[3], 1), ours.scanMinutes, 1e-9);
  // The earlier check for four lines keeps this unsigned subtraction from wrapping, and stopping
  // here keeps the loop within both lists.
  ASSERT_EQ(theirs.size() - 4, ours.mz.size());
  for (std::size_t i = 0; i < ours.mz.size(); ++i) {
    EXPECT_NEAR(Field(theirs[4 + i], 1), ours.mz[i], 1e-9 * ours.mz[i]) << "peak " << i;
    // Intensities were stored as 32-bit floats, hence the wider tolerance; the added 1 keeps it
    // above zero for an intensity of 0.
    EXPECT_NEAR(Field(theirs[4 + i], 2), ours.intensities[i], 1e-6 * (1 + ours.intensities[i])) << "peak " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, PymzmlCrossCheck,
                         ::testing::Values(mzml_test::Compression::None, mzml_test::Compression::Zlib),
                         [](const auto& param) {
                           return std::string(param.param == mzml_test::Compression::None ? "Plain" : "Zlib");
                         });

}  // namespace
