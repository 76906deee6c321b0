// The whole-file writer: a file is written whole or not at all, keeps what
// the old file's permissions were (never a set-id bit), takes back the
// names of writers that died, and refuses what it cannot replace.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/faults.hpp"
#include "platform/last_error.hpp"
#include "platform/whole_file_writer.hpp"
#include "small_disk.hpp"
#include "temp_folder.hpp"

namespace {

using platform::files::WholeFileWriter;
using profile_test::FolderListing;
using profile_test::ReadBytes;
using profile_test::TempFolder;
using profile_test::WriteBytes;

const std::string kOld = "[Old]\r\nkey=1\r\n";
const std::string kNew = "[New]\r\nkey=a longer value than before\r\n";

bool WriteWhole(const std::string& target, const std::string& text,
                WholeFileWriter::Existing existing = WholeFileWriter::Existing::kReplace) {
  WholeFileWriter file(target, existing);
  return file.Open() && file.Write(text) && file.Commit();
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  ::lstat(path.c_str(), &st);
  return st;
}

class WholeFileWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::faults::Reset();
    SetLastError(0);
    target_ = folder_.File("run.ini");
  }
  void TearDown() override { platform::faults::Reset(); }
  TempFolder folder_;
  std::string target_;
};

TEST_F(WholeFileWriterTest, ReplacesTheFileWholeAndLeavesNothingBeside) {
  WriteBytes(target_, kOld);
  const ino_t before = StatOf(target_).st_ino;
  ASSERT_TRUE(WriteWhole(target_, kNew));
  EXPECT_EQ(ReadBytes(target_), kNew);
  EXPECT_NE(StatOf(target_).st_ino, before);  // renamed over, never written in place
  EXPECT_EQ(FolderListing(folder_.path()), "run.ini ");
  EXPECT_EQ(GetLastError(), 0u);
}

// A log's writer skips the flushes to the disk, and is whole all the same.
TEST_F(WholeFileWriterTest, WithoutFlushesStillReplacesTheFileWhole) {
  WriteBytes(target_, kOld);
  WholeFileWriter file(target_);
  file.SkipFlushes();
  ASSERT_TRUE(file.Open() && file.Write(kNew));
  EXPECT_EQ(ReadBytes(target_), kOld);  // nothing at the name before Commit
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadBytes(target_), kNew);
  EXPECT_EQ(FolderListing(folder_.path()), "run.ini ");
}

// The temporary file is named beside the target while it is written.
void KeepTemporaryName(WholeFileWriter::Step step, const std::string& temporary, void* context) {
  if (step == WholeFileWriter::Step::kCreated) *static_cast<std::string*>(context) = temporary;
}

// What permissions the new file has: the old regular file's, without the
// set-id and sticky bits; a new file's (0666 less the umask) otherwise.
struct ModeCase {
  const char* name;
  int oldMode;  // -1: no old file; -2: a link to a 0600 file stands at the name
  unsigned expected;
};
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.name; }

class ReplacedMode : public WholeFileWriterTest, public ::testing::WithParamInterface<ModeCase> {
 protected:
  void SetUp() override {
    WholeFileWriterTest::SetUp();
    umask_ = ::umask(022);
  }
  void TearDown() override {
    ::umask(umask_);
    WholeFileWriterTest::TearDown();
  }
  mode_t umask_ = 0;
};

TEST_P(ReplacedMode, FollowsTheOldFile) {
  const ModeCase& c = GetParam();
  if (c.oldMode >= 0) {
    WriteBytes(target_, kOld);
    ASSERT_EQ(::chmod(target_.c_str(), static_cast<mode_t>(c.oldMode)), 0);
  } else if (c.oldMode == -2) {
    const std::string other = folder_.File("other.ini");
    WriteBytes(other, kOld);
    ASSERT_EQ(::chmod(other.c_str(), 0600), 0);
    ASSERT_EQ(::symlink(other.c_str(), target_.c_str()), 0);
  }
  ASSERT_TRUE(WriteWhole(target_, kNew));
  const struct stat st = StatOf(target_);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  EXPECT_EQ(st.st_mode & 07777, c.expected);
  EXPECT_EQ(ReadBytes(target_), kNew);
}

INSTANTIATE_TEST_SUITE_P(Modes, ReplacedMode,
                         ::testing::Values(ModeCase{"NewFile", -1, 0644}, ModeCase{"Private", 0600, 0600},
                                           ModeCase{"GroupReadable", 0640, 0640}, ModeCase{"ReadOnly", 0444, 0444},
                                           ModeCase{"SetIdBitsDropped", 06755, 0755},
                                           ModeCase{"StickyBitDropped", 01664, 0664},
                                           ModeCase{"LinkReplacedByANewFile", -2, 0644}),
                         [](const auto& param) { return std::string(param.param.name); });

// A killed writer leaves its temporary file behind and holds no lock on it
// any more: the next writer removes it before it takes a name.
TEST_F(WholeFileWriterTest, TakesBackTheNamesOfKilledWriters) {
  WriteBytes(target_, kOld);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    WholeFileWriter file(target_);
    if (file.Open() && file.Write("half of a file")) ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(FolderListing(folder_.path()), "run.ini run.ini.~1.tmp ");
  // Every other name taken the same way.
  for (int n = 2; n <= 100; ++n) WriteBytes(target_ + ".~" + std::to_string(n) + ".tmp", "left");
  ASSERT_TRUE(WriteWhole(target_, kNew)) << platform::ErrorText(GetLastError());
  EXPECT_EQ(ReadBytes(target_), kNew);
  EXPECT_EQ(FolderListing(folder_.path()), "run.ini ");
}

TEST_F(WholeFileWriterTest, LeavesTheFilesOfLivingWritersAlone) {
  WriteBytes(target_, kOld);
  WholeFileWriter living(target_);
  ASSERT_TRUE(living.Open());
  ASSERT_TRUE(living.Write("the other writer's file"));
  ASSERT_TRUE(WriteWhole(target_, kNew));
  EXPECT_EQ(ReadBytes(target_), kNew);
  ASSERT_TRUE(living.Commit());
  EXPECT_EQ(ReadBytes(target_), "the other writer's file");
  EXPECT_EQ(FolderListing(folder_.path()), "run.ini ");
}

TEST_F(WholeFileWriterTest, AHundredWritersAtOnceIsTheMost) {
  std::vector<std::unique_ptr<WholeFileWriter>> living;
  for (int n = 1; n <= 100; ++n) {
    living.push_back(std::make_unique<WholeFileWriter>(target_));
    ASSERT_TRUE(living.back()->Open()) << n;
  }
  WholeFileWriter oneTooMany(target_);
  EXPECT_FALSE(oneTooMany.Open());
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(platform::LastErrorFile(), target_);
  living.clear();
  EXPECT_EQ(FolderListing(folder_.path()), "");
}

// Another user's files are never removed, even where nobody holds them.
TEST_F(WholeFileWriterTest, LeavesOtherUsersFilesOfItsNamesAlone) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give files to another user";
  for (int n = 1; n <= 100; ++n) {
    const std::string name = target_ + ".~" + std::to_string(n) + ".tmp";
    WriteBytes(name, "theirs");
    ASSERT_EQ(::chown(name.c_str(), 65534, 65534), 0);
  }
  EXPECT_FALSE(WriteWhole(target_, kNew));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(ReadBytes(target_ + ".~100.tmp"), "theirs");
  EXPECT_FALSE(profile_test::Exists(target_));
}

// Every name the folder accepts can be written: where NAME.~N.tmp would be
// too long, the temporary file is a hidden name made of a hash.
struct NameCase {
  std::size_t length;
  bool hidden;  // the temporary name is the short hidden form
};
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.length << " bytes"; }

class LongName : public WholeFileWriterTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(LongName, IsWrittenThroughATemporaryNameThatFits) {
  const std::string name(GetParam().length, 'n');
  const std::string target = folder_.File(name);
  WriteBytes(target, kOld);
  std::string temporary;
  WholeFileWriter::ObserveSteps(&KeepTemporaryName, &temporary);
  const bool written = WriteWhole(target, kNew);
  WholeFileWriter::ObserveSteps(nullptr, nullptr);
  ASSERT_TRUE(written) << platform::ErrorText(GetLastError());
  EXPECT_EQ(ReadBytes(target), kNew);
  const std::string temporaryName = temporary.substr(temporary.rfind('/') + 1);
  if (GetParam().hidden) {
    EXPECT_EQ(temporaryName.size(), sizeof ".0123456789abcdef.~1.tmp" - 1) << temporaryName;
    EXPECT_EQ(temporaryName.front(), '.');
  } else {
    EXPECT_EQ(temporaryName, name + ".~1.tmp");
  }
  EXPECT_EQ(FolderListing(folder_.path()), name + " ");
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongName,
                         ::testing::Values(NameCase{246, false}, NameCase{247, true}, NameCase{249, true},
                                           NameCase{255, true}),
                         [](const auto& param) { return std::to_string(param.param.length); });

// What cannot be replaced by a file is refused before anything is made,
// with the reason in the last-error value and the target as its file.
struct RefusalCase {
  const char* name;
  std::string (*make)(const std::string& folder);  // gives the target
  DWORD error;
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class Refused : public WholeFileWriterTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(Refused, LeavesEverythingAsItWas) {
  const std::string target = GetParam().make(folder_.path());
  const std::string before = FolderListing(folder_.path());
  ::alarm(20);  // a FIFO that was waited on would hang here
  EXPECT_FALSE(WriteWhole(target, kNew));
  ::alarm(0);
  EXPECT_EQ(GetLastError(), GetParam().error) << platform::ErrorText(GetLastError());
  EXPECT_EQ(platform::LastErrorFile(), target);
  EXPECT_EQ(FolderListing(folder_.path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Refused,
    ::testing::Values(RefusalCase{"Folder",
                                  [](const std::string& f) {
                                    ::mkdir((f + "/run.ini").c_str(), 0755);
                                    return f + "/run.ini";
                                  },
                                  ERROR_DIRECTORY},
                      RefusalCase{"Fifo",
                                  [](const std::string& f) {
                                    ::mkfifo((f + "/run.ini").c_str(), 0644);
                                    return f + "/run.ini";
                                  },
                                  ERROR_BAD_FILE_TYPE},
                      RefusalCase{"LinkToAFifo",
                                  [](const std::string& f) {
                                    ::mkfifo((f + "/pipe").c_str(), 0644);
                                    ::symlink((f + "/pipe").c_str(), (f + "/run.ini").c_str());
                                    return f + "/run.ini";
                                  },
                                  ERROR_BAD_FILE_TYPE},
                      RefusalCase{"MissingFolder", [](const std::string& f) { return f + "/no/run.ini"; },
                                  ERROR_PATH_NOT_FOUND},
                      RefusalCase{"NameTooLong", [](const std::string& f) { return f + "/" + std::string(256, 'n'); },
                                  ERROR_FILENAME_EXCED_RANGE}),
    [](const auto& param) { return std::string(param.param.name); });

// A file that must be new never takes an existing name, not even that of a
// link to nothing, nor one that appears while it is written.
TEST_F(WholeFileWriterTest, ANewFileNeverTakesATakenName) {
  const auto kRefuse = WholeFileWriter::Existing::kRefuse;
  WriteBytes(target_, kOld);
  EXPECT_FALSE(WriteWhole(target_, kNew, kRefuse));
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(ReadBytes(target_), kOld);

  const std::string dangling = folder_.File("view.png");
  ASSERT_EQ(::symlink(folder_.File("nowhere").c_str(), dangling.c_str()), 0);
  EXPECT_FALSE(WriteWhole(dangling, kNew, kRefuse));
  EXPECT_FALSE(profile_test::Exists(folder_.File("nowhere")));

  const std::string fresh = folder_.File("fresh.png");
  WholeFileWriter file(fresh, kRefuse);
  ASSERT_TRUE(file.Open());
  ASSERT_TRUE(file.Write(kNew));
  WriteBytes(fresh, "came first");
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
  EXPECT_EQ(ReadBytes(fresh), "came first");
  EXPECT_EQ(FolderListing(folder_.path()), "fresh.png run.ini view.png ");
}

TEST_F(WholeFileWriterTest, AWriteThatFailsPartWayKeepsTheOldFile) {
  WriteBytes(target_, kOld);
  const std::string big(5 << 19, 'v');  // two and a half pieces
  platform::faults::FailNthCall("platform.write-file", 2);
  EXPECT_FALSE(WriteWhole(target_, big));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  EXPECT_EQ(ReadBytes(target_), kOld);
  EXPECT_EQ(FolderListing(folder_.path()), "run.ini ");
}

TEST_F(WholeFileWriterTest, AFailedRenameKeepsTheOldFile) {
  WriteBytes(target_, kOld);
  platform::faults::FailEveryCall("platform.rename-temporary");
  EXPECT_FALSE(WriteWhole(target_, kNew));
  EXPECT_EQ(ReadBytes(target_), kOld);
  EXPECT_EQ(FolderListing(folder_.path()), "run.ini ");
}

TEST(WholeFileWriterOnAFullDisk, KeepsTheOldFileByteForByte) {
  TempFolder folder;
  profile_test::SmallDisk disk(folder.File("disk"), 32 * 1024);
  if (!disk.available()) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
  const std::string file = disk.File("run.ini");
  WriteBytes(file, kOld);
  SetLastError(0);
  EXPECT_FALSE(WriteWhole(file, std::string(64 * 1024, 'v')));
  EXPECT_EQ(GetLastError(), ERROR_DISK_FULL);
  EXPECT_EQ(ReadBytes(file), kOld);
  EXPECT_EQ(FolderListing(disk.path()), "run.ini ");
}

}  // namespace
