// examples/lcms-process.mac run by quillet-host as scripts/run-example runs
// it: its results file holds each compound at its UV time with its masses
// and charge ranges within the deconvolution's goals (the mass within 1 Da
// up to 30 kDa and within 0.005 % above, the charges within 1), it draws
// its two pictures, and it sets what it found against the run's truth.
// With --set _DIALOGS=1 it sets the options in their dialogs: answered by
// a dialog script, and as windows on a virtual display.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "host_process.hpp"
#include "png_file.hpp"
#include "processed_run.hpp"
#include "temp_folder.hpp"
#include "xvfb_display.hpp"

namespace processing_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kSource = QUILLET_SOURCE_DIR;

// The example's command line in `folder`, with `more` after it.
std::vector<std::string> ExampleArgs(const fs::path& folder, const std::vector<std::string>& more = {}) {
  fs::copy_file(kSource / "examples" / "korvane.ini", folder / "korvane.ini", fs::copy_options::overwrite_existing);
  std::vector<std::string> args = {"run",   (kSource / "examples" / "lcms-process.mac").string(),
                                   "--ini-dir", folder.string(),
                                   "--set", "_INSTNUM=1",
                                   "--set", "_APPNAME$=QUILLETHOST",
                                   "--set", "_EXEPATH$=" + folder.string() + "/"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// Every compound the UV and the MS both see has a row at its UV time, with
// its masses and charges within the goals.
void ExpectEachCompoundWithinTheGoals(const std::vector<Row>& rows) {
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
}

TEST(ExampleProcess, ResultsFileHoldsEachCompoundAtItsUvTimeWithinTheGoals) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  const batch_test::Finished run = batch_test::RunHost(folder, ExampleArgs(folder));
  ASSERT_EQ(run.exit, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");

  ExpectEachCompoundWithinTheGoals(ReadResultsFile(folder / "protein-mix-results.ini"));
  EXPECT_NE(run.out.find("\n5 of 5 masses found within the goals\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  Peak   UV min   MS min     MS area  Masses, Da (charges)\n"), std::string::npos)
      << "the example asks for the text report";
  for (const char* picture : {"protein-mix.png", "protein-mix-masses.png"}) {
    EXPECT_TRUE(quillet::test::ReadPngHeader((folder / picture).string()).valid) << picture;
  }
}

// The dialogs open on the example's values, and what the user changes in
// them is what PROCESSRUN follows: deconvolution switched off in the Run
// Options dialog gives results without masses, and the example does not
// blame the installation for it.
TEST(ExampleProcess, DialogsOpenOnTheExampleValuesAndSteerTheProcessing) {
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  batch_test::WriteFile(folder / "answer.ui",
                        "dialog 104\n"
                        "expect checked 400\nexpect checked 410\nexpect text 440 \"1.0\"\nexpect checked 450\n"
                        "expect checked 470\nexpect checked 480\nexpect checked 490\nexpect text 510 \"20.0\"\n"
                        "expect checked 515\nexpect checked 520\nexpect unchecked 530\n"
                        "click 520\npress OK\n"
                        "dialog 101\n"
                        "expect text 600 \"2.57\"\nexpect text 610 \"2.30\"\nexpect text 620 \"0.20\"\n"
                        "expect text 630 \"7.22\"\nexpect text 640 \"6.90\"\nexpect text 650 \"0.20\"\n"
                        "press OK\n");
  const batch_test::Finished run = batch_test::RunHost(
      folder, ExampleArgs(folder, {"--set", "_DIALOGS=1", "--ui", "script:" + (folder / "answer.ui").string()}));
  ASSERT_EQ(run.exit, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out.find("Deconvolution is not offered"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("; not deconvoluted\n"), std::string::npos) << run.out;
  const std::vector<Row> rows = ReadResultsFile(folder / "protein-mix-results.ini");
  int results = 0;
  for (const Row& row : rows) {
    if (!row.msTime) continue;
    ++results;
    EXPECT_TRUE(row.molecularWeights.empty()) << *row.msTime;
    EXPECT_FALSE(row.ions.empty()) << *row.msTime;
  }
  EXPECT_EQ(results, 4);
}

// Under --ui gui the two dialogs are windows; OK (Enter) in each keeps the
// example's values, and the results are the example's.
TEST(ExampleProcess, DialogWindowsUnderGuiKeepTheExampleValues) {
  using quillet::test::XvfbDisplay;
  if (!XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
  if (!XvfbDisplay::ToolInstalled("xdotool")) GTEST_SKIP() << "xdotool is not installed (package xdotool)";
  XvfbDisplay display;
  ASSERT_TRUE(display.Start()) << display.error();
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  // A sanitizer build excuses fontconfig's caches once a window has opened
  // (host/cli/leak_check_exceptions.cpp); the list of what it excused is
  // not printed, so the error stream shows a real leak alone.
  batch_test::HostProcess host(
      folder, ExampleArgs(folder, {"--set", "_DIALOGS=1", "--ui", "gui"}),
      {.environment = {{"DISPLAY", display.name()}, {"LSAN_OPTIONS", "print_suppressions=0"}}});
  for (const char* title : {"Run Options", "Peak Alignment"}) {
    std::string window;
    const bool shown = batch_test::WaitFor(
        [&] {
          std::istringstream ids(quillet::test::RunTool(display, {"xdotool", "search", "--onlyvisible", "--name", title}));
          return static_cast<bool>(ids >> window);
        },
        30s);
    ASSERT_TRUE(shown) << "no " << title << " window";
    quillet::test::RunTool(display, {"xdotool", "windowfocus", "--sync", window});
    quillet::test::RunTool(display, {"xdotool", "key", "Return"});
    batch_test::WaitFor(
        [&] {
          return quillet::test::RunTool(display, {"xdotool", "search", "--onlyvisible", "--name", title}).empty();
        },
        10s);
  }
  const batch_test::Finished run = host.Wait(60s);
  ASSERT_EQ(run.exit, 0) << run.out << run.err;
  EXPECT_EQ(run.err, "");
  ExpectEachCompoundWithinTheGoals(ReadResultsFile(folder / "protein-mix-results.ini"));
  EXPECT_NE(run.out.find("\n5 of 5 masses found within the goals\n"), std::string::npos) << run.out;
}

// The pictures docs/processing.md shows are in the tree: the deconvoluted
// masses at the mixture's peak and the MS chromatogram PROCESSRUN draws
// (scripts/processing-pictures draws them again).
TEST(ExampleProcess, ProcessingDocsShowItsPictures) {
  std::ifstream in(kSource / "docs" / "processing.md");
  std::stringstream text;
  text << in.rdbuf();
  for (const char* picture : {"images/protein-mix-masses.png", "images/protein-mix.png"}) {
    EXPECT_NE(text.str().find(std::string("](") + picture + ")"), std::string::npos) << picture;
    const auto header = quillet::test::ReadPngHeader((kSource / "docs" / picture).string());
    EXPECT_TRUE(header.valid) << picture;
  }
}

}  // namespace
}  // namespace processing_test
