// quillet-host opens its window module (libquillet_windows.so, with the
// toolkit and X) only when a window is needed, and the platform its drawing
// module (cairo) only when a picture is drawn: the host links neither (nor
// its mzML reader), and a run without windows loads neither. When the X
// display closes under a window, the run ends as at a failed statement:
// "FILE:LINE: error: the display closed", the plug-in's destroy-instance
// sent, exit status 1.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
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

// What a shell command wrote to its standard output.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

struct HostRun {
  int exit = -1;
  std::string out, err;
};

class WindowModule : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(TempPath("window-module")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    std::ofstream(folder_ / "peaks.csv") << "rt_min,area,abundance\n2.5,1000,52000\n";
  }

  // `host` (quillet-host) run MACRO OPTIONS in the folder, DISPLAY given as
  // `display` (empty: none), the rest of the environment as `environment`.
  HostRun Run(const std::string& macro, const std::string& options, const std::string& display,
              const std::string& environment = "", const std::string& host = QUILLET_HOST_PATH) {
    std::ofstream(folder_ / "m.mac") << macro;
    const std::string command = "cd '" + folder_.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY " +
                                (display.empty() ? "" : "DISPLAY=" + display + " ") + environment + " timeout 60 '" +
                                host + "' run m.mac " + options + " >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    HostRun run;
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = profile_test::ReadBytes((folder_ / "stdout.txt").string());
    run.err = profile_test::ReadBytes((folder_ / "stderr.txt").string());
    return run;
  }

  // The libraries the dynamic loader opened during a run (its LD_DEBUG=files
  // lines), with DISPLAY naming a display that answers.
  std::string LoadedDuring(const std::string& macro, const std::string& display) {
    const HostRun run = Run(macro, "", display, "LD_DEBUG=files LD_DEBUG_OUTPUT='" + (folder_ / "ld").string() + "'");
    EXPECT_EQ(run.exit, 0) << run.err;
    std::string loaded;
    for (const auto& entry : fs::directory_iterator(folder_))
      if (entry.path().filename().string().rfind("ld.", 0) == 0) loaded += profile_test::ReadBytes(entry.path().string());
    return loaded;
  }

  // Runs `macro` with `options` while a window named `title` opens on a
  // display of its own, and stops the display's server under it.
  HostRun RunAndCloseTheDisplay(const std::string& macro, const std::string& options, const std::string& title,
                                const std::string& environment = "") {
    XvfbDisplay display;
    if (!display.Start()) {
      ADD_FAILURE() << display.error();
      return {};
    }
    HostRun run;
    std::thread host([&] { run = Run(macro, options, display.name(), environment); });
    const std::string id =
        RunTool(display, {"timeout", "20", "xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + title + "$"});
    EXPECT_FALSE(id.empty()) << "no window " << title;
    std::this_thread::sleep_for(300ms);
    display.Stop();
    host.join();
    return run;
  }

  // quillet-host and its own libraries copied without its modules into a
  // folder of the test's: the copy finds its libraries beside itself, as an
  // installation does.
  fs::path BareHost() {
    const fs::path built = fs::path(QUILLET_HOST_PATH).parent_path();
    const fs::path bare = folder_ / "bare";
    fs::create_directories(bare);
    for (const char* file : {"quillet-host", "libquillet.so", "libpellimar.so", "libplatform.so"})
      fs::copy_file(built / file, bare / file);
    return bare;
  }

  fs::path folder_;
};

// Nor the mzML reader (its module, expat, zlib, libmsnumpress), which it
// opens when a run is first read (tests/mzml/reader_module_test.cpp).
TEST_F(WindowModule, TheHostLinksNeitherTheToolkitNorXNorCairoNorTheMzmlReader) {
  const std::string libraries = Output("ldd '" QUILLET_HOST_PATH "'");
  ASSERT_NE(libraries.find("libplatform.so"), std::string::npos) << libraries;
  for (const char* library : {"libfltk", "libX11", "libxcb", "libcairo", "libquillet_windows", "libquillet_mzml",
                              "libexpat", "libz.so", "libmsnumpress"})
    EXPECT_EQ(libraries.find(library), std::string::npos) << library << " in\n" << libraries;
}

TEST_F(WindowModule, ARunWithoutWindowsLoadsNeitherEvenWithADisplay) {
  if (!XvfbDisplay::Installed()) GTEST_SKIP() << "Xvfb is not installed (package xvfb)";
  XvfbDisplay display;
  ASSERT_TRUE(display.Start()) << display.error();
  // No --ui, a display that answers, a command of the plug-in: no window is
  // needed, so none of it is loaded.
  const std::string plain =
      LoadedDuring("LOADCGRAM cg, \"peaks.csv\"\nLCMSDescription cg, \"x\"\nPRINT 1\n", display.name());
  ASSERT_NE(plain.find("libquillet.so"), std::string::npos) << "the loader's lines were not read";
  for (const char* library : {"libfltk", "libX11", "libcairo", "libquillet_windows", "libplatform_cairo"})
    EXPECT_EQ(plain.find(library), std::string::npos) << library;
  // A picture opens the drawing module (cairo brings the X libraries it is
  // built with), still no window module and no toolkit.
  const std::string picture =
      LoadedDuring("LOADCGRAM cg, \"peaks.csv\"\nSAVEPLOT cg, \"cg.png\"\n", display.name());
  EXPECT_NE(picture.find("libplatform_cairo.so"), std::string::npos);
  for (const char* library : {"libfltk", "libquillet_windows"}) EXPECT_EQ(picture.find(library), std::string::npos);
  EXPECT_TRUE(ReadPngHeader((folder_ / "cg.png").string()).valid);
}

TEST_F(WindowModule, ADisplayThatClosesUnderAPlotWindowEndsTheRunAsAFailedStatement) {
  if (!XvfbDisplay::Installed() || !XvfbDisplay::ToolInstalled("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
  // The small plug-in of the host's tests notes its destroy-instance in a file.
  const fs::path note = folder_ / "destroyed.txt";
  const HostRun run = RunAndCloseTheDisplay("LOADCGRAM cg, \"peaks.csv\"\nPRINT \"before\"\nSHOWPLOT cg, \"Run\"\n"
                                            "PRINT \"after\"\n",
                                            "--plugin '" FAKE_PLUGIN_PATH "' --ui ok", "Run",
                                            "FAKE_PLUGIN_DESTROY_NOTE='" + note.string() + "'");
  EXPECT_EQ(run.exit, 1) << run.err;
  EXPECT_EQ(run.out, "before\n");
  EXPECT_NE(run.err.find("m.mac:3: error: the display closed\n"), std::string::npos) << run.err;
  EXPECT_EQ(profile_test::ReadBytes(note.string()), "destroy-instance\n");
}

TEST_F(WindowModule, ADisplayThatClosesUnderADialogEndsTheRunAsAFailedStatement) {
  if (!XvfbDisplay::Installed() || !XvfbDisplay::ToolInstalled("xdotool")) GTEST_SKIP() << "Xvfb or xdotool missing";
  const HostRun run = RunAndCloseTheDisplay("PRINT \"before\"\nLCMSSetRunOptions\nPRINT \"after\"\n", "--ui gui",
                                            "Run Options");
  EXPECT_EQ(run.exit, 1) << run.err;
  EXPECT_EQ(run.out, "before\n");
  EXPECT_NE(run.err.find("m.mac:2: error: the display closed\n"), std::string::npos) << run.err;
}

// A host without one of its modules refuses what needs it in one wording
// that names the file it tried, and goes on without it where it can. (The
// mzML reader's module: tests/mzml/reader_module_test.cpp.)
TEST_F(WindowModule, WithoutItsModulesTheHostNamesTheFileItTried) {
  const fs::path bare = BareHost();
  const auto missing = [&](const char* file) {
    return (bare / file).string() + ": cannot open shared object file: No such file or directory";
  };
  const std::string host = (bare / "quillet-host").string();
  const HostRun picture =
      Run("LOADCGRAM cg, \"peaks.csv\"\nSAVEPLOT cg, \"cg.png\"\nPRINT \"after\"\n", "", "", "", host);
  EXPECT_EQ(picture.exit, 1);
  EXPECT_EQ(picture.out, "");
  EXPECT_EQ(picture.err, "m.mac:2: error: SAVEPLOT: cannot create \"cg.png\": the drawing module cannot be opened: " +
                             missing("libplatform_cairo.so") + "\n");
  const HostRun gui = Run("PRINT 1\n", "--ui gui", "", "", host);
  EXPECT_EQ(gui.exit, 2);
  EXPECT_EQ(gui.err, "quillet-host: --ui gui: no window front end: the window module cannot be opened: " +
                         missing("libquillet_windows.so") + "; use ok, cancel or script:FILE\n");
  // SHOWPLOT goes on without a window, and says so once.
  const HostRun shown =
      Run("LOADCGRAM cg, \"peaks.csv\"\nSHOWPLOT cg\nSHOWPLOT cg\nPRINT \"after\"\n", "", "", "", host);
  EXPECT_EQ(shown.exit, 0);
  EXPECT_EQ(shown.out, "after\n");
  EXPECT_EQ(shown.err, "m.mac:2: warning: SHOWPLOT: no window front end: the window module cannot be opened: " +
                           missing("libquillet_windows.so") + "; plots are not shown in this run\n");
}

}  // namespace
}  // namespace quillet::test
