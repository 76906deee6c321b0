// TRY ... CATCH ... ENDTRY: which errors its CATCH takes, what ERRNUM() and
// ERRTEXT$() give there, how TRYs nest, and what is put back when an error
// leaves a SUB.
#include <gtest/gtest.h>

#include <string>

#include "language_case.hpp"

namespace {

using macro_test::LanguageCase;

const LanguageCase kCases[] = {
    {"TheHostsOwnErrorsAreCaught",
     "TRY\n  x = 1 / 0\n  PRINT \"not reached\"\nCATCH\n  PRINT ERRNUM(), ERRTEXT$()\nENDTRY\n"
     "TRY\n  PRINT nothing\nCATCH\n  PRINT ERRTEXT$()\nENDTRY\n"
     "TRY\n  LOADCGRAM cg\nCATCH\n  PRINT ERRTEXT$()\nENDTRY\n"
     "TRY\n  LOADCGRAM cg, \"/none/none.csv\"\nCATCH\n  PRINT ERRTEXT$()\nENDTRY\n"
     "TRY\n  a = [1]\n  PRINT a[2]\nCATCH\n  PRINT ERRTEXT$()\nENDTRY\nPRINT \"after\"\n",
     "0 division by zero\nthe variable nothing has no value\nLOADCGRAM: argument 2: expected a text (file), found "
     "nothing\n"
     "LOADCGRAM: /none/none.csv: no such file\nthe array index 2 is outside 1 to 1\nafter\n",
     "", 0},
    {"NoErrorRunsNoCatch", "TRY\n  PRINT 1\nCATCH\n  PRINT \"never\"\nENDTRY\nPRINT 2\n", "1\n2\n", "", 0},
    {"OutsideACatchThereIsNoError", "PRINT ERRNUM(), \"[\" + ERRTEXT$() + \"]\"\n", "0 []\n", "", 0},
    // An error inside a SUB called from the TRY: the SUB's parameters are
    // put back, and the next CALL runs as ever.
    {"AnErrorLeavingASub",
     "x = 5\nTRY\n  CALL f(0)\nCATCH\n  PRINT \"caught\", ERRTEXT$(), x\nENDTRY\nCALL f(2)\n"
     "SUB f(x)\n  PRINT \"in f\", x\n  y = 1 / x\n  PRINT \"y\", y\nENDSUB\n",
     "in f 0\ncaught division by zero 5\nin f 2\ny 0.5\n", "", 0},
    {"RecursionThatRunsAwayIsCaught",
     "TRY\n  CALL r(1)\nCATCH\n  PRINT ERRTEXT$(), depth\nENDTRY\nCALL r2(3)\nPRINT \"went on\"\n"
     "SUB r(n)\n  depth = n\n  CALL r(n + 1)\nENDSUB\nSUB r2(n)\n  IF n > 0 THEN\n    CALL r2(n - 1)\n  "
     "ENDIF\nENDSUB\n",
     "CALL r: more than 200 calls of SUBs and FUNCTIONs inside each other 200\nwent on\n", "", 0},
    // TRYs nest; an error in a CATCH goes to the TRY around it, and ERRNUM()
    // and ERRTEXT$() give each CATCH its own error.
    {"TrysNest",
     "TRY\n  TRY\n    x = 1 / 0\n  CATCH\n    PRINT \"inner\", ERRTEXT$()\n    y = nothing\n  ENDTRY\nCATCH\n"
     "  PRINT \"outer\", ERRTEXT$()\n  TRY\n    z = \"a\" - 1\n  CATCH\n    PRINT \"again\", ERRTEXT$()\n  ENDTRY\n"
     "  PRINT \"outer still\", ERRTEXT$()\nENDTRY\n",
     "inner division by zero\nouter the variable nothing has no value\nagain '-' cannot combine a text with a number\n"
     "outer still the variable nothing has no value\n",
     "", 0},
    // The way out of a loop or a SUB passes through a TRY.
    {"ExitAndReturnLeaveThroughATry",
     "FOR i = 1 TO 5\n  TRY\n    IF i = 3 THEN\n      EXIT FOR\n    ENDIF\n  CATCH\n  ENDTRY\nNEXT\nPRINT i\nCALL f\n"
     "SUB f()\n  TRY\n    RETURN\n  CATCH\n  ENDTRY\n  PRINT \"not reached\"\nENDSUB\n",
     "3\n", "", 0},
    // A loop of TRYs goes on past the failing pass.
    {"ALoopGoesOnPastTheFailingPass",
     "good = 0\nFOR i = -2 TO 2\n  TRY\n    x = 10 / i\n    good = good + 1\n  CATCH\n    PRINT \"pass\", i, "
     "ERRTEXT$()\n  ENDTRY\n"
     "NEXT\nPRINT good\n",
     "pass 0 division by zero\n4\n", "", 0},
    // An error nothing catches ends the run on its own line, as ever.
    {"AnErrorInACatchWithoutATryAroundIt",
     "TRY\n  x = 1 / 0\nCATCH\n  PRINT \"caught\"\n  PRINT nothing\nENDTRY\nPRINT \"not reached\"\n", "caught\n",
     "m.mac:5: error: the variable nothing has no value\n", 1},
    // ---- Syntax ----
    {"CatchWithoutTry", "PRINT 1\nCATCH\n", "", "m.mac:2: syntax error: CATCH without TRY\n", 2},
    {"CatchInsideAnIfOfTheTry", "TRY\n  IF 1 THEN\n  CATCH\n  ENDIF\nENDTRY\n", "",
     "m.mac:3: syntax error: CATCH without TRY\n", 2},
    {"ASecondCatch", "TRY\nCATCH\nCATCH\nENDTRY\n", "", "m.mac:3: syntax error: a second CATCH for the same TRY\n", 2},
    {"EndtryBeforeCatch", "TRY\n  PRINT 1\nENDTRY\n", "", "m.mac:3: syntax error: ENDTRY before the CATCH of its TRY\n",
     2},
    {"EndtryWithoutTry", "ENDTRY\n", "", "m.mac:1: syntax error: ENDTRY without TRY\n", 2},
    {"TryWithoutEndtry", "TRY\nCATCH\n  PRINT 1\n", "", "m.mac:1: syntax error: TRY has no matching ENDTRY\n", 2},
    {"TryTakesNothingMore", "TRY 1\nCATCH\nENDTRY\n", "",
     "m.mac:1: syntax error: expected the end of the line, found the number 1\n", 2},
    {"ASubInsideATry", "TRY\n  SUB f()\n  ENDSUB\nCATCH\nENDTRY\n", "",
     "m.mac:2: syntax error: a SUB inside TRY; a SUB is defined at the top level of the macro\n", 2},
    {"ErrnumTakesNothing", "x = ERRNUM(1)\n", "", "m.mac:1: syntax error: ERRNUM takes 0 arguments, found 1\n", 2},
};

class Errors : public ::testing::TestWithParam<LanguageCase> {};
TEST_P(Errors, GiveTheirOutputAndStatus) { macro_test::ExpectCase(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Try, Errors, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
