// INCLUDE "file.mac": where the file is found, that it is read once, that a
// cycle is refused naming its chain, and that every error inside an included
// file names that file and its own line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host/macro/run_macro.hpp"
#include "language_case.hpp"
#include "macro/parser.hpp"
#include "temp_folder.hpp"

namespace {

using macro_test::LanguageCase;
namespace fs = std::filesystem;

class Include : public ::testing::Test {
 protected:
  void Write(const std::string& name, const std::string& text) {
    fs::create_directories(fs::path(folder_.File(name)).parent_path());
    profile_test::WriteBytes(folder_.File(name), text);
  }
  // The macro `source`, written as m.mac in the test's folder, run there.
  void Expect(const std::string& source, const std::string& out, const std::string& err, int exit) {
    Write("m.mac", source);
    macro_test::ExpectCase({"m", source.c_str(), out.c_str(), err.c_str(), exit}, folder_.path());
  }
  profile_test::TempFolder folder_;
};

// The file's statements run where the INCLUDE stands, its SUBs and
// FUNCTIONs are the macro's, a file it includes is found beside it, and a
// file named a second time is not read again.
TEST_F(Include, TheFilesStatementsAndDefinitionsStandInItsPlace) {
  Write("lib/tools.mac",
        "PRINT \"tools read\"\nINCLUDE \"more.mac\"\nFUNCTION twice(x)\n  RETURN 2 * x\nENDFUNCTION\n");
  Write("lib/more.mac", "\xEF\xBB\xBFSUB hello(who$)\n  PRINT \"hello\", who$, twice(count)\nENDSUB\ncount = 1\n");
  Expect(
      "PRINT \"first\"\nINCLUDE \"lib/tools.mac\"\nINCLUDE \"lib/more.mac\"\ninclude \"./lib/../lib/tools.mac\"\n"
      "CALL hello(\"there\")\ncount = count + 1\nCALL hello(\"again\")\n",
      "first\ntools read\nhello there 2\nhello again 4\n", "", 0);
}

// A file the macro's folder does not hold is looked for among the host's
// own macros; one beside the macro comes first.
TEST_F(Include, TheHostsMacrosComeSecond) {
  Expect(
      "INCLUDE \"names.mac\"\nPRINT FILENAME$(\"runs/QC-03.mzML\"), STEM$(\"runs/QC-03.mzML\"), STEM$(\".hidden\")\n"
      "PRINT JOIN$(SPLIT$(\"a b c\", \" \"), \", \")\n",
      "QC-03.mzML QC-03 .hidden\na, b, c\n", "", 0);
  Write("names.mac", "PRINT \"the macro's own names.mac\"\n");
  Expect("INCLUDE \"names.mac\"\n", "the macro's own names.mac\n", "", 0);
}

// The host's names.mac keeps its own variables to itself: a caller's loop
// counter, or its own variables of the names the FUNCTIONs once used, keep
// their values across the calls.
TEST_F(Include, TheHostsNamesLeaveTheCallersVariablesAlone) {
  Expect(
      "INCLUDE \"names.mac\"\nruns$ = SPLIT$(\"a/x.mzML b/yy.raw.mzML\", \" \")\ndot = 7\nname$ = \"kept\"\n"
      "FOR i = 1 TO LEN(runs$)\n  s$ = STEM$(runs$[i]) + \" \" + FILENAME$(runs$[i]) + \" \" + JOIN$(runs$, \",\")\n"
      "  PRINT i, s$\nNEXT\nPRINT dot, name$\n",
      "1 x x.mzML a/x.mzML,b/yy.raw.mzML\n2 yy.raw yy.raw.mzML a/x.mzML,b/yy.raw.mzML\n7 kept\n", "", 0);
}

// Errors name the included file and its own line, and the lines of the
// including file stay its own.
TEST_F(Include, ErrorsNameTheIncludedFileAndItsLine) {
  Write("bad.mac", "PRINT 1\nPRINT (\n");
  Expect("PRINT 0\nINCLUDE \"bad.mac\"\n", "",
         "bad.mac:2: syntax error: expected an expression, found the end of the line\n", 2);
  Write("open.mac", "\nIF 1 THEN\n");
  Expect("INCLUDE \"open.mac\"\nENDIF\n", "", "open.mac:2: syntax error: IF has no matching ENDIF\n", 2);
  Write("unknown.mac", "PRINT 3\nFROBNICATE 1\n");
  Expect("INCLUDE \"unknown.mac\"\n", "", "unknown.mac:2: error: unknown command FROBNICATE\n", 2);
  Write("sub.mac", "\n\nSUB f(a)\n  PRINT 1 / a\nENDSUB\n");
  Expect("INCLUDE \"sub.mac\"\nCALL f(1, 2)\n", "",
         "m.mac:2: syntax error: CALL f: the SUB on line 3 of sub.mac takes 1 argument, found 2\n", 2);
  Expect("PRINT 1\nINCLUDE \"sub.mac\"\nPRINT 2\nCALL f(0)\n", "1\n2\n", "sub.mac:4: error: division by zero\n", 1);
  Expect("SUB f()\nENDSUB\nINCLUDE \"sub.mac\"\n", "",
         "sub.mac:3: syntax error: a second SUB f (the first is on line 1 of m.mac)\n", 2);
}

// A file that includes itself, or one that includes it, is a cycle, named
// by its chain; so is a chain deeper than 16 files.
TEST_F(Include, ACycleIsASyntaxErrorNamingTheChain) {
  Write("a.mac", "PRINT \"a\"\nINCLUDE \"b.mac\"\n");
  Write("b.mac", "\nINCLUDE \"a.mac\"\n");
  Expect("INCLUDE \"a.mac\"\n", "",
         "b.mac:2: syntax error: INCLUDE \"a.mac\": a cycle of INCLUDEs: m.mac includes a.mac includes b.mac includes "
         "a.mac\n",
         2);
  Write("self.mac", "INCLUDE \"self.mac\"\n");
  Expect("INCLUDE \"self.mac\"\n", "",
         "self.mac:1: syntax error: INCLUDE \"self.mac\": a cycle of INCLUDEs: m.mac includes self.mac includes "
         "self.mac\n",
         2);
  Expect("PRINT 1\nINCLUDE \"m.mac\"\n", "",
         "m.mac:2: syntax error: INCLUDE \"m.mac\": a cycle of INCLUDEs: m.mac includes m.mac\n", 2);
  for (int i = 1; i <= 17; ++i)
    Write("d" + std::to_string(i) + ".mac", "INCLUDE \"d" + std::to_string(i + 1) + ".mac\"\n");
  Write("d18.mac", "PRINT 18\n");
  Expect("INCLUDE \"d1.mac\"\n", "",
         "d16.mac:1: syntax error: INCLUDE \"d17.mac\": INCLUDEs nested too deeply (at most 16 files inside each "
         "other)\n",
         2);
}

TEST_F(Include, WhatCannotBeIncluded) {
  fs::create_directories(folder_.File("folder.mac"));
  // Both places looked in, whole, and the rule that gave them.
  const std::string beside = fs::weakly_canonical(folder_.File("none.mac")).string();
  const std::string host = fs::weakly_canonical(host::macro::HostMacroFolder() / "none.mac").string();
  Expect("INCLUDE \"none.mac\"\n", "",
         "m.mac:1: syntax error: INCLUDE \"none.mac\": no such file (tried " + beside + ", then " + host +
             "; names are taken from the including file's folder, then from the host's macros)\n",
         2);
  Expect("INCLUDE \"" + folder_.File("gone.mac") + "\"\n", "",
         "m.mac:1: syntax error: INCLUDE \"" + folder_.File("gone.mac") + "\": no such file\n", 2);
  Expect("INCLUDE \"folder.mac\"\n", "",
         "m.mac:1: syntax error: INCLUDE \"folder.mac\": folder.mac: is a folder, not a file\n", 2);
  Expect("INCLUDE \"\"\n", "", "m.mac:1: syntax error: INCLUDE \"\": the file name is empty\n", 2);
  Expect("INCLUDE names$\n", "",
         "m.mac:1: syntax error: expected the name of the file to include, in quotes, found 'names$'\n", 2);
  Expect("IF 1 THEN\n  INCLUDE \"names.mac\"\nENDIF\n", "",
         "m.mac:2: syntax error: INCLUDE \"names.mac\" inside IF; INCLUDE stands at the top level of the macro\n", 2);
}

// A macro text with no file around it includes nothing.
TEST(IncludeNothing, ATextAloneIncludesNoFile) {
  const auto parsed = host::macro::ParseMacro("PRINT 1\nINCLUDE \"names.mac\"\n");
  const auto* error = std::get_if<host::macro::SyntaxError>(&parsed);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->line, 2);
  EXPECT_EQ(error->message, "INCLUDE \"names.mac\": this macro can include no file");
}

}  // namespace
