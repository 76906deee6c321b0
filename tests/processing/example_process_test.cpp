// examples/lcms-process.mac run by quillet-host as scripts/run-example runs
// it: its results file holds each compound at its UV time with its masses
// and charge ranges within the deconvolution's goals (the mass within 1 Da
// up to 30 kDa and within 0.005 % above, the charges within 1), it draws
// its two pictures, and it sets what it found against the run's truth.
#include <gtest/gtest.h>

#include <cmath>

#include "host_process.hpp"
#include "png_file.hpp"
#include "processed_run.hpp"
#include "temp_folder.hpp"

namespace processing_test {
namespace {

namespace fs = std::filesystem;

TEST(ExampleProcess, ResultsFileHoldsEachCompoundAtItsUvTimeWithinTheGoals) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  const fs::path source = QUILLET_SOURCE_DIR;
  fs::copy_file(source / "examples" / "korvane.ini", folder / "korvane.ini");
  const batch_test::Finished run = batch_test::RunHost(
      folder, {"run", (source / "examples" / "lcms-process.mac").string(), "--ini-dir", folder.string(), "--set",
               "_INSTNUM=1", "--set", "_APPNAME$=QUILLETHOST", "--set", "_EXEPATH$=" + folder.string() + "/"});
  ASSERT_EQ(run.exit, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");

  const std::vector<Row> rows = ReadResultsFile(folder / "protein-mix-results.ini");
  int compounds = 0;
  for (const Compound& c : Truth()) {
    if (!c.uv || !c.mass) continue;
    ++compounds;
    const Row* row = nullptr;
    for (const Row& r : rows) {
      if (r.msTime && r.lcTime && std::abs(*r.lcTime - *c.uv) <= 0.03) row = &r;
    }
    ASSERT_NE(row, nullptr) << c.name << " at its UV time " << *c.uv;
    const MolecularWeight* w = NearestWeight(*row, *c.mass);
    ASSERT_NE(w, nullptr) << c.name;
    EXPECT_TRUE(MassWithinGoal(w->weight, *c.mass)) << c.name << ": " << w->weight << " for " << *c.mass;
    EXPECT_LE(std::abs(w->lowCharge - c.low), 1) << c.name << ": " << w->lowCharge;
    EXPECT_LE(std::abs(w->highCharge - c.high), 1) << c.name << ": " << w->highCharge;
  }
  EXPECT_EQ(compounds, 5);

  EXPECT_NE(run.out.find("\n5 of 5 masses found within the goals\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  Peak   UV min   MS min     MS area  Masses, Da (charges)\n"), std::string::npos)
      << "the example asks for the text report";
  for (const char* picture : {"protein-mix.png", "protein-mix-masses.png"}) {
    EXPECT_TRUE(quillet::test::ReadPngHeader((folder / picture).string()).valid) << picture;
  }
}

}  // namespace
}  // namespace processing_test
