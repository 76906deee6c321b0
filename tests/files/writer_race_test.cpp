// Another user of a shared folder swaps the writer's temporary file for a
// link to a file of the victim's, at every point where the writer stands
// between its system calls. The victim's file is never written, and the
// target never becomes the link.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/last_error.hpp"
#include "platform/whole_file_writer.hpp"
#include "link_swap.hpp"
#include "temp_folder.hpp"

namespace {

using platform::files::WholeFileWriter;
using Step = WholeFileWriter::Step;
using profile_test::ReadBytes;
using profile_test::TempFolder;
using profile_test::WriteBytes;

const std::string kOld = "[Old]\r\nkey=1\r\n";
const std::string kNotes = "the victim's own notes\n";

using quillet::test::LinkSwap;
using quillet::test::SwapForLink;

struct RaceCase {
  Step at;
  const char* name;
  bool written;  // the swap came too late to matter
};
void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

class TemporaryFileSwapped : public ::testing::TestWithParam<RaceCase> {
 protected:
  void TearDown() override { WholeFileWriter::ObserveSteps(nullptr, nullptr); }
  TempFolder folder_;
};

TEST_P(TemporaryFileSwapped, NeverWritesThroughTheLink) {
  const std::string target = folder_.File("res.ini");
  const std::string victim = folder_.File("notes.txt");
  WriteBytes(target, kOld);
  WriteBytes(victim, kNotes);
  ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
  // Large enough to be written in three pieces, with a step between each.
  const std::string text(5 << 19, 'r');

  LinkSwap swap{GetParam().at, victim};
  WholeFileWriter::ObserveSteps(&SwapForLink, &swap);
  WholeFileWriter file(target);
  const bool written = file.Open() && file.Write(text) && file.Commit();
  WholeFileWriter::ObserveSteps(nullptr, nullptr);

  ASSERT_TRUE(swap.done);
  EXPECT_EQ(ReadBytes(victim), kNotes);
  struct stat st {};
  ASSERT_EQ(::lstat(target.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(written, GetParam().written);
  if (written) {
    EXPECT_EQ(ReadBytes(target), text);
  } else {
    EXPECT_EQ(GetLastError(), ERROR_FILE_INVALID);
    EXPECT_EQ(ReadBytes(target), kOld);
  }

  // The link left at the temporary name is not taken for a dead writer's
  // file: the next writer takes another name and is not misled by it.
  ASSERT_TRUE(WholeFileWriter(target).Open());
  WholeFileWriter again(target);
  ASSERT_TRUE(again.Open() && again.Write("again") && again.Commit());
  EXPECT_EQ(ReadBytes(target), "again");
  EXPECT_EQ(ReadBytes(victim), kNotes);
}

INSTANTIATE_TEST_SUITE_P(EveryStep, TemporaryFileSwapped,
                         ::testing::Values(RaceCase{Step::kCreated, "AfterItWasCreated", false},
                                           RaceCase{Step::kWritten, "BetweenTwoPieces", false},
                                           RaceCase{Step::kSynced, "BeforeTheRename", false},
                                           RaceCase{Step::kRenamed, "AfterTheRename", true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
