// Report files (OPENOUT, WRITELINE, WRITECSV, CLOSEOUT): what they hold,
// where they go, and that a report that is not finished (an error, a write
// failing part-way, a full disk, a macro that ends with it open) leaves any
// earlier file of its name byte for byte as it was, and no temporary file.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "host/macro/run_macro.hpp"
#include "host/processor.hpp"
#include "platform/faults.hpp"
#include "small_disk.hpp"
#include "temp_folder.hpp"

namespace {

namespace fs = std::filesystem;

// Bytes no report writes: a zero byte, CR LF, no line end at the end.
const std::string kOldReport = std::string("old\0report\r\nkept", 16);

class ReportFiles : public ::testing::Test {
 protected:
  void TearDown() override { platform::faults::Reset(); }

  // Runs `source`; `{dir}` in it stands for the test's folder.
  int Run(std::string source) {
    for (std::size_t at; (at = source.find("{dir}")) != std::string::npos;) source.replace(at, 5, folder_.path());
    host::CommandProcessor processor;
    out_.str("");
    err_.str("");
    return host::macro::RunMacroText(processor, source, "m.mac", folder_.path(), out_, err_);
  }
  std::string File(const std::string& name) const { return folder_.File(name); }
  std::string Listing() const { return profile_test::FolderListing(folder_.path()); }
  mode_t Mode(const std::string& name) const {
    struct stat st {};
    EXPECT_EQ(::stat(File(name).c_str(), &st), 0) << name;
    return st.st_mode & 07777;
  }

  profile_test::TempFolder folder_;
  std::ostringstream out_, err_;
};

TEST_F(ReportFiles, LinesAndCsvRowsAreWrittenAsPrintWritesTheirItems) {
  ASSERT_EQ(Run("OPENOUT h, \"{dir}/r.csv\"\n"
                "WRITECSV h, \"peak\", \"rt, min\", \"say \"\"hi\"\"\", 2.5, 1e6, [1, 2]\n"
                "WRITECSV h, \"two\" + CHR$(10) + \"lines\", \"\", -0\n"
                "WRITELINE h, \"mean\", 2.5, 100000\n"
                "WRITELINE h\n"
                "WRITECSV h\n"
                "CLOSEOUT h\n"),
            0)
      << err_.str();
  EXPECT_EQ(profile_test::ReadBytes(File("r.csv")),
            "peak,\"rt, min\",\"say \"\"hi\"\"\",2.5,1000000,\"[1, 2]\"\n"
            "\"two\nlines\",,0\n"
            "mean 2.5 100000\n"
            "\n"
            "\n");
  EXPECT_EQ(err_.str(), "");
}

TEST_F(ReportFiles, CrLfLineEndsWhenAskedAndHandlesAreNumbers) {
  ASSERT_EQ(Run("OPENOUT a, \"{dir}/a.txt\", \"crlf\"\nOPENOUT b, \"{dir}/b.txt\", \"LF\"\nPRINT a, b\n"
                "WRITELINE a, 1\nWRITELINE b, 2\nWRITELINE a, 3\nCLOSEOUT b\nCLOSEOUT a\n"),
            0)
      << err_.str();
  EXPECT_EQ(out_.str(), "1 2\n");
  EXPECT_EQ(profile_test::ReadBytes(File("a.txt")), "1\r\n3\r\n");
  EXPECT_EQ(profile_test::ReadBytes(File("b.txt")), "2\n");
}

// A report written over an earlier file keeps that file's permissions, but
// never a set-id bit.
TEST_F(ReportFiles, AReplacedFileKeepsItsPermissionsWithoutSetId) {
  profile_test::WriteBytes(File("kept.txt"), kOldReport);
  ASSERT_EQ(::chmod(File("kept.txt").c_str(), 0640), 0);
  profile_test::WriteBytes(File("setid.txt"), kOldReport);
  ASSERT_EQ(::chmod(File("setid.txt").c_str(), 06750), 0);
  ASSERT_EQ(Run("OPENOUT h, \"{dir}/kept.txt\"\nWRITELINE h, \"new\"\nCLOSEOUT h\n"
                "OPENOUT h, \"{dir}/setid.txt\"\nWRITELINE h, \"new\"\nCLOSEOUT h\n"),
            0)
      << err_.str();
  EXPECT_EQ(profile_test::ReadBytes(File("kept.txt")), "new\n");
  EXPECT_EQ(Mode("kept.txt"), 0640u);
  EXPECT_EQ(Mode("setid.txt"), 0750u);
}

// Nothing reaches the file before CLOSEOUT: a macro that stops first leaves
// the earlier file as it was.
TEST_F(ReportFiles, AMacroStoppingWithAReportOpenKeepsTheEarlierFile) {
  profile_test::WriteBytes(File("r.csv"), kOldReport);
  EXPECT_EQ(Run("OPENOUT h, \"{dir}/r.csv\"\nWRITELINE h, \"half\"\nx = 0\nPRINT 1 / x\nCLOSEOUT h\n"), 1);
  EXPECT_EQ(err_.str(), "m.mac:4: error: division by zero\n");
  EXPECT_EQ(profile_test::ReadBytes(File("r.csv")), kOldReport);
  EXPECT_EQ(Listing(), "r.csv ");
}

TEST_F(ReportFiles, AMacroEndingWithAReportOpenWarnsAndWritesNothing) {
  profile_test::WriteBytes(File("r.csv"), kOldReport);
  EXPECT_EQ(Run("PRINT 1\nOPENOUT h, \"{dir}/r.csv\"\nOPENOUT g, \"{dir}/new.csv\"\nWRITELINE h, \"x\"\nCLOSEOUT g\n"
                "PRINT 2\n"),
            0);
  EXPECT_EQ(out_.str(), "1\n2\n");
  EXPECT_EQ(err_.str(), "m.mac:2: warning: OPENOUT: the report " + File("r.csv") +
                            " was not closed with CLOSEOUT; it is not written\n");
  EXPECT_EQ(profile_test::ReadBytes(File("r.csv")), kOldReport);
  EXPECT_EQ(Listing(), "new.csv r.csv ");
}

// A write that fails part-way, as a full disk fails it: at the line whose
// write failed, or at CLOSEOUT for what was still waiting.
TEST_F(ReportFiles, AWriteFailingPartWayKeepsTheEarlierFile) {
  const std::string line = std::string(1000, 'x');
  for (const bool atClose : {false, true}) {
    SCOPED_TRACE(atClose ? "failing at CLOSEOUT" : "failing at WRITELINE");
    profile_test::WriteBytes(File("r.csv"), kOldReport);
    platform::faults::Reset();
    platform::faults::FailNthCall("platform.write-file", 1);
    const std::string lines = atClose ? "3" : "100";
    EXPECT_EQ(Run("OPENOUT h, \"{dir}/r.csv\"\nFOR i = 1 TO " + lines + "\n  WRITELINE h, \"" + line +
                  "\"\nNEXT\nCLOSEOUT h\nPRINT \"not reached\"\n"),
              1);
    EXPECT_EQ(err_.str(), (atClose ? "m.mac:5: error: CLOSEOUT: cannot write " : "m.mac:3: error: WRITELINE: cannot write ") +
                              File("r.csv") + ": disk full (No space left on device)\n");
    EXPECT_EQ(platform::faults::InjectedFailures("platform.write-file"), 1u);
    EXPECT_EQ(profile_test::ReadBytes(File("r.csv")), kOldReport);
    EXPECT_EQ(Listing(), "r.csv ");
    EXPECT_EQ(out_.str(), "");
  }
}

// The rename that puts the report in place fails: the earlier file stays.
TEST_F(ReportFiles, AFailedRenameKeepsTheEarlierFile) {
  profile_test::WriteBytes(File("r.csv"), kOldReport);
  platform::faults::FailNthCall("platform.rename-temporary", 1);
  EXPECT_EQ(Run("OPENOUT h, \"{dir}/r.csv\"\nWRITELINE h, \"new\"\nCLOSEOUT h\n"), 1);
  EXPECT_EQ(err_.str().rfind("m.mac:3: error: CLOSEOUT: cannot write " + File("r.csv") + ": ", 0), 0u) << err_.str();
  EXPECT_EQ(platform::faults::InjectedFailures("platform.rename-temporary"), 1u);
  EXPECT_EQ(profile_test::ReadBytes(File("r.csv")), kOldReport);
  EXPECT_EQ(Listing(), "r.csv ");
}

// A real full disk: a file system far smaller than the report.
TEST_F(ReportFiles, AFullDiskKeepsTheEarlierFile) {
  profile_test::SmallDisk disk(File("disk"), 32 * 1024);
  if (!disk.available()) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
  profile_test::WriteBytes(disk.File("r.csv"), kOldReport);
  EXPECT_EQ(Run("OPENOUT h, \"{dir}/disk/r.csv\"\nFOR i = 1 TO 2000\n  WRITELINE h, \"" + std::string(100, 'y') +
                "\"\nNEXT\nCLOSEOUT h\n"),
            1);
  EXPECT_NE(err_.str().find(": cannot write " + disk.File("r.csv") + ": disk full (No space left on device)\n"),
            std::string::npos)
      << err_.str();
  EXPECT_EQ(profile_test::ReadBytes(disk.File("r.csv")), kOldReport);
  EXPECT_EQ(profile_test::FolderListing(disk.path()), "r.csv ");
}

// A relative name is taken from the current directory, not from the
// macro's folder where its data files are read.
TEST_F(ReportFiles, ARelativeNameLandsInTheCurrentDirectory) {
  fs::create_directories(File("work"));
  fs::create_directories(File("macros"));
  struct InFolder {
    explicit InFolder(const std::string& folder) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(before); }
    fs::path before = fs::current_path();
  } inWork(File("work"));
  host::CommandProcessor processor;
  ASSERT_EQ(host::macro::RunMacroText(processor, "OPENOUT h, \"r.txt\"\nWRITELINE h, 1\nCLOSEOUT h\n", "m.mac",
                                      File("macros"), out_, err_),
            0)
      << err_.str();
  EXPECT_EQ(profile_test::ReadBytes(File("work/r.txt")), "1\n");
  EXPECT_FALSE(fs::exists(File("macros/r.txt")));
}

// A report holds at most 1 GiB: the line that would pass it gives the report
// up, with an error a TRY catches, and the earlier file stays as it was.
TEST_F(ReportFiles, AReportStopsAtItsLargestSize) {
  profile_test::WriteBytes(File("r.csv"), kOldReport);
  ASSERT_EQ(
      Run("big$ = \"x\"\nFOR i = 1 TO 20\n  big$ = big$ + big$\nNEXT\nOPENOUT r, \"{dir}/r.csv\"\nn = 0\n"
          "TRY\n  WHILE 1\n    WRITELINE r, big$\n    n = n + 1\n  ENDWHILE\nCATCH\n  PRINT n, ERRTEXT$()\nENDTRY\n"
          "WRITELINE r, \"more\"\n"),
      1);
  // 1023 lines of 1 MiB and a line end fit in 1 GiB; the 1024th does not.
  EXPECT_EQ(out_.str(),
            "1023 WRITELINE: the report " + File("r.csv") + " would be larger than 1073741824 bytes; it is given up\n");
  EXPECT_EQ(err_.str(), "m.mac:15: error: WRITELINE: report 1 is not open\n");
  EXPECT_EQ(profile_test::ReadBytes(File("r.csv")), kOldReport);
  EXPECT_EQ(Listing(), "r.csv ");
}

// One file is one report, however the macro names it: a second OPENOUT of
// the file under another name is refused (its report would put its file in
// the first one's place), and the first report is written whole.
TEST_F(ReportFiles, OneFileByAnyNameIsOneReport) {
  fs::create_directories(File("sub"));
  fs::create_symlink(".", File("here"));
  struct InFolder {
    explicit InFolder(const std::string& folder) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(before); }
    fs::path before = fs::current_path();
  } inFolder(folder_.path());
  for (const std::string second : {"r.csv", "./r.csv", ".//r.csv", "{dir}/r.csv", "sub/../r.csv", "here/r.csv"}) {
    SCOPED_TRACE(second);
    std::string shown = second;
    for (std::size_t at; (at = shown.find("{dir}")) != std::string::npos;) shown.replace(at, 5, folder_.path());
    ASSERT_EQ(Run("OPENOUT r, \"r.csv\"\nWRITELINE r, \"first\"\nTRY\n  OPENOUT s, \"" + second +
                  "\"\n  WRITELINE s, \"second\"\n  CLOSEOUT s\nCATCH\n  PRINT ERRTEXT$()\nENDTRY\nCLOSEOUT r\n"),
              0)
        << err_.str();
    EXPECT_EQ(out_.str(), "OPENOUT: " + shown + " is open already as report 1" +
                              (second == "r.csv" ? "" : " (named r.csv)") + "\n");
    EXPECT_EQ(profile_test::ReadBytes(File("r.csv")), "first\n");
    EXPECT_EQ(Listing(), "here r.csv sub ");
  }
  // Another name in the same folder is another report.
  ASSERT_EQ(
      Run("OPENOUT r, \"r.csv\"\nOPENOUT s, \"sub/r.csv\"\nWRITELINE r, 1\nWRITELINE s, 2\nCLOSEOUT s\nCLOSEOUT r\n"),
      0)
      << err_.str();
  EXPECT_EQ(profile_test::ReadBytes(File("r.csv")), "1\n");
  EXPECT_EQ(profile_test::ReadBytes(File("sub/r.csv")), "2\n");
}

struct ReportError {
  const char* name;
  const char* source;
  const char* err;
  const char* files = "";  // the folder's listing after the run
};

void PrintTo(const ReportError& e, std::ostream* os) { *os << e.name; }

const ReportError kErrors[] = {
    {"WritingToAClosedReport", "OPENOUT h, \"{dir}/r.txt\"\nCLOSEOUT h\nWRITELINE h, 1\n",
     "m.mac:3: error: WRITELINE: report 1 is not open\n", "r.txt "},
    {"ClosingTwice", "OPENOUT h, \"{dir}/r.txt\"\nCLOSEOUT h\nCLOSEOUT h\n",
     "m.mac:3: error: CLOSEOUT: report 1 is not open\n", "r.txt "},
    {"AHandleNeverGiven", "WRITECSV 7, 1\n", "m.mac:1: error: WRITECSV: report 7 is not open\n"},
    {"AHandleThatIsNoWholeNumber", "WRITELINE 1.5, 1\n", "m.mac:1: error: WRITELINE: there is no report 1.5\n"},
    {"AHandleThatIsAText", "WRITELINE \"h\", 1\n",
     "m.mac:1: error: WRITELINE: argument 1: expected a report's handle (the number OPENOUT gave), found a text\n"},
    {"SeventeenOpenAtOnce", "FOR i = 1 TO 17\n  OPENOUT h, \"{dir}/r\" + i + \".txt\"\nNEXT\n",
     "m.mac:2: error: OPENOUT: more than 16 reports would be open at once; close one first\n"},
    {"TheSameFileTwice", "OPENOUT a, \"{dir}/r.txt\"\nOPENOUT b, \"{dir}/r.txt\"\n",
     "m.mac:2: error: OPENOUT: {dir}/r.txt is open already as report 1\n"},
    {"AFolderThatIsMissing", "OPENOUT h, \"{dir}/missing/r.txt\"\n",
     "m.mac:1: error: OPENOUT: cannot create {dir}/missing/r.txt: the folder {dir}/missing does not exist\n"},
    {"AFolderInPlaceOfTheFile", "OPENOUT h, \"{dir}\"\n", "m.mac:1: error: OPENOUT: cannot create {dir}: it is a folder\n"},
    // A name ending in '/' (or "/.") names a folder: what stands there is the reason.
    {"AFolderNamedWithASlash", "OPENOUT h, \"{dir}/\"\n",
     "m.mac:1: error: OPENOUT: cannot create {dir}/: it is a folder\n"},
    {"AFileNamedWithASlash", "OPENOUT a, \"{dir}/r.txt\"\nCLOSEOUT a\nOPENOUT b, \"{dir}/r.txt/\"\n",
     "m.mac:3: error: OPENOUT: cannot create {dir}/r.txt/: {dir}/r.txt is not a folder\n", "r.txt "},
    {"AFileNamedWithSlashDot", "OPENOUT a, \"{dir}/r.txt\"\nCLOSEOUT a\nOPENOUT b, \"{dir}/r.txt/.\"\n",
     "m.mac:3: error: OPENOUT: cannot create {dir}/r.txt/.: {dir}/r.txt is not a folder\n", "r.txt "},
    {"AFileNamedAsTheFolderOfTheReport", "OPENOUT a, \"{dir}/r.txt\"\nCLOSEOUT a\nOPENOUT b, \"{dir}/r.txt/s.txt\"\n",
     "m.mac:3: error: OPENOUT: cannot create {dir}/r.txt/s.txt: {dir}/r.txt is not a folder\n", "r.txt "},
    {"NothingNamedWithASlash", "OPENOUT h, \"{dir}/new.txt/\"\n",
     "m.mac:1: error: OPENOUT: cannot create {dir}/new.txt/: the folder {dir}/new.txt does not exist\n"},
    {"AnEmptyName", "OPENOUT h, \"\"\n", "m.mac:1: error: OPENOUT: the file name is empty\n"},
    {"ANameThatIsANumber", "OPENOUT h, 5\n", "m.mac:1: error: OPENOUT: argument 2: expected a text (file name), found a number\n"},
    {"AnUnknownLineEnd", "OPENOUT h, \"{dir}/r.txt\", \"CR\"\n",
     "m.mac:1: error: OPENOUT: argument 3: expected \"LF\" or \"CRLF\", found \"CR\"\n"},
    {"TheHandleInATextVariable", "OPENOUT h$, \"{dir}/r.txt\"\n",
     "m.mac:1: syntax error: OPENOUT: the handle h$ names a text variable\n"},
    {"NoFileName", "OPENOUT h\n", "m.mac:1: syntax error: expected ',' and the report's file name, found the end of the line\n"},
};

class ReportErrors : public ReportFiles, public ::testing::WithParamInterface<ReportError> {};

TEST_P(ReportErrors, StopTheMacroOnTheirLineAndWriteNothing) {
  std::string expected = GetParam().err;
  for (std::size_t at; (at = expected.find("{dir}")) != std::string::npos;) expected.replace(at, 5, folder_.path());
  EXPECT_NE(Run(GetParam().source), 0);
  EXPECT_EQ(err_.str(), expected);
  EXPECT_EQ(Listing(), GetParam().files);
}

INSTANTIATE_TEST_SUITE_P(Reports, ReportErrors, ::testing::ValuesIn(kErrors),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
