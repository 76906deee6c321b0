// A results file that cannot be created or written: after the plug-in's
// message the host names the file and what the system says about it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/macro/run_macro.hpp"
#include "macro/file_failure_note.hpp"
#include "platform/faults.hpp"
#include "quillet_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// Runs a three-line macro that writes a results file and compares the whole error stream with the
// expected error and the note after it. WriteTo supplies the peak table, runs the macro in a
// folder of the test's own and hands back the stream and the status. The last test asks
// host::macro::WhyNotWritable directly, with no macro or plug-in involved.
class FileFailureNoteTest : public quillet::test::PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    // The process id keeps test processes running side by side out of each other's folders; the
    // removal below clears what an earlier process with the same id may have left.
    folder_ = fs::temp_directory_path() / ("quillet-file-note-" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    // Fault settings are not part of the fixture object, so one left in place could reach the next
    // test in this process.
    platform::faults::Reset();
    fs::remove_all(folder_);
    PluginTest::TearDown();
  }

  // Runs a macro that writes one result into `file`; gives the error stream.
  std::string WriteTo(const std::string& file, int* status) {
    // The write is the third line, hence w.mac:3 in the expected messages. The path goes between
    // double quotes, so it must not contain one.
    const std::string source =
        "LOADCGRAM c, \"peaks.csv\"\nADDRETRESULT c, 5.0, 10\nLCMS_WRITERESULTS \"" + file + "\", c, c, c\n";
    // The temporary stream closes at the end of this statement, so the table is complete before
    // the macro loads it.
    std::ofstream(folder_ / "peaks.csv") << "rt_min,area,abundance\n5.0,100,10\n";
    std::ostringstream out, err;
    *status = host::macro::RunMacroText(processor(), source, "w.mac", folder_, out, err);
    return err.str();
  }

  fs::path folder_;
};

TEST_F(FileFailureNoteTest, AFileInAMissingFolderIsNamedWithItsReason) {
  // Two levels below the existing folder, so that the file's own parent is what is missing.
  const std::string file = (folder_ / "no-such-folder" / "out.ini").string();
  int status = 0;
  EXPECT_EQ(WriteTo(file, &status),
            "w.mac:3: error 11031: Cannot create file.\n"
            "w.mac:3: note: cannot create the results file " + file + ": the folder " +
                (folder_ / "no-such-folder").string() + " does not exist\n");
  EXPECT_EQ(status, 1);
}

TEST_F(FileFailureNoteTest, AFolderInPlaceOfTheFileIsSaidSo) {
  int status = 0;
  EXPECT_EQ(WriteTo(folder_.string(), &status),
            "w.mac:3: error 11031: Cannot create file.\n"
            "w.mac:3: note: cannot create the results file " + folder_.string() + ": it is a folder\n");
}

// A key that cannot be written: the file and its folder are fine now, and
// the note says so rather than inventing a reason.
TEST_F(FileFailureNoteTest, AFailedKeyWriteNamesTheFile) {
  const std::string file = (folder_ / "out.ini").string();
  // Failing the third call instead of the first lets the file be created, so the macro stops with
  // error 11064 and not with 11031 as above.
  platform::faults::FailNthCall("WritePrivateProfileStringA", 3);
  int status = 0;
  EXPECT_EQ(WriteTo(file, &status),
            "w.mac:3: error 11064: File I/O failed\n"
            "w.mac:3: note: cannot write the results file " + file +
                ": the system refused it, and the file and its folder are writable now\n");
  EXPECT_EQ(status, 1);
}

TEST_F(FileFailureNoteTest, OtherFailuresGetNoNote) {
  int status = 0;
  const std::string err = WriteTo((folder_ / "out.ini").string(), &status);
  EXPECT_EQ(err, "");
  EXPECT_EQ(status, 0);
  std::ostringstream out, err2;
  // The file name is left out, so the command fails with status 1, but there is no file a note
  // could speak of.
  EXPECT_EQ(host::macro::RunMacroText(processor(), "LCMS_WRITERESULTS , c, c, c\n", "m.mac", folder_, out, err2), 1);
  EXPECT_EQ(err2.str().find("note"), std::string::npos) << err2.str();
}

TEST(WhyNotWritable, SaysWhatStandsInTheWay) {
  const fs::path folder = fs::temp_directory_path() / ("quillet-why-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder);
  // A regular file standing where the path needs a folder. The reason names this file, not the
  // out.ini below it.
  std::ofstream(folder / "plain") << "x";
  EXPECT_EQ(host::macro::WhyNotWritable((folder / "plain" / "out.ini").string()),
            (folder / "plain").string() + " is not a folder");
  EXPECT_EQ(host::macro::WhyNotWritable((folder / "a" / "b.ini").string()),
            "the folder " + (folder / "a").string() + " does not exist");
  fs::remove_all(folder);
}

}  // namespace
