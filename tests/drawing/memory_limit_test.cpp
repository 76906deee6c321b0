// quillet-host under a tight address-space limit (RLIMIT_AS, as `ulimit -v`
// sets it), swept upwards in small steps from the lowest limit it starts
// under to one where the whole macro runs: a run that draws with the plug-in's
// labels either ends whole (exit 0, every picture whole and not blank) or
// stops with the host's out-of-memory error (exit 1, every picture that
// stands is whole), and never by a signal. Fonts are set up lazily, which
// fontconfig does not survive when memory runs out; a failed cairo drawing
// would give a blank picture.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "temp_folder.hpp"
#include "png_file.hpp"

namespace quillet::test {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // the address sanitizer maps terabytes of shadow memory
#else
constexpr bool kSanitized = false;
#endif

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct LimitedRun {
  bool signalled = false;
  int signal = 0;
  int exit = 0;
  std::string err;
};

class MemoryLimits : public ::testing::Test {
 protected:
  void SetUp() override {
    if (kSanitized) GTEST_SKIP() << "address-space limits do not apply to a sanitizer build";
    folder_ = fs::path(TempPath("memory-limits")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    std::ofstream(folder_ / "peaks.csv") << "rt_min,area,abundance\n2.0,1000,50000\n4.0,900,42000\n";
    {
      std::ofstream trace(folder_ / "trace.csv");
      trace << "time_min,intensity\n";
      for (int i = 0; i <= 600; ++i) trace << i / 100.0 << ',' << (i == 200 ? 50000 : i == 400 ? 42000 : 800) << '\n';
    }
    std::ofstream(folder_ / "draw.mac") << "LOADCGRAM cg, \"peaks.csv\", \"trace.csv\"\n"
                                           "ADDRETRESULT cg, 2.0, 50000\nADDMWITEM cg, 2.0, 945.67, 1, 3, 10\n"
                                           "ADDRETRESULT cg, 4.0, 42000\nADDIONITEM cg, 4.0, 445.12, 10\n"
                                           "SAVEPLOT cg, \"plot.png\"\nSAVEPLOT cg, \"plot.svg\"\n"
                                           "SAVEPLOT cg, \"plot.pdf\"\nPRINT \"done\"\n";
    // The runs keep their font caches to themselves: a fontconfig that
    // failed under a limit may write a cache without fonts, and the system's
    // cache would then hide the fonts from everyone. Filled by a first run.
    std::ofstream(folder_ / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
           "<dir>/usr/share/fonts</dir>\n<dir>/usr/local/share/fonts</dir>\n"
           "<cachedir>" << (folder_ / "font-cache").string() << "</cachedir>\n"
           "<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n</fontconfig>\n";
    ASSERT_EQ(Run(0).exit, 0) << profile_test::ReadBytes((folder_ / "stderr.txt").string());
  }

  // quillet-host run draw.mac in the folder, its address space limited to
  // `kib` KiB (0: no limit).
  LimitedRun Run(long kib) {
    for (const char* name : {"plot.png", "plot.svg", "plot.pdf"}) fs::remove(folder_ / name);
    const std::string plugin = std::getenv("QUILLET_PLUGIN") != nullptr ? std::getenv("QUILLET_PLUGIN") : "";
    const std::string fontConfig = (folder_ / "fonts.conf").string();  // a relative one is taken in /etc/fonts
    const pid_t child = fork();
    if (child == 0) {
      if (chdir(folder_.c_str()) != 0 || setenv("FONTCONFIG_FILE", fontConfig.c_str(), 1) != 0) _exit(120);
      const rlimit limit{static_cast<rlim_t>(kib) * 1024, static_cast<rlim_t>(kib) * 1024};
      if (kib > 0) setrlimit(RLIMIT_AS, &limit);
      if (!freopen("stdout.txt", "w", stdout) || !freopen("stderr.txt", "w", stderr)) _exit(121);
      std::vector<const char*> argv{QUILLET_HOST_PATH, "run", "draw.mac", "--ui", "ok"};
      if (!plugin.empty()) argv.insert(argv.end(), {"--plugin", plugin.c_str()});
      argv.push_back(nullptr);
      execv(argv[0], const_cast<char* const*>(argv.data()));
      _exit(122);
    }
    int status = 0;
    waitpid(child, &status, 0);
    LimitedRun run;
    run.signalled = WIFSIGNALED(status);
    run.signal = run.signalled ? WTERMSIG(status) : 0;
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = profile_test::ReadBytes((folder_ / "stderr.txt").string());
    return run;
  }

  // The pictures that stand are whole; with `all`, each of them stands and
  // the PNG is not blank.
  void ExpectWholePictures(bool all, long kib) {
    SCOPED_TRACE("limit " + std::to_string(kib) + " KiB");
    const fs::path png = folder_ / "plot.png", svg = folder_ / "plot.svg", pdf = folder_ / "plot.pdf";
    if (all) {
      EXPECT_TRUE(fs::exists(png) && fs::exists(svg) && fs::exists(pdf));
    }
    if (fs::exists(png)) {
      PngPixels pixels(png.string());
      ASSERT_TRUE(pixels.loaded());
      EXPECT_GT(pixels.ColorIn({0, 0, pixels.width(), pixels.height()}, RGB(150, 0, 90)), 0) << "no labels";
    }
    if (fs::exists(svg)) {
      EXPECT_TRUE(EndsWith(profile_test::ReadBytes(svg.string()), "</svg>\n"));
    }
    if (fs::exists(pdf)) {
      EXPECT_TRUE(EndsWith(profile_test::ReadBytes(pdf.string()), "%%EOF\n"));
    }
  }

  fs::path folder_;
};

TEST_F(MemoryLimits, ADrawingRunEndsWholeOrWithOutOfMemoryAndNeverBySignal) {
  // The lowest limit the host starts under (its libraries mapped), and one
  // under which the whole macro runs; both found, not assumed.
  long low = 4096;
  while (low < (1L << 20) && Run(low).exit == 127) low += 1024;
  long high = low;
  while (high < (1L << 20) && Run(high).exit != 0) high += 2048;
  ASSERT_LT(high, 1L << 20) << "the macro does not run even with 1 GiB";
  int outOfMemory = 0;
  for (long kib = low; kib <= high; kib += 32) {
    const LimitedRun run = Run(kib);
    ASSERT_FALSE(run.signalled) << "signal " << run.signal << " under " << kib << " KiB:\n" << run.err;
    if (run.exit == 0) {
      ExpectWholePictures(true, kib);
      EXPECT_EQ(profile_test::ReadBytes((folder_ / "stdout.txt").string()), "done\n") << kib;
    } else if (run.exit == 1) {
      ++outOfMemory;
      // "out of memory", or a reader's "not enough memory to read it whole".
      EXPECT_TRUE(run.err.find("out of memory") != std::string::npos ||
                  run.err.find("not enough memory") != std::string::npos)
          << kib << " KiB:\n" << run.err;
      ExpectWholePictures(false, kib);
    } else {
      // The loader could not map a library or the plug-in: nothing ran.
      EXPECT_TRUE(run.exit == 127 || run.err.find("cannot load the plug-in") != std::string::npos)
          << "exit " << run.exit << " under " << kib << " KiB:\n" << run.err;
      EXPECT_FALSE(fs::exists(folder_ / "plot.png"));
    }
  }
  // The sweep did pass through limits where memory ran out.
  EXPECT_GT(outOfMemory, 0);
}

}  // namespace
}  // namespace quillet::test
