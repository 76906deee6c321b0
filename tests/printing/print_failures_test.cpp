// A printed document that cannot be begun, drawn or written: the macro
// stops with the command, the file and the system's reason; the document is
// given up; the earlier file of that name stays byte for byte, with nothing
// beside it; and a document printed afterwards is written as usual. The
// failures come from the platform's fault sites, and one from a disk that
// really is full.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/macro/run_macro.hpp"
#include "platform/faults.hpp"
#include "quillet_fixture.hpp"
#include "small_disk.hpp"
#include "temp_folder.hpp"

namespace quillet::test {
namespace {

struct PrintFailure {
  const char* name;
  // Readies the failure for the document at `path`.
  void (*arm)(const std::string& path);
  // What the macro is told: its line, and the text after "error: " with
  // {file} for the document's path.
  int line;
  const char* error;
};
void PrintTo(const PrintFailure& c, std::ostream* os) { *os << c.name; }

// The macro every case runs: line 3 draws, line 4 writes.
constexpr char kMacro[] =
    "LOADCGRAM c, \"peaks.csv\"\nOPENPRINT \"{file}\"\nPRINTPLOT c\nCLOSEPRINT\nPRINT \"not reached\"\n";
constexpr char kOld[] = "%PDF- the earlier report";

std::string Replaced(std::string text, const std::string& file) {
  for (std::size_t at; (at = text.find("{file}")) != std::string::npos;) text.replace(at, 6, file);
  return text;
}

class PrintNotWritten : public HostTest, public ::testing::WithParamInterface<PrintFailure> {
 protected:
  void TearDown() override {
    platform::faults::Reset();
    disk_.reset();
    HostTest::TearDown();
  }

  int Run(const std::string& folder, const std::string& file, std::string* out, std::string* err) {
    std::ostringstream printed, errors;
    const int status = host::macro::RunMacroText(processor(), Replaced(kMacro, file), "m.mac", folder, printed, errors);
    *out = printed.str();
    *err = errors.str();
    return status;
  }

  std::unique_ptr<profile_test::SmallDisk> disk_;
};

TEST_P(PrintNotWritten, KeepsTheEarlierFileAndSaysWhy) {
  const PrintFailure& c = GetParam();
  profile_test::TempFolder temp;
  std::string folder = temp.path();
  if (std::string(c.name) == "FullDisk") {
    disk_ = std::make_unique<profile_test::SmallDisk>(temp.File("disk"), 64 * 1024);
    if (!disk_->available()) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
    folder = disk_->path();
  }
  profile_test::WriteBytes(folder + "/peaks.csv", "rt_min,area,abundance\n2.5,1000,52000\n5.1,2000,120000\n");
  const std::string file = folder + "/report.pdf";
  profile_test::WriteBytes(file, kOld);
  c.arm(file);
  const std::string listing = profile_test::FolderListing(folder);
  std::string out, err;
  EXPECT_EQ(Run(folder, file, &out, &err), 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, "m.mac:" + std::to_string(c.line) + ": error: " + Replaced(c.error, file) + "\n");
  EXPECT_EQ(profile_test::ReadBytes(file), kOld);
  EXPECT_EQ(profile_test::FolderListing(folder), listing);

  // Once the failure has passed, the same document is written.
  platform::faults::Reset();
  if (disk_) profile_test::WriteBytes(folder + "/filler", "");
  EXPECT_EQ(Run(folder, file, &out, &err), 0);
  EXPECT_EQ(err, "");
  EXPECT_EQ(out, "not reached\n");
  EXPECT_EQ(profile_test::ReadBytes(file).rfind("%PDF-1.", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Failures, PrintNotWritten,
    ::testing::Values(
        PrintFailure{
            "TemporaryFileNotMade",
            [](const std::string& path) { platform::faults::FailCallWithArgument("platform.create-temporary", path); },
            2, "OPENPRINT: cannot create {file}: Input/output error"},
        PrintFailure{"DrawingRanOutOfMemory",
                     [](const std::string& path) { platform::faults::FailCallWithArgument("CairoStatus", path); }, 3,
                     "PRINTPLOT: cannot draw {file}: out of memory; the document is given up, and nothing is written"},
        PrintFailure{
            "WriteFailsPartWay",
            [](const std::string& path) { platform::faults::FailCallWithArgument("platform.write-file", path); }, 4,
            "CLOSEPRINT: cannot write {file}: disk full (No space left on device)"},
        PrintFailure{
            "RenameFails",
            [](const std::string& path) { platform::faults::FailCallWithArgument("platform.rename-temporary", path); },
            4, "CLOSEPRINT: cannot write {file}: Input/output error"},
        PrintFailure{"FullDisk",
                     [](const std::string& path) {
                       // The disk filled to its last block by another file.
                       const std::string filler = path.substr(0, path.rfind('/')) + "/filler";
                       std::string block(60 * 1024, 'f');
                       profile_test::WriteBytes(filler, block);
                     },
                     4, "CLOSEPRINT: cannot write {file}: disk full (No space left on device)"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace quillet::test
