// A run interrupted while a window of the host waits for its user: the
// window closes as its close box would close it, and the run ends as any
// interrupted run does (exit status 130, "interrupted" said).
#include <signal.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host_process.hpp"
#include "temp_folder.hpp"
#include "xvfb_display.hpp"

namespace {

namespace fs = std::filesystem;
using quillet::test::XvfbDisplay;

// One way to bring up a window: the macro that opens it and then prints "after", and the further
// arguments its run needs.
struct WindowCase {
  const char* name;
  const char* macro;
  std::vector<std::string> options;
};
void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }


class InterruptedWindow : public ::testing::TestWithParam<WindowCase> {};

TEST_P(InterruptedWindow, ClosesAndTheRunEnds) {
  if (!XvfbDisplay::Installed() || !XvfbDisplay::ToolInstalled("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
  XvfbDisplay display;
  ASSERT_TRUE(display.Start()) << display.error();
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  batch_test::WriteFile(folder / "peaks.csv", "rt_min,area,abundance\n1.0,150.5,20\n2.0,300,45.5\n");
  batch_test::WriteFile(folder / "m.mac", GetParam().macro);
  std::vector<std::string> args = {"run", "m.mac"};
  args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
  batch_test::HostProcess::Options options;
  // HostProcess unsets DISPLAY in the child before it applies this list, so the host sees the
  // test's own display and not the user's.
  options.environment = {{"DISPLAY", display.name()}};
  batch_test::HostProcess run(folder, args, options);
  // Its window is up.
  ASSERT_TRUE(batch_test::WaitFor([&] {
    // The pattern "." matches any window name that is not empty. The display was started for this
    // test, so a visible named window is taken to be the host's.
    return !quillet::test::RunTool(display, {"xdotool", "search", "--onlyvisible", "--name", "."}).empty();
  }));
  run.Signal(SIGINT);
  // A window that ignored the signal would get the process killed after 20 seconds, and the exit
  // status would be 137 instead of 130.
  const batch_test::Finished finished = run.Wait(std::chrono::seconds(20));
  EXPECT_EQ(finished.exit, 130) << finished.err;
  EXPECT_NE(finished.err.find("interrupted (SIGINT)\n"), std::string::npos) << finished.err;
  // The PRINT behind the window's statement must not run once the window has closed.
  EXPECT_EQ(finished.out.find("after"), std::string::npos) << finished.out;
}

// One window is opened by a macro statement that plots, the other is a dialog, which needs --ui
// gui to be shown to a user.
INSTANTIATE_TEST_SUITE_P(
    Windows, InterruptedWindow,
    ::testing::Values(WindowCase{"ShowPlot", "LOADCGRAM cg, \"peaks.csv\"\nSHOWPLOT cg\nPRINT \"after\"\n",
                                 {"--plugin", FAKE_PLUGIN_PATH}},
                      WindowCase{"Dialog", "LCMSSetRunOptions\nPRINT \"after\"\n", {"--ui", "gui"}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
