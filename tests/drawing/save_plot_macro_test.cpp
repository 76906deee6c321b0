// SAVEPLOT as a macro calls it: quillet-host runs a macro that loads a run,
// adds results through the plug-in and saves the plot; the picture lands in
// the current folder, and a wrong file kind stops the macro.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "host/plot/chromatogram_plot.hpp"
#include "png_file.hpp"

namespace quillet::test {
namespace {

namespace fs = std::filesystem;

// Each test works in its own folder. The input tables and the macro lie in that folder while the
// host runs in its "out" subfolder, so a file looked up beside the macro and one written to the
// current folder cannot be confused. Run stores the macro, starts the host through the shell and
// hands back its exit status; Stderr reads what that run left behind, so it is called after Run.
class SavePlotMacro : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::path(TempPath("macro")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Creates folder_ on the way to "out"; Write needs it, since an ofstream makes no folders.
    fs::create_directories(folder_ / "out");
    Write("peaks.csv", "rt_min,area,abundance\n2.5,1000,52000\n5.1,2000,120000\n");
    Write("trace.csv", "time_min,intensity\n0,100\n2.5,52000\n5.1,120000\n8,100\n");
  }

  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // the host starts.
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder_ / name) << text; }

  // Runs the macro with the output folder as the current one; the exit status.
  int Run(const std::string& macro) {
    Write("plot.mac", macro);
    // The redirections come after the cd, so both text files land in "out", where Stderr looks; a
    // failed cd keeps the host from starting.
    const std::string command = "cd '" + (folder_ / "out").string() + "' && '" QUILLET_HOST_PATH "' run '" +
                                (folder_ / "plot.mac").string() + "' >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    // system() gives a wait status, not the exit code: an exit with 1 arrives as 256 and is
    // unpacked to 1. An abnormal end gives -1, which matches no expected status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string Stderr() const {
    std::ifstream in(folder_ / "out" / "stderr.txt", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(in.bad());
    return text;
  }

  fs::path folder_;
};

TEST_F(SavePlotMacro, WritesThePictureIntoTheCurrentFolder) {
  ASSERT_EQ(Run("LOADCGRAM cg, \"peaks.csv\", \"trace.csv\"\n"
                "ADDRETRESULT cg, 5.1, 120000\n"
                "ADDMWITEM cg, 5.1, 945.67, 1, 2, 10\n"
                "SAVEPLOT cg, \"run.png\", 640, 400\n"
                "SAVEPLOT cg, \"run.pdf\"\n"),
            0)
      << Stderr();
  const PngHeader header = ReadPngHeader((folder_ / "out" / "run.png").string());
  ASSERT_TRUE(header.valid);
  EXPECT_EQ(header.width, 640u);
  EXPECT_EQ(header.height, 400u);
  EXPECT_TRUE(fs::exists(folder_ / "out" / "run.pdf"));
  EXPECT_FALSE(fs::exists(folder_ / "run.png"));  // not beside the macro
}

TEST_F(SavePlotMacro, ASpectrumIsPlottedWithItsLabels) {
  Write("spectrum.csv", "mz,abundance\n524.23,31200\n785.84,100000\n1570.68,20000\n");
  ASSERT_EQ(Run("LOADMS s, \"spectrum.csv\"\nSAVEPLOT s, \"spectrum.png\", 640, 400\nSAVEPLOT s, \"spectrum.svg\"\n"),
            0)
      << Stderr();
  PngPixels png((folder_ / "out" / "spectrum.png").string());
  ASSERT_TRUE(png.loaded());
  EXPECT_EQ(png.width(), 640);
  EXPECT_GT(png.ColorIn(RECT{0, 0, png.width(), png.height()}, host::plot::kLabelColor), 30);
  std::ifstream svg(folder_ / "out" / "spectrum.svg");
  EXPECT_TRUE(svg.good());
}

TEST_F(SavePlotMacro, AnotherFileKindStopsTheMacro) {
  EXPECT_EQ(Run("LOADCGRAM cg, \"peaks.csv\"\nSAVEPLOT cg, \"run.bmp\"\nPRINT \"not reached\"\n"), 1);
  EXPECT_NE(Stderr().find("plot.mac:2: error: SAVEPLOT:"), std::string::npos) << Stderr();
  EXPECT_NE(Stderr().find(".png, .svg or .pdf"), std::string::npos);
}

}  // namespace
}  // namespace quillet::test
