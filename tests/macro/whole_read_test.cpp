// Data files and macro files are read whole or not at all: when memory runs
// out part-way the read is an error, never a shorter text taken for the file.
// This binary replaces the global allocator, so it is kept apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

#include "failing_allocator.hpp"
#include "host/macro/run_macro.hpp"
#include "host/processor.hpp"
#include "runs/csv/peak_tables.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

// Larger than anything the reads allocate for small files, smaller than the
// files below.
constexpr std::size_t kRefusedFrom = 1u << 20;

class WholeReadTest : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& text) {
    profile_test::WriteBytes(folder_.File(name), text);
    return folder_.File(name);
  }
  profile_test::TempFolder folder_;
  fs::path dir_{folder_.path()};
};

TEST_F(WholeReadTest, ADataFileThatCannotBeHeldIsAnErrorNotAShorterTable) {
  std::string text = "mz,abundance\n";
  while (text.size() < 3 * kRefusedFrom) text += "100.25,12345\n";
  const fs::path file = Write("big.csv", text);

  std::variant<std::string, std::string> read;
  {
    quillet::test::RefuseAllocationsFrom refuse(kRefusedFrom);
    read = host::runs::csv::ReadDataFile(file);
  }
  ASSERT_EQ(read.index(), 1u) << "read " << std::get<0>(read).size() << " of " << text.size() << " bytes";
  EXPECT_EQ(std::get<1>(read), "not enough memory to read it whole");

  // With memory to spare the same file is read whole.
  read = host::runs::csv::ReadDataFile(file);
  ASSERT_EQ(read.index(), 0u) << std::get<1>(read);
  EXPECT_EQ(std::get<0>(read), text);
}

TEST_F(WholeReadTest, ATableReadInPiecesWithoutMemoryForItsValuesIsAnErrorNotAShorterTable) {
  std::string text = "time_min,intensity\n";
  for (int i = 0; text.size() < 3 * kRefusedFrom; ++i) text += std::to_string(i) + ",12345\n";
  const fs::path file = Write("trace.csv", text);

  std::variant<host::PlotTrace, host::runs::csv::TableError> read;
  {
    quillet::test::RefuseAllocationsFrom refuse(kRefusedFrom);
    read = host::runs::csv::TraceFrom(host::runs::csv::FileTable(file));
  }
  ASSERT_EQ(read.index(), 1u) << "read " << std::get<0>(read).times.size() << " points";
  EXPECT_EQ(std::get<1>(read).line, 0);
  EXPECT_EQ(std::get<1>(read).reason, "not enough memory to read it whole");

  read = host::runs::csv::TraceFrom(host::runs::csv::FileTable(file));
  ASSERT_EQ(read.index(), 0u) << std::get<1>(read).reason;
  EXPECT_EQ(std::get<0>(read).times.size(), static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n') - 1));
}

TEST_F(WholeReadTest, AMacroFileThatCannotBeHeldDoesNotRunInPart) {
  std::string text = "PRINT \"first\"\n";
  while (text.size() < 3 * kRefusedFrom) text += "; a long comment that only makes the file large\n";
  text += "PRINT \"last\"\n";
  const fs::path file = Write("long.mac", text);

  host::CommandProcessor processor;
  std::ostringstream out, err;
  int status = 0;
  {
    quillet::test::RefuseAllocationsFrom refuse(kRefusedFrom);
    status = host::macro::RunMacroFile(processor, file, out, err);
  }
  EXPECT_EQ(status, host::macro::kExitUnusable);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), file.string() + ": cannot read the macro: not enough memory to read it whole\n");

  out.str("");
  err.str("");
  EXPECT_EQ(host::macro::RunMacroFile(processor, file, out, err), host::macro::kExitOk) << err.str();
  EXPECT_EQ(out.str(), "first\nlast\n");
}

// Memory that runs out while a macro runs ends it on its line, exit status 1.
TEST_F(WholeReadTest, RunningOutOfMemoryIsAnErrorOnTheLine) {
  const std::string text(400u << 10, 'x');
  host::CommandProcessor processor;
  std::ostringstream out, err;
  const std::string source = "a$ = \"" + text + "\"\nPRINT LEN(a$)\nb$ = a$ + a$\nPRINT 2\n";
  int status = 0;
  {
    quillet::test::RefuseAllocationsFrom refuse(600u << 10);
    status = host::macro::RunMacroText(processor, source, "m.mac", dir_, out, err);
  }
  EXPECT_EQ(status, host::macro::kExitMacroError);
  EXPECT_EQ(out.str(), "409600\n");
  EXPECT_EQ(err.str(), "m.mac:3: error: out of memory\n");
}

}  // namespace
