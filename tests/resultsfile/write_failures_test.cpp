// How LCMS_WRITERESULTS refuses and fails (never leaving half a file or
// losing the old one), and its counters past 16 bits.
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/faults.hpp"
#include "results_file_fixture.hpp"
#include "small_disk.hpp"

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
  platform::faults::FailEveryCall("platform.create-temporary");
  EXPECT_EQ(WriteResults(cg, cg, cg, nullptr), 11031);
  EXPECT_EQ(FileBytes(), kOldFile);
  EXPECT_EQ(platform::faults::CallCount("WritePrivateProfileStringA"), 0u);
  EXPECT_EQ(profile_test::FolderListing(folder_.path()), "run.ini ");
}

// Every way the writing can fail once the new file exists: the command
// reports it, the old file is exactly as it was (or still absent), and no
// temporary file is left beside it.
struct WriteFailure {
  const char* name;
  std::function<void()> arm;
  hostapi::Status message;
  const char* text;
  bool olderHostOnly = false;  // a failure only the older-host variant can meet
};
void PrintTo(const WriteFailure& c, std::ostream* os) { *os << c.name; }

class FailedWrite : public ResultsFileTest,
                    public ::testing::WithParamInterface<std::tuple<WriteFailure, bool>> {};

TEST_P(FailedWrite, LeavesTheOldFileAsItWas) {
  const auto& [failure, oldFileThere] = GetParam();
  if (failure.olderHostOnly) QUILLET_OLDER_HOST_ONLY();
  if (oldFileThere) profile_test::WriteBytes(file_, kOldFile);
  auto ms = Chromatogram({{5.0, 523.6, 1}, {7.0, 77.4, 1}});
  ASSERT_EQ(Call("ADDRETRESULT", {ms, 5.0, 100}), 0);
  ASSERT_EQ(Call("ADDMWITEM", {ms, 5.0, 1234.5, 1, 3, 10}), 0);
  ASSERT_EQ(Call("ADDIONITEM", {ms, 5.0, 617.254, 10}), 0);
  ASSERT_EQ(Call("ADDRETRESULT", {ms, 7.0, 100}), 0);
  auto lc = Chromatogram({{4.0, 100, 1}, {5.1, 200, 1}, {8.0, 300, 1}});
  platform::faults::Reset();
  failure.arm();
  EXPECT_EQ(WriteResults(ms, lc, lc, 0.2), failure.message);
  EXPECT_EQ(LastRaisedText(), failure.text);
  EXPECT_EQ(profile_test::FolderListing(folder_.path()), oldFileThere ? "run.ini " : "");
  if (oldFileThere) {
    EXPECT_EQ(FileBytes(), kOldFile);
  }

  // The same command goes through once nothing fails.
  platform::faults::Reset();
  ASSERT_EQ(WriteResults(ms, lc, lc, 0.2), 0) << LastRaisedText();
  EXPECT_EQ(FileBytes().rfind("[Header]\r\nVersion=1\r\nReportFormat=2\r\nNumPeaks=4\r\n[Peak 1]", 0), 0u);
  EXPECT_EQ(profile_test::FolderListing(folder_.path()), "run.ini ");
}

// The worked example with one MW item and one ion on the first result: 25
// keys, Version first and NumPeaks last.
const WriteFailure kFailures[] = {
    {"FirstKey", [] { platform::faults::FailNthCall("quillet.results-text", 1); }, 11064, "File I/O failed"},
    {"KeyInAPeakSection", [] { platform::faults::FailNthCall("quillet.results-text", 9); }, 11064,
     "File I/O failed"},
    {"NumPeaks", [] { platform::faults::FailCallWithArgument("quillet.results-text", "NumPeaks"); }, 11064,
     "File I/O failed"},
    // The disk fills half-way through the file.
    {"WritingTheFile", [] { platform::faults::FailEveryCall("platform.write-file"); }, 11064, "File I/O failed"},
    {"RenamingItIntoPlace", [] { platform::faults::FailEveryCall("platform.rename-temporary"); }, 11064, "File I/O failed"},
    // A count key without its items would contradict them.
    {"LockingTheMwList", [] { platform::faults::FailNthCall("LocalLock", 1); }, 11077,
     "Memory allocation failed in QUILLET.DLL (locator 29)"},
    {"LockingTheIonList", [] { platform::faults::FailNthCall("LocalLock", 2); }, 11077,
     "Memory allocation failed in QUILLET.DLL (locator 30)"},
    // The older-host variant reads each result by its position: the second
    // cannot be read.
    {"ReadingAResult", [] { platform::faults::FailNthCall("quillet.store-fetch", 2); }, 11077,
     "Memory allocation failed in QUILLET.DLL (locator 28)", true},
};

INSTANTIATE_TEST_SUITE_P(Failures, FailedWrite, ::testing::Combine(::testing::ValuesIn(kFailures), ::testing::Bool()),
                         [](const auto& param) {
                           return std::string(std::get<0>(param.param).name) +
                                  (std::get<1>(param.param) ? "_OldFileThere" : "_NoOldFile");
                         });

// A real full disk: a tmpfs far smaller than the new file.
TEST_F(ResultsFileTest, AFullDiskLeavesTheOldFileAsItWas) {
  profile_test::SmallDisk disk(folder_.File("disk"), 32 * 1024);
  if (!disk.available()) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
  const std::string file = disk.File("run.ini");
  profile_test::WriteBytes(file, kOldFile);
  std::vector<ChromatogramRow> lcPeaks;
  for (int k = 1; k <= 2000; ++k) lcPeaks.push_back({k / 600.0, static_cast<double>(k), 1});
  auto lc = Chromatogram(lcPeaks);
  auto ms = Chromatogram(std::vector<ChromatogramRow>{});
  ASSERT_EQ(Call("ADDRETRESULT", {ms, 2.0, 100}), 0);
  EXPECT_EQ(WriteResults(file.c_str(), ms, lc, lc, 0.2), 11064);
  EXPECT_EQ(LastRaisedText(), "File I/O failed");
  EXPECT_EQ(profile_test::ReadBytes(file), kOldFile);
  EXPECT_EQ(profile_test::FolderListing(disk.path()), "run.ini ");
}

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
