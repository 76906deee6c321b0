// The reason a file could not be written is the error of the call that
// failed, said with what actually refused: a read-only folder (whatever the
// file's own permissions), a sticky folder with another user's file, a
// FIFO, a folder that is missing, a name too long, a full disk.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "other_user.hpp"
#include "platform/last_error.hpp"
#include "platform/whole_file_writer.hpp"
#include "platform/write_failure.hpp"
#include "small_disk.hpp"
#include "temp_folder.hpp"

namespace {

using platform::files::WholeFileWriter;
using profile_test::ReadBytes;
using profile_test::TempFolder;
using profile_test::WriteBytes;

const std::string kOld = "[Old]\r\nkey=1\r\n";

// Tries to write `target`; gives the reason of the failure, or "written".
std::string Attempt(const std::string& target) {
  SetLastError(0);
  WholeFileWriter file(target);
  if (file.Open() && file.Write("[New]\r\n") && file.Commit()) return "written";
  return platform::WhyNotWritten(platform::LastErrorFile(), GetLastError());
}

struct ReasonCase {
  const char* name;
  // Prepares the folder (as root) and gives the file to write.
  std::function<std::string(const std::string& folder)> prepare;
  bool asAnotherUser;
  std::function<std::string(const std::string& folder)> reason;
};
void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.name; }

class WhyNotWritten : public ::testing::TestWithParam<ReasonCase> {
 protected:
  TempFolder folder_;
};

TEST_P(WhyNotWritten, SaysWhatRefused) {
  const ReasonCase& c = GetParam();
  ASSERT_EQ(::chmod(folder_.path().c_str(), 0755), 0);  // the other user may look inside
  const std::string target = c.prepare(folder_.path());
  std::string reason;
  if (c.asAnotherUser) {
    const auto answer = profile_test::RunAsNobody([&] { return Attempt(target); });
    if (!answer) GTEST_SKIP() << "needs root, to try it as another user";
    reason = *answer;
  } else {
    reason = Attempt(target);
  }
  EXPECT_EQ(reason, c.reason(folder_.path()));
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    EXPECT_EQ(ReadBytes(target), kOld);
  }
}

std::string OldFileIn(const std::string& folder, mode_t folderMode) {
  const std::string dir = folder + "/shared";
  ::mkdir(dir.c_str(), 0755);
  WriteBytes(dir + "/res.ini", kOld);
  ::chmod((dir + "/res.ini").c_str(), 0666);  // the file itself may be written by anyone
  ::chmod(dir.c_str(), folderMode);
  return dir + "/res.ini";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WhyNotWritten,
    ::testing::Values(
        ReasonCase{"ReadOnlyFolderWithAWritableFile", [](const std::string& f) { return OldFileIn(f, 0555); }, true,
                   [](const std::string& f) {
                     return "not allowed: the folder " + f +
                            "/shared is read-only for this user (a file is replaced by a new file made in its folder)";
                   }},
        ReasonCase{"StickyFolderWithAnotherUsersFile", [](const std::string& f) { return OldFileIn(f, 01777); }, true,
                   [](const std::string& f) {
                     return "not allowed: the folder " + f +
                            "/shared is sticky and the file belongs to another user, who alone may replace it";
                   }},
        ReasonCase{"Fifo",
                   [](const std::string& f) {
                     ::mkfifo((f + "/res.ini").c_str(), 0666);
                     return f + "/res.ini";
                   },
                   false, [](const std::string&) { return std::string("it is a FIFO, not a regular file"); }},
        ReasonCase{"MissingFolder", [](const std::string& f) { return f + "/a/b/res.ini"; }, false,
                   [](const std::string& f) { return "the folder " + f + "/a/b does not exist"; }},
        ReasonCase{"FileInPlaceOfTheFolder",
                   [](const std::string& f) {
                     WriteBytes(f + "/plain", "x");
                     return f + "/plain/sub/res.ini";
                   },
                   false, [](const std::string& f) { return f + "/plain is not a folder"; }},
        ReasonCase{"NameTooLong", [](const std::string& f) { return f + "/" + std::string(300, 'n'); }, false,
                   [](const std::string&) {
                     return std::string("its name is 300 bytes long, longer than the 255 bytes the system allows");
                   }},
        // The system's own answer, not a guess from the path: /proc takes
        // no new files.
        ReasonCase{"AFolderThatTakesNoFiles", [](const std::string&) { return std::string("/proc/quillet-test.ini"); },
                   false, [](const std::string&) { return std::string("No such file or directory"); }}),
    [](const auto& param) { return std::string(param.param.name); });

// Every temporary name is held by a file no writer of ours may remove:
// the reason says so, rather than that the folder is writable.
TEST(WhyNotWrittenWithEveryNameTaken, SaysWhoHoldsThem) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root, to give files to another user";
  TempFolder folder;
  const std::string target = folder.File("res.ini");
  for (int n = 1; n <= 100; ++n) {
    const std::string name = target + ".~" + std::to_string(n) + ".tmp";
    WriteBytes(name, "");
    ASSERT_EQ(::chown(name.c_str(), profile_test::kNobody, profile_test::kNobody), 0);
  }
  EXPECT_EQ(Attempt(target),
            "every temporary name beside it is taken, by writers still running or by files of other users");
}

TEST(WhyNotWrittenOnAFullDisk, SaysTheDiskIsFull) {
  TempFolder folder;
  profile_test::SmallDisk disk(folder.File("disk"), 16 * 1024);
  if (!disk.available()) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
  WholeFileWriter file(disk.File("big.ini"));
  SetLastError(0);
  EXPECT_FALSE(file.Open() && file.Write(std::string(64 * 1024, 'v')) && file.Commit());
  EXPECT_EQ(platform::WhyNotWritten(platform::LastErrorFile(), GetLastError()), "disk full (No space left on device)");
}

}  // namespace
