// SHOWPLOT in a batch run without any display: quillet-host says so once on
// the error stream and the macro runs to its end, whatever --ui says.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "temp_folder.hpp"
#include "png_file.hpp"

namespace quillet::test {
namespace {

namespace fs = std::filesystem;

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

struct NoDisplayCase {
  std::string environment;  // what `env` is given before the host
  std::string options;      // after the macro's name
  std::string reason;       // what the warning says
};

void PrintTo(const NoDisplayCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.environment) << " " << ::testing::PrintToString(c.options);
}

class ShowPlotWithoutDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(ShowPlotWithoutDisplay, SaysSoOnceAndTheMacroGoesOn) {
  const NoDisplayCase& c = GetParam();
  const fs::path folder = fs::path(TempPath("showplot-nodisplay")) /
                          std::to_string(std::hash<std::string>{}(c.environment + c.options));
  fs::create_directories(folder);
  std::ofstream(folder / "peaks.csv") << "rt_min,area,abundance\n2.5,1000,52000\n";
  std::ofstream(folder / "plot.mac") << "LOADCGRAM cg, \"peaks.csv\"\nSHOWPLOT cg\nPRINT \"between\"\n"
                                        "SHOWPLOT cg, \"again\"\nPRINT \"after\"\n";
  const std::string command = "cd '" + folder.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " + c.environment +
                              " '" QUILLET_HOST_PATH "' run plot.mac " + c.options + " >stdout.txt 2>stderr.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  const std::string err = profile_test::ReadBytes((folder / "stderr.txt").string());
  EXPECT_EQ(WEXITSTATUS(status), 0) << err;
  EXPECT_EQ(profile_test::ReadBytes((folder / "stdout.txt").string()), "between\nafter\n");
  EXPECT_EQ(Count(err, "SHOWPLOT"), 1u) << err;
  EXPECT_NE(err.find("plot.mac:2: warning: SHOWPLOT: " + c.reason + "; plots are not shown in this run"),
            std::string::npos)
      << err;
}

const std::string kNotSet = "no display (DISPLAY and WAYLAND_DISPLAY are not set)";
const std::string kWaylandAlone =
    "DISPLAY is not set, and the windows need an X display (WAYLAND_DISPLAY alone is not one; XWayland gives a "
    "DISPLAY)";
INSTANTIATE_TEST_SUITE_P(
    UiChoicesAndDisplays, ShowPlotWithoutDisplay,
    ::testing::Values(NoDisplayCase{"", "", kNotSet}, NoDisplayCase{"", "--ui ok", kNotSet},
                      NoDisplayCase{"", "--ui cancel", kNotSet},
                      // A display that is named but not there (no server has that number).
                      NoDisplayCase{"DISPLAY=:32767", "", "cannot connect to the display :32767"},
                      // A Wayland display alone: the windows are X windows, whether it answers or not.
                      NoDisplayCase{"WAYLAND_DISPLAY=no-such-socket XDG_RUNTIME_DIR=/nonexistent", "", kWaylandAlone},
                      NoDisplayCase{"WAYLAND_DISPLAY=wayland-0", "--ui cancel", kWaylandAlone}));

}  // namespace
}  // namespace quillet::test
