// A host copied without one of its modules (the drawing back end, the
// windows) refuses what needs it in one wording that names the file it
// tried, and goes on without it where it can. (The mzML reader's module:
// tests/mzml/reader_module_test.cpp.)
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

struct HostRun {
  int exit = -1;
  std::string out, err;
};

class ModuleOpening : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host and its own libraries copied without its modules: the copy
    // finds its libraries beside itself, as an installation does.
    const fs::path built = fs::path(QUILLET_HOST_PATH).parent_path();
    fs::create_directories(bare());
    for (const char* file : {"quillet-host", "libquillet.so", "libpellimar.so", "libplatform.so"})
      fs::copy_file(built / file, bare() / file);
    std::ofstream(folder_.File("peaks.csv")) << "rt_min,area,abundance\n2.5,1000,52000\n";
  }

  fs::path bare() const { return fs::path(folder_.path()) / "bare"; }

  HostRun Run(const std::string& macro, const std::string& options) {
    std::ofstream(folder_.File("m.mac")) << macro;
    const std::string command = "cd '" + folder_.path() + "' && env -u DISPLAY -u WAYLAND_DISPLAY timeout 60 '" +
                                (bare() / "quillet-host").string() + "' run m.mac " + options +
                                " >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    HostRun run;
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = profile_test::ReadBytes(folder_.File("stdout.txt"));
    run.err = profile_test::ReadBytes(folder_.File("stderr.txt"));
    return run;
  }

  std::string Missing(const char* file) const {
    return (bare() / file).string() + ": cannot open shared object file: No such file or directory";
  }

  profile_test::TempFolder folder_;
};

TEST_F(ModuleOpening, WithoutTheDrawingModuleAPictureIsRefusedNamingIt) {
  const HostRun run = Run("LOADCGRAM cg, \"peaks.csv\"\nSAVEPLOT cg, \"cg.png\"\nPRINT \"after\"\n", "");
  EXPECT_EQ(run.exit, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "m.mac:2: error: SAVEPLOT: cannot create \"cg.png\": the drawing module cannot be opened: " +
                         Missing("libplatform_cairo.so") + "\n");
}

TEST_F(ModuleOpening, WithoutTheWindowModuleWindowsAreRefusedNamingIt) {
  const HostRun run = Run("PRINT 1\n", "--ui gui");
  EXPECT_EQ(run.exit, 2);
  EXPECT_EQ(run.err, "quillet-host: --ui gui: no window front end: the window module cannot be opened: " +
                         Missing("libquillet_windows.so") + "; use ok, cancel or script:FILE\n");
  // SHOWPLOT goes on without a window, and says so once.
  const HostRun shown = Run("LOADCGRAM cg, \"peaks.csv\"\nSHOWPLOT cg\nPRINT \"after\"\n", "");
  EXPECT_EQ(shown.exit, 0);
  EXPECT_EQ(shown.out, "after\n");
  EXPECT_EQ(shown.err, "m.mac:2: warning: SHOWPLOT: no window front end: the window module cannot be opened: " +
                           Missing("libquillet_windows.so") + "; plots are not shown in this run\n");
}

}  // namespace
