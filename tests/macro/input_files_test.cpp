// OPENIN, READLINE, EOF and CLOSEIN: lines as a file holds them (LF or CR
// LF, the last without a line end), the longest line, and each refusal
// with its line.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/macro/run_macro.hpp"
#include "language_case.hpp"
#include "temp_folder.hpp"

namespace {

using macro_test::LanguageCase;

class InputFiles : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& text) { profile_test::WriteBytes(folder_.File(name), text); }
  void Expect(const LanguageCase& c) { macro_test::ExpectCase(c, folder_.path()); }
  profile_test::TempFolder folder_;
};

// Each line as the file holds it, CR LF or LF; a last line without a line
// end is a line, a last line end makes none; EOF tells when none is left.
TEST_F(InputFiles, LinesAsTheFileHoldsThem) {
  Write("list.csv", "name,area\r\nrun1,10\r\n\r\nlf only\nlast without an end");
  Write("ends.txt", "a\nb\n");
  Write("empty.txt", "");
  Expect({"Lines",
          "OPENIN h, \"list.csv\"\nWHILE NOT EOF(h)\n  READLINE h, line$\n  PRINT \"[\" + line$ + \"]\", LEN(line$)\n"
          "ENDWHILE\nCLOSEIN h\nOPENIN a, \"ends.txt\"\nOPENIN e, \"empty.txt\"\nPRINT EOF(e), EOF(a)\n"
          "READLINE a, x$\nREADLINE a, y$\nPRINT x$ + y$, EOF(a)\nREADLINE a, z$\n",
          "[name,area] 9\n[run1,10] 7\n[] 0\n[lf only] 7\n[last without an end] 19\n1 0\nab 1\n",
          "m.mac:13: error: READLINE: ends.txt has no line after line 2 (EOF tells when none is left)\n", 1});
}

// A line may be as long as a text; one longer is refused, also in a file
// that has no line end at all.
TEST_F(InputFiles, ALineIsAtMostAsLongAsAText) {
  const std::string longest(host::macro::kLongestText, 'x');
  Write("long.txt", longest + "\r\n" + longest + "y\n");
  Write("endless.txt", std::string(3 * host::macro::kLongestText, 'z'));
  Expect({"Longest",
          "OPENIN h, \"long.txt\"\nREADLINE h, a$\nPRINT LEN(a$)\nTRY\n  READLINE h, b$\nCATCH\n  PRINT "
          "ERRTEXT$()\nENDTRY\n"
          "OPENIN e, \"endless.txt\"\nREADLINE e, c$\n",
          "1048576\nREADLINE: line 2 of long.txt is longer than 1048576 bytes\n",
          "m.mac:10: error: READLINE: line 1 of endless.txt is longer than 1048576 bytes\n", 1});
}

// Inputs and reports are numbered from one count, so no handle names both.
TEST_F(InputFiles, HandlesAreNumbersNoReportShares) {
  Write("a.txt", "x\n");
  const std::string source = "OPENIN i, \"a.txt\"\nOPENOUT o, \"" + folder_.File("out.txt") +
                             "\"\nOPENIN j, \"a.txt\"\nPRINT i, o, j\nCLOSEOUT o\nREADLINE o, x$\n";
  Expect({"Handles", source.c_str(), "1 2 3\n", "m.mac:6: error: READLINE: input 2 is not open\n", 1});
}

// A folder and a FIFO are refused at once (nothing waits for a writer); so
// is a file that does not exist, one named as a folder, and a seventeenth
// open input.
TEST_F(InputFiles, OnlyAFileIsRead) {
  ASSERT_EQ(mkfifo(folder_.File("fifo").c_str(), 0644), 0);
  Write("a.txt", "x\n");
  std::string seventeen;
  for (int i = 0; i < 17; ++i) seventeen += "OPENIN h, \"a.txt\"\n";
  const std::string missing = "m.mac:1: error: OPENIN: none.csv: no such file (tried " +
                              std::filesystem::weakly_canonical(folder_.File("none.csv")).string() +
                              "; names are taken from the macro's folder)\n";
  const auto fileAsFolder = [&](const std::string& name) {
    return "m.mac:1: error: OPENIN: " + name + ": " + folder_.File("a.txt") + " is not a folder\n";
  };
  const std::string asFolder = fileAsFolder("a.txt/"), inPlace = fileAsFolder("a.txt/b.txt");
  const LanguageCase cases[] = {
      {"Missing", "OPENIN h, \"none.csv\"\n", "", missing.c_str(), 1},
      {"Folder", "OPENIN h, \".\"\n", "", "m.mac:1: error: OPENIN: .: is a folder, not a file\n", 1},
      // A file where the name wants a folder is no missing file.
      {"AFileNamedAsAFolder", "OPENIN h, \"a.txt/\"\n", "", asFolder.c_str(), 1},
      {"AFileInPlaceOfTheFolder", "OPENIN h, \"a.txt/b.txt\"\n", "", inPlace.c_str(), 1},
      {"Fifo", "OPENIN h, \"fifo\"\n", "",
       "m.mac:1: error: OPENIN: fifo: is not a regular file (a device, a pipe or a FIFO is not read)\n", 1},
      {"Empty", "OPENIN h, \"\"\n", "", "m.mac:1: error: OPENIN: the file name is empty\n", 1},
      {"NoText", "OPENIN h, 5\n", "",
       "m.mac:1: error: OPENIN: argument 2: expected a text (file name), found a number\n", 1},
      {"Seventeen", seventeen.c_str(), "",
       "m.mac:17: error: OPENIN: more than 16 input files would be open at once; close one first\n", 1},
  };
  for (const LanguageCase& c : cases) {
    SCOPED_TRACE(c.name);
    Expect(c);
  }
}

const LanguageCase kRefusals[] = {
    {"ReadlineOfNoInput", "READLINE 3, x$\n", "", "m.mac:1: error: READLINE: input 3 is not open\n", 1},
    {"ReadlineOfNoHandle", "READLINE 1.5, x$\n", "", "m.mac:1: error: READLINE: there is no input 1.5\n", 1},
    {"ReadlineOfAText", "READLINE \"h\", x$\n", "",
     "m.mac:1: error: READLINE: argument 1: expected an input's handle (the number OPENIN gave), found a text\n", 1},
    {"EofOfNoInput", "PRINT EOF(2)\n", "", "m.mac:1: error: EOF: input 2 is not open\n", 1},
    {"EofOfNoHandle", "PRINT EOF(-1)\n", "", "m.mac:1: error: EOF: there is no input -1\n", 1},
    {"CloseinOfNoInput", "CLOSEIN 1\n", "", "m.mac:1: error: CLOSEIN: input 1 is not open\n", 1},
    {"ReadlineIntoANumber", "READLINE 1, x\n", "",
     "m.mac:1: syntax error: READLINE: the line goes into a text variable, and x names none\n", 2},
    {"ReadlineWithoutAVariable", "READLINE 1\n", "",
     "m.mac:1: syntax error: expected ',' and the text variable for the line, found the end of the line\n", 2},
    {"OpeninATextHandle", "OPENIN h$, \"a\"\n", "",
     "m.mac:1: syntax error: OPENIN: the handle h$ names a text variable\n", 2},
    {"OpeninWithoutAName", "OPENIN h\n", "",
     "m.mac:1: syntax error: expected ',' and the input's file name, found the end of the line\n", 2},
};

class InputRefusals : public ::testing::TestWithParam<LanguageCase> {};
TEST_P(InputRefusals, NameTheStatementAndItsLine) { macro_test::ExpectCase(GetParam()); }
INSTANTIATE_TEST_SUITE_P(InputFiles, InputRefusals, ::testing::ValuesIn(kRefusals),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
