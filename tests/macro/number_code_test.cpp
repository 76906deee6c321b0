// The numeric fast path (host/src/macro/number_code.hpp) gives what the
// evaluator gives: the same values, and where its code gives up, the same
// error on the same line, also when the same statement ran by its code on
// the passes before. Each row runs its expression in a loop or beside
// another that goes well.
#include <gtest/gtest.h>

#include <string>

#include "language_case.hpp"

namespace {

using macro_test::LanguageCase;

const LanguageCase kCases[] = {
    {"DivisionByZeroOnALaterPass", "FOR i = 2 TO 0 STEP -1\n  PRINT 6 / i + 1\nNEXT\n", "4\n7\n",
     "m.mac:2: error: division by zero\n", 1},
    {"OverflowOnALaterPass", "x = 1e300\nFOR i = 1 TO 3\n  x = x * 1e5\n  PRINT x > 0\nNEXT\n", "1\n",
     "m.mac:3: error: the result inf is not a finite number\n", 1},
    {"AVariableThatComesToHoldAnArray", "x = 1\nFOR i = 1 TO 2\n  PRINT x * 2 + i\n  x = [1]\nNEXT\n", "3\n",
     "m.mac:3: error: '*' cannot combine an array (ARRAY) with a number\n", 1},
    {"AVariableWithoutAValue", "PRINT 1\nPRINT y * 2 + 1\n", "1\n", "m.mac:2: error: the variable y has no value\n", 1},
    {"AnIndexPastTheEndOnALaterPass", "a = [10, 20]\nFOR i = 1 TO 3\n  PRINT a[i] + 1\nNEXT\n", "11\n21\n",
     "m.mac:3: error: the array index 3 is outside 1 to 2\n", 1},
    {"AnIndexThatIsNotWhole", "a = [10, 20]\nFOR i = 1 TO 2 STEP 0.5\n  PRINT a[i] * 2\nNEXT\n", "20\n",
     "m.mac:3: error: the array index 1.5 is not a whole number\n", 1},
    {"AnElementOfANumber", "a = 5\nPRINT a[1] + 1\n", "",
     "m.mac:2: error: '[...]' reads an element of an array, not of a number\n", 1},
    {"SqrtRefusingOnALaterPass", "FOR x = 1 TO -1 STEP -1\n  PRINT SQRT(x) + 1\nNEXT\n", "2\n1\n",
     "m.mac:2: error: SQRT: argument 1: expected a number from 0 up, found -1\n", 1},
    {"LogRefusingZero", "FOR x = 1 TO 0 STEP -1\n  PRINT LOG(x) * 2\nNEXT\n", "0\n",
     "m.mac:2: error: LOG: argument 1: expected a number above 0, found 0\n", 1},
    {"RoundRefusingSixteenDecimals", "FOR d = 14 TO 16\n  PRINT ROUND(2.5, d) + 1\nNEXT\n", "3.5\n3.5\n",
     "m.mac:2: error: ROUND: argument 2: expected a whole number from 0 to 15, found 16\n", 1},
    {"ExpOverflowing", "FOR x = 700 TO 800 STEP 100\n  PRINT EXP(x) > 1\nNEXT\n", "1\n",
     "m.mac:2: error: EXP: the result inf is not a finite number\n", 1},
    {"LenOfANumber", "n = 3\nPRINT LEN(n) + 1\n", "",
     "m.mac:2: error: LEN: argument 1: expected an array or a text, found a number\n", 1},
    {"LenOfATextAnArrayAndTexts",
     "t$ = \"abc\"\na = [1, 2]\nb$ = SPLIT$(\"x,y,z\", \",\")\nPRINT LEN(t$) * 2, LEN(a) + 1, LEN(b$) - 1\n", "6 3 2\n",
     "", 0},
    {"AndAndOrLookAtTheRightSideOnlyWhenItDecides",
     "x = 0\nPRINT x AND 1 / x, 1 OR 1 / x, 1 AND 2, x OR x, x OR 3, 2 AND x\n", "0 1 1 0 1 0\n", "", 0},
    {"NotAndTheSign", "x = 2\nPRINT NOT x, NOT x - 2, -(x * 3), -x + 1\n", "0 1 -6 -1\n", "", 0},
    {"Comparisons", "x = 2\nPRINT x < 3, x = 2, x <> 2, x >= 3, x <= 2, x > 1, x + 0 = 2\n", "1 1 0 0 1 1 1\n", "", 0},
    {"ATryCatchesWhatTheCodeGaveUp", "z = 0\nTRY\n  y = 1 / z + 1\nCATCH\n  PRINT ERRTEXT$()\nENDTRY\nPRINT \"on\"\n",
     "division by zero\non\n", "", 0},
    {"NotOfAnArray", "a = [1]\nPRINT NOT a\n", "", "m.mac:2: error: NOT needs a number, found an array (ARRAY)\n", 1},
    {"MoreArgumentsThanTheStackHolds",
     "x = 3\nPRINT MIN(x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, "
     "x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x "
     "- 1) + 1, MAX(x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, "
     "x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x, x - "
     "1) - 1\n",
     "3 2\n", "", 0},
    {"APartThatCallsAFunctionOfTheMacro",
     "FUNCTION f(n)\n  RETURN n * 2\nENDFUNCTION\nk = 4\nPRINT f(k - 1) + k * 2, f(k) / (k - 4 + 2)\n", "14 4\n", "",
     0},
    {"IntTowardsZero", "x = -2.7\nPRINT INT(x) + 0, INT(-x) * 1, x - INT(x / 7) * 7, ABS(x) * 10\n", "-2 2 -2.7 27\n",
     "", 0},
};

// Holds no state, so rows share nothing through it. A row that needs a variable, an array or a
// function sets it up in its own macro.
class NumberCode : public ::testing::TestWithParam<LanguageCase> {};

// A new case is a new entry in kCases and needs no new code. Expected values follow from the
// macro, as in NotAndTheSign with x = 2: NOT x - 2 gives 1 because NOT takes in the whole x - 2,
// while -x + 1 gives -1 because the sign takes in x alone.
TEST_P(NumberCode, GivesWhatTheEvaluatorGives) { macro_test::ExpectCase(GetParam()); }
// GoogleTest puts the returned text into the test's name, so a row's name must be unique in the
// table and hold only ASCII letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(NumberCode, NumberCode, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
