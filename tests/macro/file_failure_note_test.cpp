// A results file that cannot be created or written: after the plug-in's
// message the host names the file and the reason the system gave for the
// call that failed, in the words of what actually refused.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "host/macro/run_macro.hpp"
#include "other_user.hpp"
#include "platform/faults.hpp"
#include "quillet_fixture.hpp"
#include "small_disk.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh folder that serves as both the macro's working folder and the place most
// results go, so WriteTo can name its input simply as peaks.csv.
class FileFailureNoteTest : public quillet::test::PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    ::chmod(folder_.path().c_str(), 0755);  // another user may read the data in it
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before any macro opens it.
    std::ofstream(folder_.File("peaks.csv")) << "rt_min,area,abundance\n5.0,100,10\n";
  }
  // Faults are process-wide as used here: one armed by a test and left unspent must be cleared
  // before the base class tears down, or it could fire there or in the next test.
  void TearDown() override {
    platform::faults::Reset();
    PluginTest::TearDown();
  }

  // Runs a macro that writes one result into `file`; gives the error stream.
  std::string WriteTo(const std::string& file, int* status = nullptr) {
    // The write is the macro's third line, which is why the expected messages begin with w.mac:3.
    // The name goes between quotes unescaped, so it must hold no quote itself.
    const std::string source =
        "LOADCGRAM c, \"peaks.csv\"\nADDRETRESULT c, 5.0, 10\nLCMS_WRITERESULTS \"" + file + "\", c, c, c\n";
    std::ostringstream out, err;
    const int ran = host::macro::RunMacroText(processor(), source, "w.mac", folder_.path(), out, err);
    if (status != nullptr) *status = ran;
    return err.str();
  }

  profile_test::TempFolder folder_;
};

// The file name that prepare returns is handed on to reason, so a case can build its expected
// words from the same path the macro was given.
struct NoteCase {
  const char* name;
  std::function<std::string(const std::string& folder)> prepare;  // gives the file to write
  // Permission bits do not hold root back, so cases about refused access run as an unprivileged
  // user, and are skipped where that is impossible.
  bool asAnotherUser;
  const char* error;  // the plug-in's message
  std::function<std::string(const std::string& folder, const std::string& file)> reason;
  bool currentHostOnly = false;  // the older-host variant cuts the path to 259 characters
};
void PrintTo(const NoteCase& c, std::ostream* os) { *os << c.name; }

class FileFailureNote : public FileFailureNoteTest, public ::testing::WithParamInterface<NoteCase> {};

TEST_P(FileFailureNote, NamesTheFileAndWhatRefused) {
  const NoteCase& c = GetParam();
  if (c.currentHostOnly) QUILLET_CURRENT_HOST_ONLY();
  // Runs as the test's own user, before any switch, so what it creates belongs to someone other
  // than the user who then writes.
  const std::string file = c.prepare(folder_.path());
  std::string err;
  if (c.asAnotherUser) {
    const auto answer = profile_test::RunAsNobody([&] { return WriteTo(file); });
    if (!answer) GTEST_SKIP() << "needs root, to try it as another user";
    err = *answer;
  } else {
    ::alarm(20);  // a FIFO that was waited on would hang here
    int status = 0;
    err = WriteTo(file, &status);
    ::alarm(0);
    EXPECT_EQ(status, 1);
  }
  // The whole error stream is compared: the plug-in's message first, then one note, and nothing
  // else.
  EXPECT_EQ(err, std::string("w.mac:3: ") + c.error + "\nw.mac:3: note: cannot write " + file + ": " +
                     c.reason(folder_.path(), file) + "\n");
}

// The folder's mode is set last, because with 0555 an ordinary user could no longer create the
// file in it. The file is open to all with 0666, so any refusal comes from the folder. Using chmod
// keeps the umask from trimming either mode.
std::string SharedFile(const std::string& folder, mode_t folderMode) {
  const std::string dir = folder + "/shared";
  ::mkdir(dir.c_str(), 0755);
  std::ofstream(dir + "/out.ini") << "[Old]\r\nkey=1\r\n";
  ::chmod((dir + "/out.ini").c_str(), 0666);
  ::chmod(dir.c_str(), folderMode);
  return dir + "/out.ini";
}

constexpr const char* kCannotCreate = "error 11031: Cannot create file.";
constexpr const char* kIoFailed = "error 11064: File I/O failed";

INSTANTIATE_TEST_SUITE_P(
    Reasons, FileFailureNote,
    ::testing::Values(
        NoteCase{"MissingFolder", [](const std::string& f) { return f + "/no-such-folder/out.ini"; }, false,
                 kCannotCreate,
                 [](const std::string& f, const std::string&) { return "the folder " + f + "/no-such-folder does not exist"; }},
        NoteCase{"AFolderAtTheName", [](const std::string& f) { return f; }, false, kCannotCreate,
                 [](const std::string&, const std::string&) { return std::string("it is a folder"); }},
        NoteCase{"AFifoAtTheName",
                 [](const std::string& f) {
                   ::mkfifo((f + "/out.ini").c_str(), 0644);
                   return f + "/out.ini";
                 },
                 false, kCannotCreate,
                 [](const std::string&, const std::string&) { return std::string("it is a FIFO, not a regular file"); }},
        NoteCase{"ReadOnlyFolderWithAWritableFile", [](const std::string& f) { return SharedFile(f, 0555); }, true,
                 kCannotCreate,
                 [](const std::string& f, const std::string&) {
                   return "not allowed: the folder " + f +
                          "/shared is read-only for this user (a file is replaced by a new file made in its folder)";
                 }},
        NoteCase{"StickyFolderWithAnotherUsersFile", [](const std::string& f) { return SharedFile(f, 01777); }, true,
                 kIoFailed,
                 [](const std::string& f, const std::string&) {
                   // A sticky folder with mode 01777 lets anyone create a new file, so the failure
                   // comes only when the existing one is to be replaced, hence the I/O message
                   // here and not the one about creating.
                   return "not allowed: the folder " + f +
                          "/shared is sticky and the file belongs to another user, who alone may replace it";
                 }},
        NoteCase{"ANameTooLong", [](const std::string& f) { return f + "/" + std::string(300, 'n'); }, false,
                 kCannotCreate,
                 [](const std::string&, const std::string&) {
                   // The limit is on one path component. Cut to 259 characters, a path in a
                   // 20-character folder would keep 259 - 21 = 238 for the name, which fits in
                   // 255, so no such refusal would come.
                   return std::string("its name is 300 bytes long, longer than the 255 bytes the system allows");
                 },
                 true},
        // The system's own answer, not a guess from the path.
        NoteCase{"AFolderThatTakesNoFiles", [](const std::string&) { return std::string("/proc/r.ini"); }, false,
                 kCannotCreate,
                 [](const std::string&, const std::string&) { return std::string("No such file or directory"); }}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(FileFailureNoteTest, AFullDiskIsSaidSo) {
  profile_test::SmallDisk disk(folder_.File("disk"), 16 * 1024);
  if (!disk.available()) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
  {
    // Everything the disk holds taken, to the last block.
    std::ofstream filler(disk.File("filler"), std::ios::binary);
    const std::string block(4096, 'f');
    // At most 64 blocks of 4096 bytes are tried, 256 KiB against a 16 KiB disk. The flush sends
    // each block out at once, so a full disk fails the stream and ends the loop.
    for (int k = 0; k < 64 && filler; ++k) filler << block << std::flush;
  }
  const std::string file = disk.File("out.ini");
  EXPECT_EQ(WriteTo(file), std::string("w.mac:3: ") + kIoFailed + "\nw.mac:3: note: cannot write " + file +
                               ": disk full (No space left on device)\n");
  // Neither a partial out.ini nor a temporary file may remain after the failure.
  EXPECT_EQ(profile_test::FolderListing(disk.path()), "filler ");
}

// A failure the system gave no reason for (a key write failed on demand)
// gets no note: nothing true could be said.
TEST_F(FileFailureNoteTest, AFailureWithoutASystemReasonGetsNoNote) {
  const std::string file = folder_.File("out.ini");
  // The failure is injected at the third call of this point, without a system call having failed.
  platform::faults::FailNthCall("quillet.results-text", 3);
  int status = 0;
  EXPECT_EQ(WriteTo(file, &status), "w.mac:3: error 11064: File I/O failed\n");
  EXPECT_EQ(status, 1);
}

TEST_F(FileFailureNoteTest, OtherFailuresGetNoNote) {
  int status = 0;
  const std::string err = WriteTo(folder_.File("out.ini"), &status);
  EXPECT_EQ(err, "");
  EXPECT_EQ(status, 0);
  std::ostringstream out, err2;
  // The file argument is left empty, so the command fails with no file a note could name.
  EXPECT_EQ(host::macro::RunMacroText(processor(), "LCMS_WRITERESULTS , c, c, c\n", "m.mac", folder_.path(), out, err2),
            1);
  EXPECT_EQ(err2.str().find("note"), std::string::npos) << err2.str();
}

}  // namespace
