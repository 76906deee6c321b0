// How LCMS_WRITERESULTS refuses and fails, and its counters past 16 bits.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/faults.hpp"
#include "results_file_fixture.hpp"

namespace quillet::test {
namespace {

const std::string kOldFile = "[Old]\r\nkey=1\r\n";

struct MissingCase {
  int position;  // 1 to 4
  hostapi::Status message;
  const char* text;
};
void PrintTo(const MissingCase& c, std::ostream* os) { *os << "parameter " << c.position; }

class MissingParameter : public ResultsFileTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingParameter, IsRefusedBeforeTheFileIsTouched) {
  const MissingCase& c = GetParam();
  profile_test::WriteBytes(file_, kOldFile);
  auto ms = Chromatogram({{5.0, 1, 1}});
  ASSERT_EQ(Call("ADDRETRESULT", {ms, 5.0, 100}), 0);
  auto lc = Chromatogram({{5.0, 2, 1}});
  std::vector<Arg> args = {Arg(file_.c_str()), ms, lc, lc};
  args[static_cast<std::size_t>(c.position - 1)] = nullptr;
  EXPECT_EQ(WriteResults(args[0], args[1], args[2], args[3], 0.2), c.message);
  EXPECT_EQ(LastRaisedText(), c.text);
  EXPECT_EQ(FileBytes(), kOldFile);
}

INSTANTIATE_TEST_SUITE_P(Positions, MissingParameter,
                         ::testing::Values(MissingCase{1, 11029, "Parameter 1: expected filename."},
                                           MissingCase{2, 11030, "Parameter 2: expected chromatogram"},
                                           MissingCase{3, 11033, "Parameter 3: expected chromatogram"},
                                           MissingCase{4, 11032, "Parameter 4: expected chromatogram"}),
                         [](const auto& param) { return "Parameter" + std::to_string(param.param.position); });

TEST_F(ResultsFileTest, AFileThatCannotBeCreatedIsReported) {
  auto cg = Chromatogram({{5.0, 1, 1}});
  EXPECT_EQ(WriteResults(folder_.File("no/such/folder.ini").c_str(), cg, cg, cg, nullptr), 11031);
  EXPECT_EQ(LastRaisedText(), "Cannot create file.");

  profile_test::WriteBytes(file_, kOldFile);
  platform::faults::FailEveryCall("CreateFileA");
  EXPECT_EQ(WriteResults(cg, cg, cg, nullptr), 11031);
  EXPECT_EQ(FileBytes(), kOldFile);
  EXPECT_EQ(platform::faults::CallCount("WritePrivateProfileStringA"), 0u);
}

// The worked example's keys are written in this order: Version,
// ReportFormat, Peak 1 (4 keys), Peak 2 (6), Peak 3 (6), Peak 4 (4), NumPeaks.
struct KeyFailure {
  unsigned long key;
  std::string kept;  // what stays in the file
};
void PrintTo(const KeyFailure& c, std::ostream* os) { *os << "key " << c.key; }

class FailedKeyWrite : public ResultsFileTest, public ::testing::WithParamInterface<KeyFailure> {};

TEST_P(FailedKeyWrite, StopsTheCommandAndKeepsWhatWasWritten) {
  auto ms = Chromatogram({{5.0, 523.6, 1}, {7.0, 77.4, 1}});
  ASSERT_EQ(Call("ADDRETRESULT", {ms, 5.0, 100}), 0);
  ASSERT_EQ(Call("ADDRETRESULT", {ms, 7.0, 100}), 0);
  auto lc = Chromatogram({{4.0, 100, 1}, {5.1, 200, 1}, {8.0, 300, 1}});
  platform::faults::FailNthCall("WritePrivateProfileStringA", GetParam().key);
  EXPECT_EQ(WriteResults(ms, lc, lc, 0.2), 11064);
  EXPECT_EQ(LastRaisedText(), "File I/O failed");
  EXPECT_EQ(FileBytes(), GetParam().kept);
  // No key is written after the failed one (the flush form is not counted).
  EXPECT_EQ(platform::faults::CallCount("WritePrivateProfileStringA"), GetParam().key);
}

const std::string kPeak1 = LcOnly(1, "4.000000000000000", "100");
const std::string kPeak2 = ResultSection(2, "5.000000000000000", "524", "5.100000000000000", "200");
const std::string kPeaks3And4 = ResultSection(3, "7.000000000000000", "77", "", "") + LcOnly(4, "8.000000000000000", "300");
const std::string kHeaderStart = "[Header]\r\nVersion=1\r\nReportFormat=2\r\n";

INSTANTIATE_TEST_SUITE_P(
    Keys, FailedKeyWrite,
    ::testing::Values(KeyFailure{1, ""}, KeyFailure{2, "[Header]\r\nVersion=1\r\n"},
                      KeyFailure{7, kHeaderStart + kPeak1},
                      KeyFailure{9, kHeaderStart + kPeak1 + Lines({"[Peak 2]", "MSTime=5.000000000000000", "MSArea=524"})},
                      KeyFailure{23, kHeaderStart + kPeak1 + kPeak2 + kPeaks3And4}),
    [](const auto& param) { return "Key" + std::to_string(param.param.key); });

// 65535 LC peaks before one result: 65536 sections. A 16-bit peak number
// could never pass 65535, and a 16-bit section counter would name the last
// section "Peak 0".
TEST_F(ResultsFileTest, CountsPastSixteenBits) {
  std::vector<ChromatogramRow> lcPeaks;
  for (int k = 1; k <= 65535; ++k) lcPeaks.push_back({k / 60000.0, static_cast<double>(k), 1});
  auto lc = Chromatogram(lcPeaks);
  auto ms = Chromatogram(std::vector<ChromatogramRow>{});
  ASSERT_EQ(Call("ADDRETRESULT", {ms, 2.0, 100}), 0);
  ASSERT_EQ(WriteResults(ms, lc, lc, 0.2), 0) << LastRaisedText();

  auto get = [&](const char* section, const char* key) {
    char buffer[64];
    const DWORD n = GetPrivateProfileStringA(section, key, "(none)", buffer, sizeof buffer, file_.c_str());
    return std::string(buffer, n);
  };
  EXPECT_EQ(get("Header", "NumPeaks"), "65536");
  EXPECT_EQ(get("Peak 65535", "LCArea"), "65535");
  EXPECT_EQ(get("Peak 65536", "MSTime"), "2.000000000000000");
  EXPECT_EQ(get("Peak 65536", "NumMW"), "0");
  EXPECT_EQ(get("Peak 0", "MSTime"), "(none)");
  EXPECT_EQ(get("Peak 65537", "MSTime"), "(none)");
}

}  // namespace
// ---- The older-host variant ----

TEST_F(ResultsFileTest, OlderHostAResultNotReadEndsTheWriteWithLocator28) {
  QUILLET_OLDER_HOST_ONLY();
  auto ms = Chromatogram({{5.0, 523.6, 1}, {7.0, 77.4, 1}});
  ASSERT_EQ(Call("ADDRETRESULT", {ms, 5.0, 100}), 0);
  ASSERT_EQ(Call("ADDRETRESULT", {ms, 7.0, 100}), 0);
  auto lc = Chromatogram({{4.0, 100, 1}, {5.1, 200, 1}, {8.0, 300, 1}});
  // The second result cannot be read: the sections before it stay, and
  // "NumPeaks" is not written.
  platform::faults::FailNthCall("quillet.store-fetch", 2);
  EXPECT_EQ(WriteResults(ms, lc, lc, 0.2), 11077);
  EXPECT_EQ(LastRaisedText(), "Memory allocation failed in QUILLET.DLL (locator 28)");
  EXPECT_EQ(FileBytes(), kHeaderStart + kPeak1 + kPeak2);
}

TEST_F(ResultsFileTest, TheOlderHostCutsTheFileNameTo259Characters) {
  // A name of more than 259 characters, in folders that exist.
  const std::filesystem::path folder = std::filesystem::path(folder_.path()) / std::string(200, 'a');
  std::filesystem::create_directories(folder);
  const std::string name = (folder / std::string(120, 'b')).string() + ".ini";
  ASSERT_GT(name.size(), 259u);
  auto cg = Chromatogram({});
  ASSERT_EQ(WriteResults(name.c_str(), cg, cg, cg, nullptr), 0);
  const std::string cut = name.substr(0, 259);
  EXPECT_EQ(std::filesystem::exists(cut), OlderHost());
  EXPECT_EQ(std::filesystem::exists(name), !OlderHost());
}

}  // namespace quillet::test
