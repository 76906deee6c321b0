// Who answers the dialogs of a quillet-host run: windows when a display
// answers and nothing else is asked for, an error before the macro runs when
// --ui gui has no display, and the immediate OK without one.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "temp_folder.hpp"
#include "png_file.hpp"
#include "xvfb_display.hpp"

namespace quillet::test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char* const kMacro = "PRINT \"before\"\nLCMSSetRptOptions\nPRINT \"button\", _BUTTON\n";

struct HostRun {
  int exit = -1;
  std::string out, err;
};

// quillet-host with the environment cleared of displays and then given
// `environment`, in a folder of its own.
HostRun RunHost(const std::string& name, const std::string& environment, const std::string& options) {
  const fs::path folder = fs::path(TempPath("ui-choice")) / name;
  fs::create_directories(folder);
  std::ofstream(folder / "m.mac") << kMacro;
  const std::string command = "cd '" + folder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " + environment +
                              " timeout 60 '" QUILLET_HOST_PATH "' run m.mac " + options + " >stdout.txt 2>stderr.txt";
  const int status = std::system(command.c_str());
  HostRun run;
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = profile_test::ReadBytes((folder / "stdout.txt").string());
  run.err = profile_test::ReadBytes((folder / "stderr.txt").string());
  return run;
}

struct NoDisplayCase {
  std::string name;
  std::string environment;
  std::string reason;
};

void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << c.name; }

class GuiWithoutDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(GuiWithoutDisplay, IsAnErrorBeforeTheMacroRuns) {
  const NoDisplayCase& c = GetParam();
  const HostRun run = RunHost(c.name, c.environment, "--ui gui");
  EXPECT_EQ(run.exit, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "quillet-host: --ui gui: " + c.reason + "; use ok, cancel or script:FILE\n");
}

INSTANTIATE_TEST_SUITE_P(
    Displays, GuiWithoutDisplay,
    ::testing::Values(NoDisplayCase{"unset", "", "no display (DISPLAY and WAYLAND_DISPLAY are not set)"},
                      NoDisplayCase{"absent", "DISPLAY=:32767", "cannot connect to the display :32767"},
                      // The windows are X windows: a Wayland display alone is not
                      // what is missing, whether it answers or not.
                      NoDisplayCase{"no_wayland", "WAYLAND_DISPLAY=no-such-socket XDG_RUNTIME_DIR=/nonexistent",
                                    "DISPLAY is not set, and the windows need an X display (WAYLAND_DISPLAY alone "
                                    "is not one; XWayland gives a DISPLAY)"}),
    [](const auto& param) { return param.param.name; });

TEST(UiDefault, WithADisplayThatDoesNotAnswerIsOkAndSaysSo) {
  const HostRun run = RunHost("default-absent", "DISPLAY=:32767", "");
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.out, "before\nbutton 1\n");
  EXPECT_NE(run.err.find("no --ui given: dialogs are answered as if OK were pressed"), std::string::npos) << run.err;
}

TEST(UiDefault, WithADisplayIsAWindow) {
  if (!XvfbDisplay::Installed() || !XvfbDisplay::ToolInstalled("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
  XvfbDisplay display;
  ASSERT_TRUE(display.Start()) << display.error();
  HostRun run;
  std::thread host([&] { run = RunHost("default-window", "DISPLAY=" + display.name(), ""); });
  // The dialog's window appears; Escape cancels it.
  std::string id = RunTool(display, {"timeout", "15", "xdotool", "search", "--sync", "--onlyvisible", "--name",
                                     "^Print Options$"});
  id = id.substr(0, id.find('\n'));
  EXPECT_FALSE(id.empty());
  if (!id.empty()) {
    std::this_thread::sleep_for(300ms);
    RunTool(display, {"xdotool", "windowfocus", id});
    RunTool(display, {"xdotool", "key", "Escape"});
  }
  host.join();
  EXPECT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.out, "before\nbutton 2\n");
  // Nobody was answered for: the host says nothing (a sanitizer build may
  // add its leak summary).
  EXPECT_EQ(run.err.find("quillet-host:"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace quillet::test
