// The macro language on a bare command processor: each case is a macro with
// the standard output, error output and exit status it must give.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/macro/run_macro.hpp"
#include "host/processor.hpp"
#include "language_case.hpp"

namespace {

using macro_test::LanguageCase;

// Status 1 keeps what was printed before the failing line; status 2 means nothing ran. Unknown
// commands and methods belong to the second kind although their message says "error", not "syntax
// error": PRINT 1 before FROBNICATE prints nothing. Some results worth tracing: 2.5e-324 lies just
// above half the smallest double, so it reads as 5e-324. FOR i = 5 TO 1 skips its body but leaves
// i at 5. The loop to 0.3 still makes its last pass at 0.30000000000000004, slightly past the end.
// 2 + 7 MOD 3 * 2 is 2 + (1 * 2) = 4.
const LanguageCase kCases[] = {
    {"ByteOrderMarkIsNoPartOfTheFirstLine", "\xEF\xBB\xBFPRINT 1\nPRINT \"\xEF\xBB\xBF\" = \"\"\n", "1\n0\n", "", 0},
    {"UnderflowReadsAsTheNearestNumber", "PRINT 1e-400, 2.5e-324, 1e-400 = 0, 0.00001e-320, 1e-99999999999999999999\n",
     "0 5e-324 1 0 0\n", "", 0},
    {"OverflowIsStillOutOfRange", "x = 1e309\n", "", "m.mac:1: syntax error: the number 1e309 is out of range\n", 2},
    {"ArithmeticPrecedence", "PRINT 1 + 2 * 3, (1 + 2) * 3, -2 * -3, 10 - 4 - 3, 2 * 3 / 4, - (1 + 1)\n",
     "7 9 6 3 1.5 -2\n", "", 0},
    {"ShortestNumbers", "PRINT 2.5, 0.1 + 0.2, 1 / 3, 100000, 123456, 1e21, 0.5e-7, -0\n",
     "2.5 0.30000000000000004 0.3333333333333333 100000 123456 1e+21 5e-08 0\n", "", 0},
    // Whole numbers up to 1e15 are written in full; past it, and any other
    // number, in the shortest form.
    {"WholeNumbersInFull", "PRINT 100000, 1e6, -2e9, 1e15, -1e15, 2e15, 1e16, 123456789.5, 1e6 + 0.5\n",
     "100000 1000000 -2000000000 1000000000000000 -1000000000000000 2e+15 1e+16 123456789.5 1000000.5\n", "", 0},
    {"TextJoinAndComparison",
     "a$ = \"m/z \" + 785.85\nPRINT a$, \"ab\" < \"b\", \"x\" = \"x\", \"x\" <> \"X\", LEN(a$)\n",
     "m/z 785.85 1 1 1 10\n", "", 0},
    {"LogicAndComparisons",
     "PRINT 1 < 2, 2 <= 2, 3 > 4, 4 >= 5, 1 = 1, 1 <> 1\nPRINT 1 AND 0, 1 OR 0, NOT 0, NOT 1 AND 1, 1 OR 0 AND 0\n",
     "1 1 0 0 1 0\n0 1 1 0 1\n", "", 0},
    {"NamesAreNotCaseSensitive", "Peaks = 3\nprint PEAKS + peaks\nIf pEaKs = 3 then\n  PRINT \"yes\"\nendif\n",
     "6\nyes\n", "", 0},
    {"CommentsAndBlankLines", "; a comment\n\n  PRINT \"a;b\" ; trailing comment\n\t\n", "a;b\n", "", 0},
    {"NestedIfElse",
     "x = 5\nIF x > 3 THEN\n  IF x > 4 THEN\n    PRINT \"big\"\n  ELSE\n    PRINT \"medium\"\n  ENDIF\nELSE\n  PRINT "
     "\"small\"\nENDIF\n",
     "big\n", "", 0},
    {"ForCountsUpDownAndNotAtAll",
     "FOR i = 1 TO 3\n  PRINT i\nNEXT i\nFOR i = 3 TO 1 STEP -1\n  PRINT i\nNEXT\nFOR i = 5 TO 1\n  PRINT \"never\"\nNEXT "
     "i\nPRINT \"after\", i\n",
     "1\n2\n3\n3\n2\n1\nafter 5\n", "", 0},
    {"ForStepWithoutDrift", "FOR t = 0 TO 0.3 STEP 0.1\n  PRINT t\nNEXT t\n", "0\n0.1\n0.2\n0.30000000000000004\n",
     "", 0},
    {"ArraysIndexFromOne", "a = [1, 0, 30, 2.5]\nPRINT a[1], a[3], LEN(a), a\nb = []\nPRINT LEN(b), b\n",
     "1 30 4 [1, 0, 30, 2.5]\n0 []\n", "", 0},
    {"ArrayIndexPastTheEnd", "a = [1, 2]\nPRINT \"before\"\nPRINT a[3]\nPRINT \"not reached\"\n", "before\n",
     "m.mac:3: error: the array index 3 is outside 1 to 2\n", 1},
    {"UnsetVariable", "PRINT 1\nPRINT nothing + 1\n", "1\n", "m.mac:2: error: the variable nothing has no value\n",
     1},
    {"DivisionByZero", "x = 0\nPRINT 1 / x\n", "", "m.mac:2: error: division by zero\n", 1},
    {"TextIntoNumberVariable", "x = \"text\"\n", "",
     "m.mac:1: error: the variable x cannot hold a text (names of text variables end in $)\n", 1},
    {"NumberIntoTextVariable", "x$ = 1\n", "", "m.mac:1: error: the text variable x$ cannot hold a number\n", 1},
    {"MixedOperands", "PRINT \"a\" - 1\n", "", "m.mac:1: error: '-' cannot combine a text with a number\n", 1},
    {"StepZero", "FOR i = 1 TO 2 STEP 0\nNEXT\n", "", "m.mac:1: error: a FOR loop with STEP 0 never ends\n", 1},
    {"IfNeedsNumber", "IF \"a\" THEN\nENDIF\n", "", "m.mac:1: error: an IF condition needs a number, found a text\n",
     1},
    // Syntax errors are found before anything runs: nothing is printed.
    {"SyntaxErrorHasItsLine", "PRINT 1\nPRINT 2\nx = (1 + 2\n", "",
     "m.mac:3: syntax error: expected ')', found the end of the line\n", 2},
    {"MissingEndif", "PRINT 1\nIF 1 THEN\n  FOR i = 1 TO 2\n  NEXT\n", "", "m.mac:2: syntax error: IF has no matching ENDIF\n",
     2},
    {"NextClosesWrongLoop", "FOR i = 1 TO 2\nNEXT j\n", "", "m.mac:2: syntax error: NEXT j closes FOR i\n", 2},
    {"ElseWithoutIf", "ELSE\n", "", "m.mac:1: syntax error: ELSE without IF\n", 2},
    {"ThenMissing", "IF 1\nENDIF\n", "", "m.mac:1: syntax error: expected THEN, found the end of the line\n", 2},
    {"UnterminatedText", "PRINT \"abc\n", "", "m.mac:1: syntax error: text has no closing '\"'\n", 2},
    {"StrayCharacter", "PRINT 1 # 2\n", "", "m.mac:1: syntax error: unexpected '#'\n", 2},
    {"StrayByte", "caf\xC3\xA9 = 1\n", "", "m.mac:1: syntax error: unexpected byte 0xC3\n", 2},
    {"LetterAfterNumber", "x = 2x\n", "", "m.mac:1: syntax error: unexpected 'x' after the number 2\n", 2},
    {"KeywordIsNoVariable", "PRINT = 1\n", "", "m.mac:1: syntax error: expected an expression, found '='\n", 2},
    {"UnknownCommand", "PRINT 1\nFROBNICATE x, 2\n", "", "m.mac:2: error: unknown command FROBNICATE\n", 2},
    {"UnknownMethod", "x = 1\nn = x.NOSUCH()\n", "", "m.mac:2: error: unknown method NOSUCH\n", 2},
    // A bare word with a dot that ends an argument lost its quotes: in a
    // command's arguments that is said first, elsewhere beside what a
    // method call lacks; a name with a dot inside an expression is a method.
    {"UnquotedFileName", "LOADCGRAM c, lcms-run.mzML\n", "",
     "m.mac:1: syntax error: a file name needs quotes: write \"lcms-run.mzML\" (unquoted, .mzML reads as a method "
     "call, which needs '(')\n",
     2},
    {"UnquotedPathBeforeAnotherArgument", "LOADCGRAM c, data/2024/qc-run.v2.mzML.gz, \"BPC\"\n", "",
     "m.mac:1: syntax error: a file name needs quotes: write \"data/2024/qc-run.v2.mzML.gz\" (unquoted, .v2 reads as a "
     "method call, which needs '(')\n",
     2},
    {"UnquotedFileNameFirst", "LCMS_WRITERESULTS out.ini, ms, lc, lc\n", "",
     "m.mac:1: syntax error: a file name needs quotes: write \"out.ini\" (unquoted, .ini reads as a method call, "
     "which needs '(')\n",
     2},
    {"UnquotedFileNameInAnAssignment", "f$ = run.mzML\n", "",
     "m.mac:1: syntax error: expected '(' after the method name mzML, found the end of the line (a file name needs "
     "quotes: \"run.mzML\")\n",
     2},
    {"MethodWithoutParentheses", "n = tic.GETNUMPEAKS + 1\n", "",
     "m.mac:1: syntax error: expected '(' after the method name GETNUMPEAKS, found '+'\n", 2},
    {"MethodOfAnElementWithoutParentheses", "LOADCGRAM c, a[1].x\n", "",
     "m.mac:1: syntax error: expected '(' after the method name x, found the end of the line\n", 2},
    {"HostCommandArgumentMissing", "LOADCGRAM cg\n", "",
     "m.mac:1: error: LOADCGRAM: argument 2: expected a text (file), found nothing\n", 1},
    {"HostCommandTooManyArguments", "LOADMS s, \"a.csv\", 3, 4\n", "",
     "m.mac:1: error: LOADMS: argument 4: expected no more than 3 arguments, found another\n", 1},
    {"HostCommandWantsBareName", "LOADMS \"s\", \"a.csv\"\n", "",
     "m.mac:1: error: LOADMS: argument 1: expected a variable name, found an expression\n", 1},
    {"ReleaseForgetsTheVariable", "a = [1]\nRELEASE a\nRELEASE a\n", "",
     "m.mac:3: error: RELEASE: the variable a has no value\n", 1},
    {"ReleasedVariableIsSetAgain", "a = [1]\nRELEASE a\nA = 2\nPRINT a + 1\nRELEASE a\nPRINT a\n", "3\n",
     "m.mac:6: error: the variable a has no value\n", 1},
    // Arithmetic on numbers fails the same way wherever its value goes.
    {"DivisionByZeroInAssignment", "x = 0\ny = 1 / x\n", "", "m.mac:2: error: division by zero\n", 1},
    {"DivisionByZeroInCondition", "x = 0\nIF 2 * (1 / x) THEN\nENDIF\n", "", "m.mac:2: error: division by zero\n", 1},
    {"OverflowInLoopEnd", "x = 1e308\nFOR i = 1 TO x * 10\nNEXT\n", "",
     "m.mac:2: error: the result inf is not a finite number\n", 1},
    {"UnsetVariableInAssignment", "x = 1\ny = x + nothing\n", "",
     "m.mac:2: error: the variable nothing has no value\n", 1},
    {"TextInArithmeticAssignment", "a$ = \"t\"\nx = 2 * (a$ - 1)\n", "",
     "m.mac:2: error: '-' cannot combine a text with a number\n", 1},
    {"NumberExpressionIntoTextVariable", "x = 1\nx$ = x + 1\n", "",
     "m.mac:2: error: the text variable x$ cannot hold a number\n", 1},
    // Arguments taken straight from variables are checked as any other.
    {"TextArgumentFromNumberVariable", "n = 1\nLOADCGRAM cg, n\n", "",
     "m.mac:2: error: LOADCGRAM: argument 2: expected a text, found a number\n", 1},
    {"TextArgumentFromTextVariable", "f$ = \"/none/none.csv\"\nLOADCGRAM cg, f$\n", "",
     "m.mac:2: error: LOADCGRAM: /none/none.csv: no such file\n", 1},
    {"ObjectArgumentOfAnotherType", "a = [1]\nSAVEPLOT a, \"x.png\"\n", "",
     "m.mac:2: error: SAVEPLOT: argument 1: expected a spectrum or a chromatogram (what is plotted), found an array (ARRAY)\n", 1},
    // MOD binds as * and /, and its sign is that of its left side.
    {"Mod", "PRINT 7 MOD 3, -7 MOD 3, 7 MOD -3, -7 MOD -3, 5.5 MOD 2, 2 + 7 MOD 3 * 2, 10 MOD 2.5, 12 / 4 MOD 2\n",
     "1 -1 1 -1 1.5 4 0 1\n", "", 0},
    {"ModByZero", "x = 0\nPRINT 5 MOD x\n", "", "m.mac:2: error: division by zero\n", 1},
    {"ModOfAText", "PRINT \"a\" MOD 2\n", "", "m.mac:1: error: MOD cannot combine a text with a number\n", 1},
    {"ModIsAKeyword", "mod = 1\n", "", "m.mac:1: syntax error: expected a statement, found 'mod'\n", 2},
    {"AndOrLookRightOnlyWhenItDecides", "x = 0 AND nothing\ny = 1 OR nothing\nPRINT x, y\nz = 1 AND nothing\n",
     "0 1\n", "m.mac:4: error: the variable nothing has no value\n", 1},
};

// No set-up is needed here: each row gets its own processor inside ExpectCase, so rows may reuse
// names such as a and x and run in any order.
class LanguageTest : public ::testing::TestWithParam<LanguageCase> {};

// The folder is left at its default, the current one, because no row needs a file to exist. Rows
// that name files expect to fail earlier, on a syntax error or a wrong argument, except the one
// that loads /none/none.csv and expects it to be missing.
TEST_P(LanguageTest, GivesItsOutputAndStatus) { macro_test::ExpectCase(GetParam()); }

// The row's name becomes the last part of the test's name, so it must be unique in kCases and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Macros, LanguageTest, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

// Nesting that would exhaust the stack of a naive parser is a syntax error.
TEST(LanguageLimits, DeepNestingIsASyntaxError) {
  // Four ways to nest: brackets, signs, a long sum and blocks. The sum has no brackets, but
  // operators group from the left, so a tree built for it would grow one level with each +1. The
  // lambdas are called on the spot, as a repeated piece of more than one character cannot be made
  // with the string constructor used for the first two.
  const std::string cases[] = {
      "x = " + std::string(100000, '(') + "1" + std::string(100000, ')') + "\n",
      "x = " + std::string(100000, '-') + "1\n",
      "x = 1" + [] {
        std::string s;
        // 100000 rounds after the leading 1 make a sum of 100001 terms, all on one line of the
        // macro.
        for (int i = 0; i < 100000; ++i) s += "+1";
        return s;
      }() + "\n",
      [] {
        std::string s;
        // No ENDIF follows, so a parser without a limit on depth would reach the end and complain
        // of a missing ENDIF. Expecting the nesting message shows that the limit is met first,
        // while the blocks are still being opened.
        for (int i = 0; i < 10000; ++i) s += "IF 1 THEN\n";
        return s;
      }(),
  };
  for (const std::string& source : cases) {
    // Processor and streams are made anew in each pass, so the error text examined below comes
    // from this source alone.
    host::CommandProcessor processor;
    std::ostringstream out, err;
    // The status alone would not do, because other syntax errors are refused as well; the message
    // is checked next. A parser that did exhaust the stack would end the whole test program here
    // instead of failing one expectation.
    EXPECT_EQ(host::macro::RunMacroText(processor, source, "m.mac", ".", out, err), host::macro::kExitUnusable);
    // Only the common part of the message is looked for, so the four sources may differ in line
    // number and in the rest of the wording. The full text is shown on failure.
    EXPECT_NE(err.str().find("nested too deeply"), std::string::npos) << err.str();
  }
}

// A method's result and an object assignment keep no object alive after
// the variables are gone.
TEST(LanguageObjects, NoObjectOutlivesItsVariables) {
  // One processor serves the whole test, since the count of live objects is asked of it both
  // before and after the run.
  host::CommandProcessor processor;
  std::ostringstream out, err;
  // Taken before the macro runs and compared with later, so the test does not assume that a new
  // processor starts with no objects.
  const std::size_t before = processor.LiveObjects();
  // ASSERT leaves the test if the macro fails, because the count would then say nothing about
  // RELEASE. The macro gives one array two names, reads an element through the second, then
  // releases both.
  ASSERT_EQ(host::macro::RunMacroText(processor, "a = [1, 2]\nb = a\nPRINT b[2]\nRELEASE a\nRELEASE b\n", "m.mac",
                                      ".", out, err),
            0)
      << err.str();
  // The second element of [1, 2], read through b, shows that the assignment worked; otherwise an
  // equal count could come from b never having held the array.
  EXPECT_EQ(out.str(), "2\n");
  // The processor still exists at this point, so its destruction cannot hide an object left
  // behind. A reference kept by b = a or by the reading of b[2] after both RELEASEs would leave
  // the count above its first value.
  EXPECT_EQ(processor.LiveObjects(), before);
}

}  // namespace
