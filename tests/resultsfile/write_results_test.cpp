// The files LCMS_WRITERESULTS writes, byte for byte.
#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/faults.hpp"
#include "results_file_fixture.hpp"
#include "small_disk.hpp"

namespace quillet::test {
namespace {

// Builds small chromatograms, runs LCMS_WRITERESULTS on them and compares the whole output file
// with text written out here. A table case flows from WriteCase through the ADDRETRESULT,
// ADDMWITEM and ADDIONITEM commands into the MS chromatogram, then through one write into
// FileBytes(). The expected text is put together from Header, LcOnly and ResultSection pieces,
// numbered in the order the sections appear. Two tests outside the table cover a file name without
// a folder and the replacement of an old file.
struct ResultToAdd {
  double rt;
  std::vector<std::array<double, 4>> mw = {};   // molecular weight, low charge, high charge, abundance
  std::vector<std::array<double, 2>> ions = {};  // mass, abundance
};

// The table fills these fields by position, so a new field belongs at the end with a default, as
// `before` has, or every case must change.
struct WriteCase {
  // Also becomes part of the test's name, so it has to be unique and made of letters and digits.
  const char* name;
  std::vector<ChromatogramRow> msPeaks;
  std::vector<ResultToAdd> results;
  std::vector<ChromatogramRow> comparison;
  std::optional<std::vector<ChromatogramRow>> reported;  // none: the comparison chromatogram again
  std::optional<double> tolerance;                        // none: left out
  std::string expected;
  std::optional<std::string> before = std::nullopt;  // a file already there
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// With a window of 0.2 around the results at 5.0 and 7.0, the peak at 5.1 belongs to the first
// result. 4.0 and 8.0 are a full minute away from the nearest result and get sections of their
// own.
const std::vector<ChromatogramRow> kWorkedLc = {{4.0, 100, 1}, {5.1, 200, 1}, {8.0, 300, 1}};
// Sections run in time order, LC-only peaks between the results. The MS values lose their decimals
// by rounding: 523.6 becomes 524 and 77.4 becomes 77. This and kWorkedLc must stay above kCases,
// which copies both while it is being initialised.
const std::string kWorkedExpected = Header(true, "4") + LcOnly(1, "4.000000000000000", "100") +
                                    ResultSection(2, "5.000000000000000", "524", "5.100000000000000", "200") +
                                    ResultSection(3, "7.000000000000000", "77", "", "") +
                                    LcOnly(4, "8.000000000000000", "300");

// "%.*lf" as printf writes it.
std::string Printf(double x, int precision) {
  // The longest value printed here, 2e301 with 15 decimals, takes 302 + 1 + 15 = 318 characters. A
  // longer text would be cut by snprintf without any sign in the result.
  char text[400];
  std::snprintf(text, sizeof text, "%.*lf", precision, x);
  return text;
}

// A result whose forty item values each take some 300 digits, where the
// room kept for the text counts a few dozen bytes an item: the text
// outgrows its room several times over and must come out whole.
WriteCase LongValues() {
  ResultToAdd result{3.0};
  std::vector<std::string> items = {"NumMW=20"};
  // Added lightest first, so the expected order below also shows that the list is sorted by
  // weight.
  for (int k = 0; k < 20; ++k) result.mw.push_back({(k + 1) * 1e300, 1.0 * k, k + 4.0, 1});
  for (int m = 1; m <= 20; ++m) {  // in descending weight
    // Item m is the one added with k = 20 - m. For m = 1 that is k = 19: weight 20 * 1e300 and
    // charges 19:23. The factor 21 - m equals k + 1, so both sides print the very same double.
    items.push_back("MW" + std::to_string(m) + "=" + Printf((21 - m) * 1e300, 15) + "," + std::to_string(20 - m) +
                    ":" + std::to_string(24 - m));
  }
  items.push_back("NumIons=20");
  for (int k = 0; k < 20; ++k) result.ions.push_back({(k + 1) * 5e299, 1});
  // Ion masses are written with two decimals, molecular weights with fifteen.
  for (int m = 1; m <= 20; ++m) items.push_back("Ion" + std::to_string(m) + "=" + Printf((21 - m) * 5e299, 2));
  // The LC peak at 2.0 is 1.0 away from the result at 3.0, outside the window of 0.2, so it gets a
  // section of its own and the result's LC values stay empty.
  return {"ValuesLongerThanTheRoomKeptForThem", {{3.0, 1e300, 1}}, {result}, {{2.0, 7, 1}}, std::nullopt, 0.2,
          Header(true, "2") + LcOnly(1, "2.000000000000000", "7") +
              ResultSection(2, "3.000000000000000", Printf(1e300, 0), "", "", items)};
}

// Matching goes by the comparison chromatogram, while the LC values written come from the peak
// with the same number in the reported one: a match at 5.0 is written as 5.3 in
// ReportedChromatogramGivesTheLcValues. A peak serves one result only, so in TwoResultsOnePeak
// 5.02 goes to 5.00 and 5.05 gets nothing. The first peak inside the window wins over a nearer
// one: 4.9 is taken and 5.0 stands alone. With no results at all the LC peaks are not written
// either.
const WriteCase kCases[] = {
    {"AbsoluteWindow", {{5.0, 523.6, 1}, {7.0, 77.4, 1}}, {{5.0}, {7.0}}, kWorkedLc, std::nullopt, 0.2,
     kWorkedExpected},
    // 0.25 minutes around 5.0 takes 5.1; 0.35 around 7.0 misses 8.0.
    {"RelativeWindow", {{5.0, 523.6, 1}, {7.0, 77.4, 1}}, {{5.0}, {7.0}}, kWorkedLc, std::nullopt, -0.05,
     kWorkedExpected},
    {"LeftOutToleranceIsTwoTenths", {}, {{5.0}}, {{5.15, 10, 1}}, std::nullopt, std::nullopt,
     Header(true, "1") + ResultSection(1, "5.000000000000000", "", "5.150000000000000", "10")},
    {"FirstPeakInsideTheWindowIsTaken", {}, {{5.0}}, {{4.9, 10, 1}, {5.0, 20, 1}}, std::nullopt, 0.2,
     Header(true, "2") + ResultSection(1, "5.000000000000000", "", "4.900000000000000", "10") +
         LcOnly(2, "5.000000000000000", "20")},
    {"TwoResultsOnePeak", {}, {{5.00}, {5.05}}, {{5.02, 5, 1}}, std::nullopt, 0.2,
     Header(true, "2") + ResultSection(1, "5.000000000000000", "", "5.020000000000000", "5") +
         ResultSection(2, "5.050000000000000", "", "", "")},
    {"ToleranceZeroMatchesOnlyTheSameTime", {}, {{5.0}}, {{4.999, 1, 1}, {5.0, 2, 1}, {5.001, 3, 1}}, std::nullopt,
     0.0,
     Header(true, "3") + LcOnly(1, "4.999000000000000", "1") +
         ResultSection(2, "5.000000000000000", "", "5.000000000000000", "2") + LcOnly(3, "5.001000000000000", "3")},
    {"ItemsInListOrder",
     {{12.5, 523.6, 1}},
     {{12.5, {{600, 2, 2, 10}, {1234.5, 1, 3, 50}}, {{300.1, 5}, {617.254, 100}}}},
     {},
     std::nullopt,
     0.2,
     Header(true, "1") + ResultSection(1, "12.500000000000000", "524", "", "",
                                       {"NumMW=2", "MW1=1234.500000000000000,1:3", "MW2=600.000000000000000,2:2",
                                        "NumIons=2", "Ion1=617.25", "Ion2=300.10"})},
    {"MoreResultsThanMsPeaks", {{1.0, 10.4, 1}}, {{1.0}, {2.0}}, {}, std::nullopt, 0.2,
     Header(true, "2") + ResultSection(1, "1.000000000000000", "10", "", "") +
         ResultSection(2, "2.000000000000000", "", "", "")},
    {"ReportedChromatogramGivesTheLcValues", {}, {{5.0}}, {{5.0, 1, 1}}, std::vector<ChromatogramRow>{{5.3, 9, 1}},
     0.2, Header(true, "1") + ResultSection(1, "5.000000000000000", "", "5.300000000000000", "9")},
    // Its peaks 2 and 3 do not exist: their LC values stay empty.
    {"ReportedChromatogramWithFewerPeaks", {}, {{5.0}}, {{4.0, 1, 1}, {5.0, 2, 1}, {8.0, 3, 1}},
     std::vector<ChromatogramRow>{{4.0, 11, 1}}, 0.2,
     Header(true, "3") + LcOnly(1, "4.000000000000000", "11") + ResultSection(2, "5.000000000000000", "", "", "") +
         LcOnly(3, "", "")},
    // A time that compares with nothing: no LC peak lies before it, so the
    // peaks follow the result.
    {"ResultTimeNotANumber", {}, {{std::numeric_limits<double>::quiet_NaN()}}, {{4.0, 10, 1}}, std::nullopt, 0.2,
     Header(true, "2") + ResultSection(1, "nan", "", "", "") + LcOnly(2, "4.000000000000000", "10")},
    LongValues(),
    {"NoResultsReplacesTheOldFile", {{5.0, 1, 1}}, {}, kWorkedLc, std::nullopt, 0.2, Header(false, "0"),
     "[Old]\r\nkey=1\r\n[Header]\r\nVersion=9\r\nNumPeaks=7\r\n"},
};

class WriteResultsFile : public ResultsFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteResultsFile, WritesExactlyThisFile) {
  const WriteCase& c = GetParam();
  // Put down before the command runs, so that any line of it surviving in the new file would break
  // the comparison.
  if (c.before) profile_test::WriteBytes(file_, *c.before);
  auto ms = Chromatogram(c.msPeaks);
  // The item commands name their result by its time, so each result is added before its items.
  for (const auto& r : c.results) {
    ASSERT_EQ(Call("ADDRETRESULT", {ms, r.rt, 100}), 0);
    for (const auto& m : r.mw) ASSERT_EQ(Call("ADDMWITEM", {ms, r.rt, m[0], m[1], m[2], m[3]}), 0);
    for (const auto& i : r.ions) ASSERT_EQ(Call("ADDIONITEM", {ms, r.rt, i[0], i[1]}), 0);
  }
  auto comparison = Chromatogram(c.comparison);
  host::ObjectRef reported = c.reported ? Chromatogram(*c.reported) : host::ObjectRef();
  // A null argument leaves the tolerance out, which is not the same as 0.0: that one matches only
  // equal times.
  const Arg tolerance = c.tolerance ? Arg(*c.tolerance) : Arg(nullptr);
  ASSERT_EQ(WriteResults(ms, comparison, c.reported ? reported : comparison, tolerance), 0) << LastRaisedText();
  EXPECT_EQ(FileBytes(), c.expected);
  EXPECT_EQ(Count(ms), static_cast<double>(c.results.size()));  // the results stay as they were
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteResultsFile, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ResultsFileTest, ANameWithoutAFolderIsCreatedAndWrittenInTheProfileFolder) {
  const std::string inFolder = folder_.File("bare.ini");
  // The exact comparison at the end proves that this file was replaced in the profile folder, not
  // merged with and not passed over for another folder.
  profile_test::WriteBytes(inFolder, "[Old]\r\nkey=1\r\n");
  auto ms = Chromatogram({{5.0, 1, 1}});
  auto lc = Chromatogram({{5.0, 2, 1}});
  // No result was added, so the header with zero peaks is all that is expected, although both
  // chromatograms hold a peak.
  ASSERT_EQ(WriteResults("bare.ini", ms, lc, lc, nullptr), 0);
  EXPECT_EQ(profile_test::ReadBytes(inFolder), Header(false, "0"));
}

// The old file is replaced, never rewritten: a reader that had it open
// still reads all of it, and the new file reaches the disk in one write
// with NumPeaks already in [Header].
TEST_F(ResultsFileTest, TheNewFileIsWrittenOnceAndTakesTheOldOnesPlace) {
  const std::string old = "[Old]\r\nkey=1\r\n";
  profile_test::WriteBytes(file_, old);
  // Opened before the command and read only after it. Had the old file been rewritten in place,
  // this stream would no longer give its old bytes.
  std::ifstream reader(file_, std::ios::binary);
  auto ms = Chromatogram({{5.0, 523.6, 1}, {7.0, 77.4, 1}});
  ASSERT_EQ(Call("ADDRETRESULT", {ms, 5.0, 100}), 0);
  ASSERT_EQ(Call("ADDRETRESULT", {ms, 7.0, 100}), 0);
  auto lc = Chromatogram(kWorkedLc);
  // Comes after the preparing commands, so that the count checked below belongs to the write
  // command alone.
  platform::faults::Reset();
  ASSERT_EQ(WriteResults(ms, lc, lc, 0.2), 0) << LastRaisedText();
  // Writing key by key, or adding NumPeaks afterwards, would raise this count.
  EXPECT_EQ(platform::faults::CallCount("platform.write-file"), 1u);
  EXPECT_EQ(FileBytes(), Header(true, "4") + LcOnly(1, "4.000000000000000", "100") +
                             ResultSection(2, "5.000000000000000", "524", "5.100000000000000", "200") +
                             ResultSection(3, "7.000000000000000", "77", "", "") +
                             LcOnly(4, "8.000000000000000", "300"));
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()), old);
  // The temporary file that took the old one's place must not remain under its own name.
  EXPECT_EQ(profile_test::FolderListing(folder_.path()), "run.ini ");
}

}  // namespace

}  // namespace quillet::test
