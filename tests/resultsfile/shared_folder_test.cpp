// LCMS_WRITERESULTS in a folder others write in too, and after writers that
// were killed: another user's link put at the temporary name is never
// written through, a killed writer's temporary file never blocks the next
// run, every name the system accepts can be written, and a replaced file
// keeps its permissions.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/last_error.hpp"
#include "platform/whole_file_writer.hpp"
#include "link_swap.hpp"
#include "results_file_fixture.hpp"
#include "small_disk.hpp"

namespace platform::files {
// A parameterised test's name shows the step by its number.
inline void PrintTo(WholeFileWriter::Step step, std::ostream* os) { *os << "step " << static_cast<int>(step); }
}  // namespace platform::files

namespace quillet::test {
namespace {

using platform::files::WholeFileWriter;
using Step = WholeFileWriter::Step;

const std::string kOldFile = "[Old]\r\nkey=1\r\n";
const std::string kNotes = "the victim's own notes\n";

class SharedFolder : public ResultsFileTest {
 protected:
  void TearDown() override {
    WholeFileWriter::ObserveSteps(nullptr, nullptr);
    ResultsFileTest::TearDown();
  }
  // A result at 5.0 min and 2000 LC peaks: a file of about 150 KiB.
  hostapi::Status WriteTo(const std::string& file) {
    std::vector<ChromatogramRow> lcPeaks;
    for (int k = 1; k <= 2000; ++k) lcPeaks.push_back({k / 200.0, static_cast<double>(k), 1});
    lc_ = Chromatogram(lcPeaks);
    ms_ = Chromatogram({{5.0, 100, 1}});
    EXPECT_EQ(Call("ADDRETRESULT", {ms_, 5.0, 100}), 0);
    return WriteResults(file.c_str(), ms_, lc_, lc_, 0.01);
  }
  host::ObjectRef ms_, lc_;
};

class TemporarySwapped : public SharedFolder, public ::testing::WithParamInterface<Step> {};

TEST_P(TemporarySwapped, NeitherTheVictimNorTheResultsFileIsTheLinksPrey) {
  const std::string victim = folder_.File("notes.txt");
  profile_test::WriteBytes(victim, kNotes);
  ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
  profile_test::WriteBytes(file_, kOldFile);
  LinkSwap swap{GetParam(), victim};
  WholeFileWriter::ObserveSteps(&SwapForLink, &swap);
  EXPECT_EQ(WriteTo(file_), 11064);
  WholeFileWriter::ObserveSteps(nullptr, nullptr);
  ASSERT_TRUE(swap.done);
  EXPECT_EQ(profile_test::ReadBytes(victim), kNotes);
  EXPECT_EQ(FileBytes(), kOldFile);
  struct stat st {};
  ASSERT_EQ(::lstat(file_.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
}

std::string StepName(const ::testing::TestParamInfo<Step>& info) {
  switch (info.param) {
    case Step::kCreated: return "AfterItWasCreated";
    case Step::kWritten: return "AfterItWasWritten";
    case Step::kSynced: return "BeforeTheRename";
    case Step::kRenamed: return "AfterTheRename";
  }
  return "Step";
}

INSTANTIATE_TEST_SUITE_P(EveryStepBeforeTheRename, TemporarySwapped,
                         ::testing::Values(Step::kCreated, Step::kWritten, Step::kSynced), StepName);

void KillMyself(Step step, const std::string&, void*) {
  if (step == Step::kWritten) ::kill(::getpid(), SIGKILL);
}

// kill -9 while the file is written: the old file stays whole, and the
// temporary file left behind is taken back by the next run.
TEST_F(SharedFolder, AWriterKilledPartWayLeavesTheOldFileAndBlocksNoLaterRun) {
  profile_test::WriteBytes(file_, kOldFile);
  for (int run = 0; run < 3; ++run) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      WholeFileWriter::ObserveSteps(&KillMyself, nullptr);
      WriteTo(file_);
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(FileBytes(), kOldFile);
    // Each run took back what the one before it left.
    EXPECT_EQ(profile_test::FolderListing(folder_.path()), "run.ini run.ini.~1.tmp ");
  }
  ASSERT_EQ(WriteTo(file_), 0) << LastRaisedText();
  EXPECT_EQ(FileBytes().rfind("[Header]\r\nVersion=1\r\nReportFormat=2\r\n", 0), 0u);
  EXPECT_EQ(profile_test::FolderListing(folder_.path()), "run.ini ");
}

TEST_F(SharedFolder, AHundredLeftoversOfKilledRunsAreTakenBack) {
  for (int n = 1; n <= 100; ++n) profile_test::WriteBytes(file_ + ".~" + std::to_string(n) + ".tmp", "");
  ASSERT_EQ(WriteTo(file_), 0) << LastRaisedText();
  EXPECT_EQ(profile_test::FolderListing(folder_.path()), "run.ini ");
}

// (The older-host variant cuts the whole path to 259 characters first.)
TEST_F(SharedFolder, EveryNameTheSystemTakesCanBeWritten) {
  QUILLET_CURRENT_HOST_ONLY();
  for (std::size_t length : {249u, 255u}) {
    const std::string name(length, 'r');
    ASSERT_EQ(WriteTo(folder_.File(name)), 0) << length << ": " << LastRaisedText();
    EXPECT_EQ(profile_test::ReadBytes(folder_.File(name)).rfind("[Header]\r\n", 0), 0u);
  }
  EXPECT_EQ(WriteTo(folder_.File(std::string(256, 'r'))), 11031);
  EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
  EXPECT_EQ(profile_test::FolderListing(folder_.path()), std::string(249, 'r') + " " + std::string(255, 'r') + " ");
}

TEST_F(SharedFolder, AReplacedFileKeepsItsPermissionsWithoutSetIdBits) {
  profile_test::WriteBytes(file_, kOldFile);
  ASSERT_EQ(::chmod(file_.c_str(), 0600), 0);
  ASSERT_EQ(WriteTo(file_), 0) << LastRaisedText();
  struct stat st {};
  ASSERT_EQ(::stat(file_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  ASSERT_EQ(::chmod(file_.c_str(), 06750), 0);
  ASSERT_EQ(WriteTo(file_), 0) << LastRaisedText();
  ASSERT_EQ(::stat(file_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0750u);
}

}  // namespace
}  // namespace quillet::test
