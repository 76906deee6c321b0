// What a chromatogram keeps of its integration, as a macro reads it:
// c.NUMINTEGPARAMS() and c.INTEGPARAM(k) give the integrator's
// parameters as SETINTEGRATION had them when the chromatogram was loaded,
// also after the settings change and in a copy; a chromatogram from a peak
// table keeps none, and a parameter that is not there is refused.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace report_test {
namespace {

namespace fs = std::filesystem;

struct Ran {
  int exit = -1;
  std::string out, err;
};

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Ran RunMacro(const std::string& macro) {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const fs::path folder = fs::path(REPORT_BUILD_DIR) / "methods" / test->name();
  fs::remove_all(folder);
  fs::create_directories(folder);
  fs::create_symlink(fs::path(QUILLET_SOURCE_DIR) / "examples" / "data" / "lcms-run.mzML", folder / "run.mzML");
  std::ofstream(folder / "peaks.csv") << "rt_min,area,abundance\n2.5,1000,52000\n";
  std::ofstream(folder / "m.mac") << macro;
  const std::string command =
      "cd '" + folder.string() + "' && '" QUILLET_HOST_PATH "' run m.mac >stdout.txt 2>stderr.txt";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(folder / "stdout.txt"),
          ReadAll(folder / "stderr.txt")};
}

// The first three parameters are the S/N threshold, the smoothing width and
// the minimum peak width; the integrator may have more after them.
TEST(IntegrationMethods, AChromatogramKeepsTheParametersItWasIntegratedWith) {
  const Ran ran = RunMacro(
      "SETINTEGRATION 4, 5, 1\n"
      "LOADCGRAM before, \"run.mzML\"\n"
      "SETINTEGRATION 5, 9, 2\n"
      "LOADCGRAM tic, \"run.mzML\"\n"
      "SETINTEGRATION 8, 3\n"
      "COPYOBJ copy, tic\n"
      "PRINT before.INTEGPARAM(1), before.INTEGPARAM(2), before.INTEGPARAM(3)\n"
      "PRINT tic.INTEGPARAM(1), tic.INTEGPARAM(2), tic.INTEGPARAM(3)\n"
      "PRINT copy.INTEGPARAM(1), copy.INTEGPARAM(2), copy.INTEGPARAM(3)\n"
      "PRINT before.NUMINTEGPARAMS() = tic.NUMINTEGPARAMS(), tic.NUMINTEGPARAMS() >= 3\n"
      "LOADCGRAM table, \"peaks.csv\"\n"
      "PRINT table.NUMINTEGPARAMS()\n");
  ASSERT_EQ(ran.exit, 0) << ran.err;
  EXPECT_EQ(ran.out, "4 5 1\n5 9 2\n5 9 2\n1 1\n0\n");
  EXPECT_EQ(ran.err, "");
}

TEST(IntegrationMethods, AParameterThatIsNotThereIsRefused) {
  const Ran counted = RunMacro("LOADCGRAM tic, \"run.mzML\"\nPRINT tic.NUMINTEGPARAMS()\n");
  ASSERT_EQ(counted.exit, 0) << counted.err;
  const std::string n = counted.out.substr(0, counted.out.find('\n'));
  const std::string past = std::to_string(std::stoi(n) + 1);
  struct Case {
    std::string call;
    std::string refusal;
  };
  for (const Case& c :
       {Case{"tic.INTEGPARAM(" + past + ")", "argument 1: parameter " + past + " is outside 1 to " + n},
        Case{"tic.INTEGPARAM(0)", "argument 1: parameter 0 is outside 1 to " + n},
        Case{"tic.INTEGPARAM(1.5)", "argument 1: expected a whole number, found 1.5"},
        Case{"table.INTEGPARAM(1)",
             "argument 1: there is no parameter 1: the chromatogram was not integrated by the host (its peaks came "
             "from a table)"}}) {
    SCOPED_TRACE(c.call);
    const Ran ran = RunMacro("LOADCGRAM tic, \"run.mzML\"\nLOADCGRAM table, \"peaks.csv\"\nPRINT " + c.call + "\n");
    EXPECT_EQ(ran.exit, 1);
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, "m.mac:3: error: CGRAM.INTEGPARAM: " + c.refusal + "\n");
  }
}

}  // namespace
}  // namespace report_test
