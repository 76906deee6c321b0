// What a macro reads stays within what its input may hold: data files and
// macro files that are not regular files are refused without waiting on
// them, limits are met on the row that passes them, and texts have a
// length limit that a macro meets with its line.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "host/macro/run_macro.hpp"
#include "host/processor.hpp"
#include "runs/csv/peak_tables.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

class BoundedInputTest : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& text) {
    profile_test::WriteBytes(folder_.File(name), text);
    return folder_.File(name);
  }
  fs::path Fifo(const std::string& name) {
    const fs::path path = dir_ / name;
    EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
    return path;
  }
  int Run(const std::string& source) {
    out_.str("");
    err_.str("");
    return host::macro::RunMacroText(processor_, source, "m.mac", dir_, out_, err_);
  }
  int RunFile(const fs::path& file) {
    out_.str("");
    err_.str("");
    return host::macro::RunMacroFile(processor_, file, out_, err_);
  }

  profile_test::TempFolder folder_;
  fs::path dir_{folder_.path()};
  host::CommandProcessor processor_;
  std::ostringstream out_, err_;
};

// A FIFO with no writer would block a plain read forever; a device such as
// /dev/zero never ends. Neither is read.
TEST_F(BoundedInputTest, DataFilesThatAreNotRegularFilesAreRefusedWithoutWaiting) {
  Fifo("pipe.csv");
  const std::string refusal = "is not a regular file (a device, a pipe or a FIFO is not read)";
  EXPECT_EQ(Run("LOADMS s, \"pipe.csv\"\n"), 1);
  EXPECT_EQ(err_.str(), "m.mac:1: error: LOADMS: pipe.csv: " + refusal + "\n");
  Write("peaks.csv", "rt_min,area,abundance\n1,2,3\n");
  EXPECT_EQ(Run("LOADCGRAM cg, \"peaks.csv\", \"/dev/zero\"\n"), 1);
  EXPECT_EQ(err_.str(), "m.mac:1: error: LOADCGRAM: /dev/zero: " + refusal + "\n");
  EXPECT_EQ(processor_.FindVariable("s"), nullptr);
  EXPECT_EQ(processor_.FindVariable("cg"), nullptr);
}

TEST_F(BoundedInputTest, MacroFilesThatAreNotRegularFilesOrTooLargeAreRefused) {
  const fs::path fifo = Fifo("pipe.mac");
  EXPECT_EQ(RunFile(fifo), host::macro::kExitUnusable);
  EXPECT_EQ(err_.str(), fifo.string() +
                            ": cannot read the macro: is not a regular file (a device, a pipe or a FIFO is not read)\n");

  const fs::path large = Write("large.mac", "PRINT 1\n");
  fs::resize_file(large, host::macro::kLargestMacroFile + 1);  // sparse: costs no disk
  EXPECT_EQ(RunFile(large), host::macro::kExitUnusable);
  EXPECT_EQ(err_.str(), large.string() + ": cannot read the macro: larger than 16 MiB\n");
  EXPECT_EQ(out_.str(), "");
}

// The peak limit ends the reading on the first row past it: what follows is
// never read, let alone kept.
TEST_F(BoundedInputTest, ThePeakLimitIsMetOnTheRowThatPassesIt) {
  std::string text = "mz,abundance\n";
  for (int i = 0; i < 65535; ++i) text += "1,1\n";
  text += "2,2\n";           // line 65537: one peak too many
  text += "not,a,peak\n";    // never read
  auto read = host::runs::csv::SpectrumFromCsv(text);
  ASSERT_EQ(read.index(), 1u);
  EXPECT_EQ(std::get<1>(read).line, 65537);
  EXPECT_EQ(std::get<1>(read).reason, "more than 65535 peaks");
}

TEST_F(BoundedInputTest, AWideHeaderIsReadWholeAndARepeatedNameFoundAtItsEnd) {
  constexpr int kWidth = 200'000;
  std::string header, row;
  for (int i = 0; i < kWidth; ++i) {
    header += "c" + std::to_string(i) + ",";
    row += "0,";
  }
  auto loaded = host::runs::csv::SpectrumFromCsv(header + "mz,abundance\n" + row + "100,5\n");
  ASSERT_EQ(loaded.index(), 0u) << std::get<1>(loaded).reason;
  EXPECT_EQ(std::get<0>(loaded).peaks.size(), 1u);

  auto repeated = host::runs::csv::SpectrumFromCsv(header + "mz,abundance,C7\n");
  ASSERT_EQ(repeated.index(), 1u);
  EXPECT_EQ(std::get<1>(repeated).reason, "the header names column 'c7' twice");
}

// Doubling a text forty times would ask for a terabyte.
TEST_F(BoundedInputTest, TextsHaveALengthLimitMetWithTheLine) {
  EXPECT_EQ(Run("a$ = \"x\"\nFOR i = 1 TO 40\n  a$ = a$ + a$\nNEXT i\nPRINT \"not reached\"\n"), 1);
  EXPECT_EQ(err_.str(), "m.mac:3: error: the joined text would be longer than 1048576 bytes\n");
  EXPECT_EQ(out_.str(), "");
  // The limit itself is a length a text may have.
  EXPECT_EQ(Run("a$ = \"x\"\nFOR i = 1 TO 20\n  a$ = a$ + a$\nNEXT i\nPRINT LEN(a$)\n"), 0) << err_.str();
  EXPECT_EQ(out_.str(), "1048576\n");
  EXPECT_EQ(Run("PRINT 1\nPRINT \"" + std::string(host::macro::kLongestText + 1, 'y') + "\"\n"),
            host::macro::kExitUnusable);
  EXPECT_EQ(err_.str(), "m.mac:2: syntax error: a text longer than 1048576 bytes\n");
}

}  // namespace
