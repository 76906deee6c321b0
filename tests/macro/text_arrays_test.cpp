// Arrays of texts (ARRAY$, SPLIT$, FILES$), their elements, LEN, SORT, and
// how PRINT and WRITECSV take them; each wrong use with its line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "language_case.hpp"
#include "temp_folder.hpp"

namespace {

using macro_test::LanguageCase;

// Rows hold name, macro, output, message and status. In EmptyArrays, ARRAY$(0) adds neither an
// item nor a space to PRINT, so "<" and ">" end up one space apart; SPLIT$ of an empty text still
// gives one element, hence 0 and then 1. A separator at the end leaves an empty last element, so
// "1 :: 2 :: " has 3. SortTexts puts 10 before 9 because the character 1 comes before 9. A wrong
// kind of value is found while running, status 1, but SORT without a name after it is a syntax
// error, status 2.
const LanguageCase kCases[] = {
    {"MadeSetAndRead",
     "a$ = ARRAY$(3)\nPRINT LEN(a$), \"[\" + a$[2] + \"]\"\na$[1] = \"gamma\"\na$[2] = \"alpha\"\na$[3] = \"Beta\"\n"
     "PRINT a$\nPRINT a$[1] + \"/\" + a$[3], LEN(a$[1])\n",
     "3 []\ngamma alpha Beta\ngamma/Beta 5\n", "", 0},
    // An empty array is no item at all.
    {"EmptyArrays", "e$ = ARRAY$(0)\nPRINT \"<\", e$, \">\", LEN(e$), LEN(SPLIT$(\"\", \",\"))\nPRINT e$\n",
     "< > 0 1\n\n", "", 0},
    // An array is one object wherever it is held, as number arrays are.
    {"OneObjectEverywhere",
     "a$ = SPLIT$(\"x y\", \" \")\nb$ = a$\nb$[1] = \"changed\"\nCALL f(a$)\nPRINT a$\nSUB f(list$)\n"
     "  list$[2] = \"too\"\nENDSUB\n",
     "changed too\n", "", 0},
    {"Split",
     "f$ = SPLIT$(\"a,b,,c\", \",\")\nPRINT LEN(f$), f$[1], \"[\" + f$[3] + \"]\", f$[4]\n"
     "g$ = SPLIT$(\"1 :: 2 :: \", \" :: \")\nPRINT LEN(g$), g$[2]\nh$ = SPLIT$(\"no separator\", \";\")\n"
     "PRINT LEN(h$), h$[1]\nPRINT LEN(SPLIT$(\",\", \",\"))\n",
     "4 a [] c\n3 2\n1 no separator\n2\n", "", 0},
    // Texts byte by byte: upper case before lower, shorter before longer.
    {"SortTexts", "t$ = SPLIT$(\"pear,Apple,apple,app,Zebra,10,9\", \",\")\nSORT t$\nPRINT t$\n",
     "10 9 Apple Zebra app apple pear\n", "", 0},
    {"SortNumbers", "n = [3, -1, 2.5, 0, -7]\nSORT n\nPRINT n\ne = []\nSORT e\nPRINT e\n", "[-7, -1, 0, 2.5, 3]\n[]\n",
     "", 0},
    {"ForEachElement", "runs$ = SPLIT$(\"r1;r2;r3\", \";\")\nFOR i = 1 TO LEN(runs$)\n  PRINT i, runs$[i]\nNEXT\n",
     "1 r1\n2 r2\n3 r3\n", "", 0},
    // ---- Errors ----
    {"AnElementPastTheEnd", "a$ = ARRAY$(2)\nPRINT a$[3]\n", "",
     "m.mac:2: error: the array index 3 is outside 1 to 2\n", 1},
    {"SetPastTheEnd", "a$ = ARRAY$(2)\na$[0] = \"x\"\n", "", "m.mac:2: error: the array index 0 is outside 1 to 2\n",
     1},
    {"ANumberForAnElement", "a$ = ARRAY$(2)\na$[1] = 5\n", "",
     "m.mac:2: error: an element of a text array needs a text, found a number\n", 1},
    {"AnElementOfAText", "a$ = \"abc\"\na$[1] = \"x\"\n", "",
     "m.mac:2: error: '[...] =' sets an element of an array, not of a text\n", 1},
    {"ReadAnElementOfAText", "a$ = \"abc\"\nPRINT a$[1]\n", "",
     "m.mac:2: error: '[...]' reads an element of an array, not of a text\n", 1},
    {"ATextArrayInANumberVariable", "x = ARRAY$(1)\n", "",
     "m.mac:1: error: the variable x cannot hold a text array (ARRAY$) (names of text variables end in $)\n", 1},
    {"ANumberArrayInATextVariable", "x$ = ARRAY(1)\n", "",
     "m.mac:1: error: the text variable x$ cannot hold an array (ARRAY)\n", 1},
    {"AJoinWithAnArray", "a$ = ARRAY$(1)\na$ = a$ + \"x\"\n", "",
     "m.mac:2: error: '+' cannot combine a text array (ARRAY$) with a text\n", 1},
    {"ATextArgumentGivenAnArray", "a$ = ARRAY$(1)\nPRINT LEFT$(a$, 1)\n", "",
     "m.mac:2: error: LEFT$: argument 1: expected a text, found a text array (ARRAY$)\n", 1},
    {"ArrayTooLong", "a$ = ARRAY$(1000001)\n", "",
     "m.mac:1: error: ARRAY$: argument 1: expected a whole number from 0 to 1000000, found 1000001\n", 1},
    {"SplitByNothing", "a$ = SPLIT$(\"abc\", \"\")\n", "",
     "m.mac:1: error: SPLIT$: argument 2: the separator is an empty text\n", 1},
    {"SortANumber", "x = 1\nSORT x\n", "", "m.mac:2: error: SORT sorts an array, not a number\n", 1},
    {"SortNothing", "SORT nothing\n", "", "m.mac:1: error: the variable nothing has no value\n", 1},
    {"SortAnExpression", "SORT [1, 2]\n", "",
     "m.mac:1: syntax error: expected the name of the array to sort, found '['\n", 2},
    {"SortIsAKeyword", "sort = 1\n", "", "m.mac:1: syntax error: expected the name of the array to sort, found '='\n",
     2},
};

class TextArrays : public ::testing::TestWithParam<LanguageCase> {};
TEST_P(TextArrays, GiveTheirOutputAndStatus) { macro_test::ExpectCase(GetParam()); }
// Row names become the last part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(TextArrays, TextArrays, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

// FILES$ lists the regular files of one folder whose names match, sorted,
// in the macro's folder unless the pattern is absolute.
TEST(Files, ListTheMatchingFilesOfAFolderSorted) {
  namespace fs = std::filesystem;
  const profile_test::TempFolder temp;
  const fs::path folder = temp.path();
  // One call makes both runs, which the files below go into, and inner.csv inside it. That name
  // matches *.csv, so only its being a folder keeps it off the list.
  fs::create_directories(folder / "runs" / "inner.csv");  // a folder is no file
  // Each name tests one rule: A2.csv must sort before a.csv, as bytes do; ab.csv is too long for
  // ?.csv and [ab].csv; .hidden.csv appears only when the pattern itself starts with a dot; c.txt
  // has another ending.
  for (const char* name : {"b.csv", "a.csv", "A2.csv", ".hidden.csv", "c.txt", "ab.csv"}) {
    profile_test::WriteBytes((folder / "runs" / name).string(), "x\n");
  }
  // A link that leads to a regular file is listed under its own name.
  fs::create_symlink(folder / "runs" / "a.csv", folder / "runs" / "link.csv");
  // The target gone is never made, so this link leads to no file and must be left out although its
  // name matches.
  fs::create_symlink(folder / "runs" / "gone", folder / "runs" / "dangling.csv");
  const std::string absolute = (folder / "runs").string();
  // A pattern that matches nothing in an existing folder gives an array of length 0, while a
  // folder that does not exist is an error. That pattern comes last because the error ends the
  // macro.
  const std::string source =
      "PRINT FILES$(\"runs/*.csv\")\nPRINT FILES$(\"runs/?.csv\")\nPRINT FILES$(\"runs/.*.csv\")\n"
      "PRINT LEN(FILES$(\"runs/*.none\")), FILES$(\"runs/c.txt\")\n"
      "PRINT FILES$(\"" +
      absolute +
      "/[ab].csv\")\n"
      "PRINT FILES$(\"nowhere/*.csv\")\n";
  // Names come back with the folder as the pattern wrote it, relative or absolute.
  const std::string out =
      "runs/A2.csv runs/a.csv runs/ab.csv runs/b.csv runs/link.csv\nruns/a.csv runs/b.csv\n"
      "runs/.hidden.csv\n0 runs/c.txt\n" +
      absolute + "/a.csv " + absolute + "/b.csv\n";
  // The folder nowhere does not exist, so canonical would fail on it; weakly_canonical resolves
  // the part that exists and appends the rest.
  const std::string missing = "m.mac:6: error: FILES$: the folder nowhere does not exist (tried " +
                              fs::weakly_canonical(folder / "nowhere").string() +
                              "; names are taken from the macro's folder)\n";
  macro_test::ExpectCase({"Files", source.c_str(), out.c_str(), missing.c_str(), 1}, folder.string());
}

// The first three patterns are refused for their text alone; the fourth depends on what is on
// disk.
const LanguageCase kFileErrors[] = {
    {"AWildcardInTheFolder", "x$ = FILES$(\"r*/*.csv\")\n", "",
     "m.mac:1: error: FILES$: argument 1: the folder of a pattern is named in full (\"r*/*.csv\")\n", 1},
    {"NoFileName", "x$ = FILES$(\"runs/\")\n", "",
     "m.mac:1: error: FILES$: argument 1: the pattern names a folder, not its files (\"runs/\")\n", 1},
    {"AnEmptyPattern", "x$ = FILES$(\"\")\n", "", "m.mac:1: error: FILES$: argument 1: the pattern is an empty text\n",
     1},
    {"AFileForAFolder", "x$ = FILES$(\"m.mac/*\")\n", "", "m.mac:1: error: FILES$: the folder m.mac is not a folder\n",
     1},
};

TEST(Files, RefuseWhatNamesNoFolderOfFiles) {
  const profile_test::TempFolder temp;
  profile_test::WriteBytes(temp.File("m.mac"), "");
  for (const LanguageCase& c : kFileErrors) {
    // All rows share one test, so the trace tells which of them failed.
    SCOPED_TRACE(c.name);
    macro_test::ExpectCase(c, temp.path());
  }
}

}  // namespace
