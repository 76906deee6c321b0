// quillet-host opens the mzML reader's module (libquillet_mzml.so, with
// expat, zlib and libmsnumpress) the first time a macro reads a run: a run
// that reads none loads none of them, one that reads a run loads them, and
// a host whose module is missing refuses each read of a run in words while
// it still reads CSV tables.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "mzml_writer.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct HostRun {
  int exit = -1;
  std::string out, err, loaded;  // loaded: the dynamic loader's LD_DEBUG=files lines
};

class ReaderModule : public ::testing::Test {
 protected:
  void SetUp() override {
    std::ofstream(folder_.File("peaks.csv")) << "rt_min,area,abundance\n2.5,1000,52000\n";
    // Gzip-compressed, MS-Numpress and zlib arrays: every library of the
    // reader is used.
    mzml_test::Style style;
    style.gzip = true;
    style.mz.compression = mzml_test::Compression::LinearZlib;
    style.intensity.compression = mzml_test::Compression::Zlib;
    mzml_test::RunShape shape;
    shape.startMinutes = 0.5;
    shape.endMinutes = 3.5;
    shape.seed = 5;
    mzml_test::WriteMzmlFile(folder_.File("run.mzML.gz"),
                             mzml_test::MakeLcmsRun({{301.1410, 2.0, 3, 40000}}, shape, 4), style);
  }

  // `host` run on `macro` in the test's folder, the loader's lines kept.
  HostRun Run(const std::string& host, const std::string& macro) {
    std::ofstream(folder_.File("m.mac")) << macro;
    for (const auto& entry : fs::directory_iterator(folder_.path()))
      if (entry.path().filename().string().rfind("ld.", 0) == 0) fs::remove(entry.path());
    const std::string command = "cd '" + folder_.path() + "' && LD_DEBUG=files LD_DEBUG_OUTPUT='" +
                                folder_.File("ld") + "' timeout 60 '" + host +
                                "' run m.mac >stdout.txt 2>stderr.txt";
    const int status = std::system(command.c_str());
    HostRun run;
    run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadText(folder_.File("stdout.txt"));
    run.err = ReadText(folder_.File("stderr.txt"));
    for (const auto& entry : fs::directory_iterator(folder_.path()))
      if (entry.path().filename().string().rfind("ld.", 0) == 0) run.loaded += ReadText(entry.path());
    return run;
  }

  profile_test::TempFolder folder_;
};

constexpr const char* kReaderLibraries[] = {"libquillet_mzml.so", "libexpat", "libz.so", "libmsnumpress"};

TEST_F(ReaderModule, ARunThatReadsNoMzmlLoadsNoneOfTheReader) {
  const HostRun run = Run(QUILLET_HOST_PATH, "LOADCGRAM cg, \"peaks.csv\"\nPRINT cg.GETNUMPEAKS()\n");
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.out, "1\n");
  ASSERT_NE(run.loaded.find("libquillet.so"), std::string::npos) << "the loader's lines were not read";
  for (const char* library : kReaderLibraries) EXPECT_EQ(run.loaded.find(library), std::string::npos) << library;
}

TEST_F(ReaderModule, TheFirstRunReadOpensTheModuleWithItsLibraries) {
  const HostRun run = Run(QUILLET_HOST_PATH,
                          "LOADCGRAM tic, \"run.mzML.gz\"\nLOADMS s, \"run.mzML.gz\", tic.PEAKTIME(1)\n"
                          "PRINT tic.GETNUMPEAKS(), s.GETNUMPEAKS() > 0\n");
  ASSERT_EQ(run.exit, 0) << run.err;
  EXPECT_EQ(run.out, "1 1\n");
  for (const char* library : kReaderLibraries) EXPECT_NE(run.loaded.find(library), std::string::npos) << library;
}

TEST_F(ReaderModule, WithoutTheModuleEachReadOfARunIsRefusedInWordsAndTablesStillLoad) {
  // The host and its own libraries copied without the module: the copy
  // finds its libraries beside itself, as an installation does.
  const fs::path built = fs::path(QUILLET_HOST_PATH).parent_path();
  const fs::path bare = fs::path(folder_.path()) / "bare";
  fs::create_directories(bare);
  for (const char* file : {"quillet-host", "libquillet.so", "libpellimar.so", "libplatform.so"})
    fs::copy_file(built / file, bare / file);
  for (const char* load : {"LOADCGRAM tic, \"run.mzML.gz\"", "LOADXIC x, \"run.mzML.gz\", 301.14, 0.5",
                           "LOADMS s, \"run.mzML.gz\", 2"}) {
    const HostRun run = Run((bare / "quillet-host").string(), std::string(load) + "\nPRINT \"after\"\n");
    EXPECT_EQ(run.exit, 1) << load;
    EXPECT_EQ(run.out, "") << load;
    EXPECT_NE(run.err.find("m.mac:1: error: "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("run.mzML.gz: the mzML reader cannot be opened: " + (bare / "libquillet_mzml.so").string() +
                           ": cannot open shared object file"),
              std::string::npos)
        << run.err;
  }
  const HostRun table = Run((bare / "quillet-host").string(), "LOADCGRAM cg, \"peaks.csv\"\nPRINT cg.GETNUMPEAKS()\n");
  EXPECT_EQ(table.exit, 0) << table.err;
  EXPECT_EQ(table.out, "1\n");
}

}  // namespace
