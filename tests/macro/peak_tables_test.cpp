// CSV peak tables: what each table kind accepts, how values are stored, and
// how a faulty file is refused (file, line, reason) without touching the
// variable it was meant for.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/macro/run_macro.hpp"
#include "host/processor.hpp"
#include "runs/csv/peak_tables.hpp"
#include "temp_folder.hpp"

namespace {

using host::runs::csv::TableError;
using namespace std::string_view_literals;

// Feeds CSV texts to the chromatogram, spectrum and trace loaders and checks either the stored
// records or the fault, which has a line and a reason. Refused tables are rows that go through
// Load and LoadFile, so a text in memory and a file must give the same fault. Single tests cover
// long files, rounding, limits and unreadable paths. The last fixture runs LOADCGRAM and LOADMS in
// macros, with one processor kept between runs, to see what a failed load does to a variable.
struct RefusedTable {
  const char* name;
  const char* kind;  // "cgram", "ms", "trace"
  // A view with its own length, because the ZeroByte row holds a zero byte at which a plain C
  // string would end.
  std::string_view text;
  // Counts from 1 with the header, comments and blank lines included; 0 means the fault belongs to
  // the file as a whole.
  int line;
  const char* reason;
};

// GoogleTest finds this by its name and prints the row's name for a failing case instead of the
// bytes of the struct.
void PrintTo(const RefusedTable& c, std::ostream* os) { *os << c.name; }

// The size rows follow from the stored units: 40000 min is 2.4e9 ms and m/z 200000000 is 4e9
// twentieths, both above 2147483647, the largest signed 32-bit number. Literals such as "\x9B"
// "31m" are split in two because a hex escape takes in all hex digits after it, so \x9B31 would be
// read as one character.
const RefusedTable kRefused[] = {
    {"NoHeader", "cgram", "# only a comment\n\n", 0, "the file has no header row"},
    {"MissingColumn", "cgram", "rt_min,abundance\n1,2\n", 1,
     "the header has no column 'area' (needed: rt_min,area,abundance)"},
    {"ShortRow", "cgram", "rt_min,area,abundance\n1,2,3\n2,3\n", 3, "expected 3 values, found 2"},
    {"LongRow", "ms", "mz,abundance\n100,1,7\n", 2, "expected 2 values, found 3"},
    {"NotANumber", "cgram", "rt_min,area,abundance\n1.0,1e3,12x\n", 2, "'12x' is not a number in column 'abundance'"},
    {"EmptyValue", "ms", "mz,abundance\n100,\n", 2, "an empty value in column 'abundance'"},
    {"Infinity", "ms", "mz,abundance\ninf,1\n", 2, "'inf' is not a number in column 'mz'"},
    {"OutOfRange", "ms", "mz,abundance\n1e999,1\n", 2, "'1e999' is out of range in column 'mz'"},
    {"DuplicateColumn", "ms", "mz,MZ,abundance\n", 1, "the header names column 'mz' twice"},
    {"EmptyColumnName", "ms", "mz,,abundance\n", 1, "the header has an empty column name"},
    {"NegativeTime", "cgram", "rt_min,area,abundance\n-0.5,1,1\n", 2, "negative rt_min -0.5"},
    {"TimeTooLargeForMilliseconds", "cgram", "rt_min,area,abundance\n40000,1,1\n", 2, "rt_min 40000 is too large"},
    {"DescendingTimes", "cgram", "rt_min,area,abundance\n2,1,1\n1,1,1\n", 3,
     "rt_min 1 comes before the previous peak's; peaks must be in ascending retention time"},
    {"MzTooLargeForTwentieths", "ms", "mz,abundance\n200000000,1\n", 2, "mz 200000000 is too large"},
    {"TraceWithoutPoints", "trace", "time_min,intensity\n", 1, "the trace has no points"},
    {"TraceGoingBack", "trace", "time_min,intensity\n0.5,1\n0.4,2\n", 3,
     "time_min 0.4 comes before the previous point's; points must be in ascending time"},
    {"ZeroByte", "ms", "mz,abundance\n1,\0\n"sv, 2, "the line holds a zero byte"},
    // Control bytes of a file never reach the terminal the message is shown on.
    {"ControlBytesInAValue", "ms", "mz,abundance\n1,\x1B[2J\x07\x7F\n", 2,
     "'\\x1B[2J\\x07\\x7F' is not a number in column 'abundance'"},
    {"ControlBytesInARepeatedName", "ms", "mz,\x1B,abundance,\x1B\n", 1, "the header names column '\\x1B' twice"},
    {"ControlBytesInAPosition", "ms", "mz,abundance\n-1\x08,2\n", 2, "'-1\\x08' is not a number in column 'mz'"},
    // C1 controls as raw bytes and UTF-8-encoded: CSI (0x9B) and OSC (0x9D).
    {"RawC1Controls", "ms", "mz,abundance\n1,2\x9B" "31m\x9D\n", 2,
     "'2\\x9B31m\\x9D' is not a number in column 'abundance'"},
    {"EncodedC1Controls", "ms", "mz,abundance\n1,\xC2\x9B" "2J\n", 2,
     "'\\xC2\\x9B2J' is not a number in column 'abundance'"},
    // A cut long value ends before a character, never inside one.
    {"CutBeforeACharacter", "ms", "mz,abundance\n1,\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD"
     "\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\n", 2,
     "'\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD"
     "\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD...' is not a number in column 'abundance'"},
};

// The table kind's loader on `table`: its fault, or nothing.
std::optional<TableError> LoadFrom(const std::string& kind, const host::runs::csv::TableSource& table) {
  // Each loader returns a variant of its result or a TableError, and get_if gives null when the
  // table was accepted. The check is repeated in each branch because the result types differ.
  if (kind == "cgram") {
    auto r = host::runs::csv::ChromatogramFrom(table);
    if (auto* e = std::get_if<TableError>(&r)) return *e;
  } else if (kind == "ms") {
    auto r = host::runs::csv::SpectrumFrom(table);
    if (auto* e = std::get_if<TableError>(&r)) return *e;
  } else {
    // A kind other than "cgram" and "ms" ends up here, so a misspelt kind in a row is tested as a
    // trace.
    auto r = host::runs::csv::TraceFrom(table);
    if (auto* e = std::get_if<TableError>(&r)) return *e;
  }
  return std::nullopt;
}

std::optional<TableError> Load(const std::string& kind, std::string_view text) {
  return LoadFrom(kind, host::runs::csv::TextTable(text));
}

// The same, with the text written to a file and read a piece at a time.
std::optional<TableError> LoadFile(const std::string& kind, std::string_view text) {
  // Must outlive the load below, which reads the file only while the loader runs.
  profile_test::TempFolder folder;
  const std::string path = folder.File("table.csv");
  // Binary mode and the explicit size keep CR LF and zero bytes as they are. The unnamed stream is
  // destroyed at the end of this statement, so the file is flushed and closed before it is read.
  std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
  return LoadFrom(kind, host::runs::csv::FileTable(path));
}

class RefusedTableTest : public ::testing::TestWithParam<RefusedTable> {};

TEST_P(RefusedTableTest, NamesTheLineAndTheReason) {
  const RefusedTable& c = GetParam();
  for (const bool fromFile : {false, true}) {
    SCOPED_TRACE(fromFile ? "from a file" : "from a text");
    const auto error = fromFile ? LoadFile(c.kind, c.text) : Load(c.kind, c.text);
    // Stops here when the table was accepted, since reading through an empty optional below would
    // be undefined.
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->line, c.line);
    EXPECT_EQ(error->reason, c.reason);
  }
}

// A file longer than the pieces it is read in: lines cut between pieces,
// a last line without its line end, CR LF ends, comments and blank lines,
// read as the same text in memory reads; and the line of a fault far in.
TEST(PeakTables, ALongFileReadsAsItsTextDoes) {
  // The byte order mark must be skipped, or the first column would not be recognized as time_min.
  std::string text = "\xEF\xBB\xBFtime_min,intensity\r\n";
  // 5 << 19 is 2621440 bytes, or 2.5 MiB. Rows take at least 14 bytes, so i stays below 190000; a
  // much longer text would need care, as i * 7919 overflows an int from i = 271182.
  for (int i = 0; text.size() < (5u << 19); ++i) {
    text += std::to_string(i * 0.001) + "," + std::to_string(1000 + (i * 7919) % 5000) + (i % 3 ? "\n" : "\r\n");
    // The first of these comes right after row 0. Comments and blank lines give no points but
    // still count as lines.
    if (i % 10007 == 0) text += "# a comment\n\n";
  }
  // The times before it stay below 190, so 99999 keeps the order ascending and is easy to
  // recognize as the last point.
  text += "99999,1";  // no line end
  profile_test::TempFolder folder;
  const std::string path = folder.File("trace.csv");
  std::ofstream(path, std::ios::binary) << text;
  auto fromFile = host::runs::csv::TraceFrom(host::runs::csv::FileTable(path));
  auto fromText = host::runs::csv::TraceFromCsv(text);
  // Index 0 is the trace and 1 the fault. The message is only evaluated on failure; otherwise
  // std::get would throw, as no TableError is held.
  ASSERT_EQ(fromFile.index(), 0u) << std::get<TableError>(fromFile).reason;
  ASSERT_EQ(fromText.index(), 0u);
  EXPECT_EQ(std::get<host::PlotTrace>(fromFile).times, std::get<host::PlotTrace>(fromText).times);
  EXPECT_EQ(std::get<host::PlotTrace>(fromFile).intensities, std::get<host::PlotTrace>(fromText).intensities);
  EXPECT_EQ(std::get<host::PlotTrace>(fromFile).times.back(), 99999.0);

  // The text's last line has no line end, so it is number lines + 1, and the row appended below is
  // lines + 2.
  const auto lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  // The row's time 1 also goes back from 99999, yet the expected reason is the bad number: values
  // are parsed before the order is checked.
  std::ofstream(path, std::ios::binary) << text << "\n1,x\n";
  auto refused = host::runs::csv::TraceFrom(host::runs::csv::FileTable(path));
  ASSERT_EQ(refused.index(), 1u);
  EXPECT_EQ(std::get<TableError>(refused).line, lines + 2);
  EXPECT_EQ(std::get<TableError>(refused).reason, "'x' is not a number in column 'intensity'");
}

TEST(PeakTables, AFileThatCannotBeReadIsAFaultOfTheWholeFile) {
  profile_test::TempFolder folder;
  // Making a FileTable of a missing path is no error by itself; the fault comes out of the load.
  auto missing = host::runs::csv::TraceFrom(host::runs::csv::FileTable(folder.File("none.csv")));
  ASSERT_EQ(missing.index(), 1u);
  EXPECT_EQ(std::get<TableError>(missing).line, 0);
  EXPECT_EQ(std::get<TableError>(missing).reason, "no such file");
  auto folderRead = host::runs::csv::TraceFrom(host::runs::csv::FileTable(folder.path()));
  ASSERT_EQ(folderRead.index(), 1u);
  EXPECT_EQ(std::get<TableError>(folderRead).reason, "is a folder, not a file");
}

INSTANTIATE_TEST_SUITE_P(PeakTables, RefusedTableTest, ::testing::ValuesIn(kRefused),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(PeakTables, ChromatogramColumnsInAnyOrderAndTimesInMilliseconds) {
  // Column names match without regard to case or surrounding spaces, the unknown column comment is
  // ignored, and "+6" is a valid number.
  auto r = host::runs::csv::ChromatogramFromCsv(
      "\xEF\xBB\xBF# QC run\r\nAbundance , RT_MIN,area,comment\r\n10,1.00049,5.5,first\r\n\r\n# gap\r\n20,2.0005,+6,x\r\n");
  ASSERT_TRUE(std::holds_alternative<host::DataSet>(r)) << std::get<TableError>(r).reason;
  const auto& peaks = std::get<host::DataSet>(r).peaks;
  ASSERT_EQ(peaks.size(), 2u);
  // Rounded to the nearest millisecond, so the .4 is dropped.
  EXPECT_EQ(hostapi::PeakPosition(peaks[0]), 60029);  // 1.00049 min = 60029.4 ms
  EXPECT_EQ(hostapi::PeakPosition(peaks[1]), 120030);  // 2.0005 min = 120030 ms
  EXPECT_EQ(hostapi::PeakArea(peaks[0]), 5.5);
  EXPECT_EQ(hostapi::PeakAbundance(peaks[0]), 10.0);
  EXPECT_EQ(hostapi::PeakArea(peaks[1]), 6.0);
  // A chromatogram loaded without a trace has none at all, which is different from a trace without
  // points, a fault.
  EXPECT_FALSE(std::get<host::DataSet>(r).trace.has_value());
}

// An empty peak list is valid here, whereas TraceWithoutPoints shows that a trace needs at least
// one point.
TEST(PeakTables, HeaderWithoutRowsIsAChromatogramWithoutIntegrationResults) {
  auto r = host::runs::csv::ChromatogramFromCsv("rt_min,area,abundance\n");
  ASSERT_TRUE(std::holds_alternative<host::DataSet>(r));
  EXPECT_TRUE(std::get<host::DataSet>(r).peaks.empty());
}

TEST(PeakTables, SpectrumPositionsInTwentiethsAndAreaOptional) {
  auto r = host::runs::csv::SpectrumFromCsv("abundance,mz\n100,785.84\n5,524.26\n");
  ASSERT_TRUE(std::holds_alternative<host::DataSet>(r));
  const auto& peaks = std::get<host::DataSet>(r).peaks;
  ASSERT_EQ(peaks.size(), 2u);
  // Rounding to the nearest gives 15717 where cutting off the fraction would give 15716.
  EXPECT_EQ(hostapi::PeakPosition(peaks[0]), 15717);  // 785.84 * 20 = 15716.8
  // The second m/z is the smaller one: spectrum rows need not ascend, unlike retention times.
  EXPECT_EQ(hostapi::PeakPosition(peaks[1]), 10485);  // file order kept
  EXPECT_EQ(hostapi::PeakArea(peaks[0]), 0.0);
}

// Too small is not too large: such a value is the nearest double, zero.
TEST(PeakTables, AValueTooSmallForADoubleReadsAsZero) {
  // Both signs are tried, and the comparison with 0.0 also holds for a negative zero. A value too
  // large, such as 1e999, is refused instead.
  auto read = host::runs::csv::SpectrumFromCsv("mz,abundance,area\n100,1e-400,-2e-999\n");
  ASSERT_EQ(read.index(), 0u) << std::get<TableError>(read).reason;
  const hostapi::PeakRecord& peak = std::get<host::DataSet>(read).peaks.at(0);
  EXPECT_EQ(hostapi::PeakAbundance(peak), 0.0);
  EXPECT_EQ(hostapi::PeakArea(peak), 0.0);
}

TEST(PeakTables, MoreThanASixteenBitCountOfPeaksIsRefused) {
  std::string text = "mz,abundance\n";
  for (int i = 0; i < 65536; ++i) text += "1,1\n";
  const auto error = Load("ms", text);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->line, 65537);
  EXPECT_EQ(error->reason, "more than 65535 peaks");
  // Cuts off one row, the 4 bytes of "1,1\n", and leaves 65535 peaks, the largest count accepted.
  text.resize(text.size() - 4);
  EXPECT_FALSE(Load("ms", text).has_value());
}

class LoadCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's own name in the path keeps the tests of this fixture out of each other's files.
    dir_ = std::filesystem::temp_directory_path() /
           ("quillet-load-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_ / "data");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The stream closes at the end of the statement, so the file is complete before a macro reads
  // it. It creates no folders, which is why SetUp makes data.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir_ / name) << text; }
  // Returns the macro's exit status. The output of an earlier run is cleared, but processor_ is
  // not, so a variable loaded in one run can be printed in the next.
  int Run(const std::string& source) {
    out_.str("");
    err_.str("");
    return host::macro::RunMacroText(processor_, source, "m.mac", dir_, out_, err_);
  }

  std::filesystem::path dir_;
  host::CommandProcessor processor_;
  std::ostringstream out_, err_;
};

TEST_F(LoadCommandTest, RelativeNamesAreFoundBesideTheMacro) {
  Write("data/peaks.csv", "rt_min,area,abundance\n1,2,3\n");
  Write("data/trace.csv", "time_min,intensity\n0,1\n0.5,3\n");
  ASSERT_EQ(Run("LOADCGRAM cg, \"data/peaks.csv\", \"data/trace.csv\"\nPRINT cg\n"), 0) << err_.str();
  EXPECT_EQ(out_.str(), "<CGRAM, 1 peak, trace of 2 points>\n");
}

TEST_F(LoadCommandTest, AFaultyFileLeavesTheVariableAsItWas) {
  Write("good.csv", "mz,abundance\n100,1\n200,2\n");
  Write("bad.csv", "mz,abundance\n100,1\n200\n");
  ASSERT_EQ(Run("LOADMS s, \"good.csv\"\n"), 0) << err_.str();
  EXPECT_EQ(Run("LOADMS s, \"bad.csv\"\n"), 1);
  EXPECT_EQ(err_.str(), "m.mac:1: error: LOADMS: bad.csv:3: expected 2 values, found 1\n");
  EXPECT_EQ(Run("LOADMS s, \"missing.csv\"\n"), 1);
  EXPECT_EQ(err_.str(), "m.mac:1: error: LOADMS: missing.csv: no such file (tried " +
                            std::filesystem::weakly_canonical(dir_ / "missing.csv").string() +
                            "; names are taken from the macro's folder)\n");
  // The first row of bad.csv was good, yet s still has the 2 peaks of good.csv: nothing of a
  // refused file is kept.
  ASSERT_EQ(Run("PRINT s\n"), 0);
  EXPECT_EQ(out_.str(), "<MS, 2 peaks>\n");
}

TEST_F(LoadCommandTest, AFaultyTraceLoadsNothing) {
  Write("peaks.csv", "rt_min,area,abundance\n1,2,3\n");
  Write("trace.csv", "time_min,level\n0,1\n");
  EXPECT_EQ(Run("LOADCGRAM cg, \"peaks.csv\", \"trace.csv\"\n"), 1);
  EXPECT_EQ(err_.str(),
            "m.mac:1: error: LOADCGRAM: trace.csv:1: the header has no column 'intensity' (needed: "
            "time_min,intensity)\n");
  // peaks.csv is valid by itself, but the variable must not appear with the peaks alone when the
  // trace is refused.
  EXPECT_EQ(processor_.FindVariable("cg"), nullptr);
}

TEST_F(LoadCommandTest, ATextVariableCannotHoldAChromatogram) {
  // A header alone is a valid table, so the text variable is the only reason left to refuse the
  // command.
  Write("peaks.csv", "rt_min,area,abundance\n");
  EXPECT_EQ(Run("LOADCGRAM cg$, \"peaks.csv\"\n"), 1);
  EXPECT_EQ(err_.str(), "m.mac:1: error: LOADCGRAM: the text variable cg$ cannot hold a chromatogram\n");
}

}  // namespace
