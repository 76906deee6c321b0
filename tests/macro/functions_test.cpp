// The functions of numbers and texts: for each, its values and edges in one
// macro, then each wrong use with the error that names the function and the
// argument.
#include <gtest/gtest.h>

#include <string>

#include "language_case.hpp"

namespace {

using macro_test::LanguageCase;

// Each row has to end with status 0 and an empty error output. PRINT puts one space between its
// values, so results that may be empty or end in blanks are wrapped in brackets or bars to show
// where they stop. Counts are in bytes: e$ is 2 + 1 + 2 = 5 bytes long, LEFT$(e$, 1) cuts its
// first letter in half, and RIGHT$(e$, 3) gives the t and the whole last letter. FORMAT$ pads with
// zeros where ROUND does not, and -0.001 at two decimals loses its sign. In a new row, no hex
// digit may directly follow an escape such as \xA9, as C++ would read it into the escape.
const LanguageCase kValues[] = {
    {"Abs", "PRINT ABS(-2.5), ABS(0), ABS(3), ABS(-0)\n", "2.5 0 3 0\n", "", 0},
    // Halves away from zero, on the digits as written: 2.675 and 1.005 lie
    // a little below their doubles' halves, and still round up.
    {"Round",
     "PRINT ROUND(2.5), ROUND(-2.5), ROUND(2.4), ROUND(2.675, 2), ROUND(1.005, 2), ROUND(-0.125, 2)\n"
     "PRINT ROUND(1234.5678, 1), ROUND(0.004, 2), ROUND(-0.004, 2), ROUND(0.005, 2), ROUND(9.995, 2)\n"
     "PRINT ROUND(1e300, 2), ROUND(0.1 + 0.2, 15), ROUND(123.456, 0), ROUND(7, 15)\n",
     "3 -3 2 2.68 1.01 -0.13\n1234.6 0 0 0.01 10\n1e+300 0.3 123 7\n", "", 0},
    {"Int", "PRINT INT(2.7), INT(-2.7), INT(5), INT(-0.5), INT(1e300)\n", "2 -2 5 0 1e+300\n", "", 0},
    {"SqrtExpLog", "PRINT SQRT(16), SQRT(2), SQRT(0), EXP(0), EXP(1), LOG(1), LOG(EXP(2)), LOG10(1000), LOG10(0.01)\n",
     "4 1.4142135623730951 0 1 2.718281828459045 0 2 3 -2\n", "", 0},
    {"MinMax", "PRINT MIN(3, 1, 2), MAX(3, 1, 2), MIN(-1, -5), MAX(-1, -5), MIN(2, 2), MAX(1, 2, 3, 4, 5, 6, 7)\n",
     "1 3 -5 -1 2 7\n", "", 0},
    {"ZeroArray", "a = ARRAY(3)\nPRINT a, LEN(a), ARRAY(0), LEN(ARRAY(1000000))\n", "[0, 0, 0] 3 [] 1000000\n", "", 0},
    {"Str", "PRINT STR$(2.5) + \"|\" + STR$(1e6) + \"|\" + STR$(1 / 3) + \"|\" + STR$(-0) + \"|\" + STR$(1e16)\n",
     "2.5|1000000|0.3333333333333333|0|1e+16\n", "", 0},
    {"Format",
     "PRINT FORMAT$(1234.5, 2), FORMAT$(2.5, 0), FORMAT$(-2.5, 0), FORMAT$(2.675, 2), FORMAT$(-0.001, 2)\n"
     "PRINT FORMAT$(1e20, 1), FORMAT$(-3, 3), FORMAT$(0.1, 15), FORMAT$(1e6, 0)\n",
     "1234.50 3 -3 2.68 0.00\n100000000000000000000.0 -3.000 0.100000000000000 1000000\n", "", 0},
    {"Val", "PRINT VAL(\" 12.5 \"), VAL(\"-3\"), VAL(\"+4e2\"), VAL(\"1e-400\"), VAL(\".5\"), VAL(\"\t7\t\")\n",
     "12.5 -3 400 0 0.5 7\n", "", 0},
    // Positions and counts are bytes; past the end gives a shorter text.
    {"LeftRightMid",
     "t$ = \"abcdef\"\n"
     "PRINT LEFT$(t$, 2), LEFT$(t$, 10), \"[\" + LEFT$(t$, 0) + \"]\", RIGHT$(t$, 2), RIGHT$(t$, 10)\n"
     "PRINT MID$(t$, 2, 3), MID$(t$, 4), \"[\" + MID$(t$, 7) + \"]\", MID$(t$, 5, 10), \"[\" + MID$(t$, 2, 0) + \"]\"\n",
     "ab abcdef [] ef abcdef\nbcd def [] ef []\n", "", 0},
    {"CutsInsideAUtf8Character", "e$ = \"\xC3\xA9t\xC3\xA9\"\nPRINT LEN(e$), LEN(LEFT$(e$, 1)), RIGHT$(e$, 3)\n",
     "5 1 t\xC3\xA9\n", "", 0},
    {"InStr", "PRINT INSTR(\"hello\", \"l\"), INSTR(\"hello\", \"lo\"), INSTR(\"hello\", \"z\"), INSTR(\"hello\", \"\"), "
              "INSTR(\"\", \"a\"), INSTR(\"aA\", \"A\")\n",
     "3 4 0 1 0 2\n", "", 0},
    {"UpperLowerTrim",
     "PRINT UPPER$(\"aBc-\xC3\xA9\"), LOWER$(\"AbC-\xC3\x89\"), \"[\" + TRIM$(\"  a b \t\") + \"]\", \"[\" + TRIM$(\"  \") + \"]\"\n",
     "ABC-\xC3\xA9 abc-\xC3\x89 [a b] []\n", "", 0},
    {"Chr", "PRINT CHR$(65) + CHR$(97) + CHR$(127) + \"|\", LEN(CHR$(1))\n", "Aa\x7F| 1\n", "", 0},
    // LEN is a function like the others: its name is no keyword.
    {"Len", "len = 2\nPRINT LEN([1, 0, 30]), LEN(\"QC-03\"), LEN(\"\"), LEN([]), len, LEN(\"ab\") + len, Len(ARRAY(len))\n",
     "3 5 0 0 2 4 2\n", "", 0},
    // A function's name is no keyword: followed by '(' it calls the function,
    // otherwise it names a variable.
    {"NamesStayVariables", "abs = 3\nmin = 1\nPRINT abs, ABS(-abs), MIN(min, 0)\n", "3 3 0\n", "", 0},
};

const LanguageCase kErrors[] = {
    {"RoundDecimalsTooMany", "PRINT 1\nx = ROUND(1, 16)\n", "1\n",
     "m.mac:2: error: ROUND: argument 2: expected a whole number from 0 to 15, found 16\n", 1},
    {"RoundDecimalsNotWhole", "x = ROUND(1, 1.5)\n", "",
     "m.mac:1: error: ROUND: argument 2: expected a whole number from 0 to 15, found 1.5\n", 1},
    {"RoundOfAText", "x = ROUND(\"2\")\n", "", "m.mac:1: error: ROUND: argument 1: expected a number, found a text\n",
     1},
    {"RoundTooManyArguments", "PRINT 1\nx = ROUND(1, 2, 3)\n", "",
     "m.mac:2: syntax error: ROUND takes 1 or 2 arguments, found 3\n", 2},
    {"AbsOfNothing", "x = ABS()\n", "", "m.mac:1: syntax error: ABS takes 1 argument, found 0\n", 2},
    {"MinOfOne", "x = MIN(1)\n", "", "m.mac:1: syntax error: MIN takes 2 or more arguments, found 1\n", 2},
    {"MaxOfAnArray", "x = MAX(1, [2])\n", "",
     "m.mac:1: error: MAX: argument 2: expected a number, found an array (ARRAY)\n", 1},
    {"SqrtOfANegative", "x = SQRT(-1)\n", "", "m.mac:1: error: SQRT: argument 1: expected a number from 0 up, found -1\n",
     1},
    {"LogOfZero", "x = LOG(0)\n", "", "m.mac:1: error: LOG: argument 1: expected a number above 0, found 0\n", 1},
    {"Log10OfANegative", "x = LOG10(-2)\n", "",
     "m.mac:1: error: LOG10: argument 1: expected a number above 0, found -2\n", 1},
    {"ExpOverflows", "x = EXP(1000)\n", "", "m.mac:1: error: EXP: the result inf is not a finite number\n", 1},
    {"IntOfAText", "x = INT(\"1\")\n", "", "m.mac:1: error: INT: argument 1: expected a number, found a text\n", 1},
    {"ArrayTooLong", "a = ARRAY(1000001)\n", "",
     "m.mac:1: error: ARRAY: argument 1: expected a whole number from 0 to 1000000, found 1000001\n", 1},
    {"ArrayNegative", "a = ARRAY(-1)\n", "",
     "m.mac:1: error: ARRAY: argument 1: expected a whole number from 0 to 1000000, found -1\n", 1},
    {"ArrayNotWhole", "a = ARRAY(2.5)\n", "",
     "m.mac:1: error: ARRAY: argument 1: expected a whole number from 0 to 1000000, found 2.5\n", 1},
    {"StrOfAText", "x$ = STR$(\"1\")\n", "", "m.mac:1: error: STR$: argument 1: expected a number, found a text\n", 1},
    {"FormatDecimalsTooMany", "x$ = FORMAT$(1, 16)\n", "",
     "m.mac:1: error: FORMAT$: argument 2: expected a whole number from 0 to 15, found 16\n", 1},
    {"FormatNegativeDecimals", "x$ = FORMAT$(1, -1)\n", "",
     "m.mac:1: error: FORMAT$: argument 2: expected a whole number from 0 to 15, found -1\n", 1},
    {"ValOfWords", "x = VAL(\"12abc\")\n", "", "m.mac:1: error: VAL: argument 1: the text \"12abc\" is not a number\n", 1},
    {"ValOfNothing", "x = VAL(\"  \")\n", "", "m.mac:1: error: VAL: argument 1: the text \"  \" is not a number\n", 1},
    {"ValOfInfinity", "x = VAL(\"inf\")\n", "", "m.mac:1: error: VAL: argument 1: the text \"inf\" is not a number\n", 1},
    {"ValOfHexadecimal", "x = VAL(\"0x10\")\n", "",
     "m.mac:1: error: VAL: argument 1: the text \"0x10\" is not a number\n", 1},
    {"ValTwoSigns", "x = VAL(\"--1\")\n", "", "m.mac:1: error: VAL: argument 1: the text \"--1\" is not a number\n", 1},
    {"ValTooLarge", "x = VAL(\"1e400\")\n", "",
     "m.mac:1: error: VAL: argument 1: the text \"1e400\" is too large for a number\n", 1},
    {"ValOfANumber", "x = VAL(5)\n", "", "m.mac:1: error: VAL: argument 1: expected a text, found a number\n", 1},
    {"LeftNegativeCount", "x$ = LEFT$(\"ab\", -1)\n", "",
     "m.mac:1: error: LEFT$: argument 2: expected a whole number from 0 up, found -1\n", 1},
    {"RightCountNotWhole", "x$ = RIGHT$(\"ab\", 0.5)\n", "",
     "m.mac:1: error: RIGHT$: argument 2: expected a whole number from 0 up, found 0.5\n", 1},
    {"MidStartsAtZero", "x$ = MID$(\"abc\", 0)\n", "",
     "m.mac:1: error: MID$: argument 2: expected a whole number from 1 up, found 0\n", 1},
    {"MidNegativeCount", "x$ = MID$(\"abc\", 1, -2)\n", "",
     "m.mac:1: error: MID$: argument 3: expected a whole number from 0 up, found -2\n", 1},
    {"MidOfANumber", "x$ = MID$(5, 1)\n", "", "m.mac:1: error: MID$: argument 1: expected a text, found a number\n", 1},
    {"InStrOfANumber", "x = INSTR(\"a\", 1)\n", "",
     "m.mac:1: error: INSTR: argument 2: expected a text, found a number\n", 1},
    {"UpperOfANumber", "x$ = UPPER$(1)\n", "", "m.mac:1: error: UPPER$: argument 1: expected a text, found a number\n",
     1},
    {"ChrOfZero", "x$ = CHR$(0)\n", "", "m.mac:1: error: CHR$: argument 1: expected a whole number from 1 to 127, found 0\n",
     1},
    {"ChrPastAscii", "x$ = CHR$(128)\n", "",
     "m.mac:1: error: CHR$: argument 1: expected a whole number from 1 to 127, found 128\n", 1},
    {"LenOfANumber", "x = LEN(5)\n", "", "m.mac:1: error: LEN: argument 1: expected an array or a text, found a number\n",
     1},
    {"LenOfTwo", "x = LEN(\"a\", \"b\")\n", "", "m.mac:1: syntax error: LEN takes 1 argument, found 2\n", 2},
    {"UnknownFunction", "PRINT 1\nx = SQR(4)\n", "", "m.mac:2: syntax error: unknown function SQR\n", 2},
    {"TextFunctionIntoANumber", "x = STR$(1)\n", "",
     "m.mac:1: error: the variable x cannot hold a text (names of text variables end in $)\n", 1},
};

// The fixture is empty because rows share nothing: ExpectCase makes a new command processor for
// each, so the variable len = 2 set in one row cannot change what another prints. When gtest shows
// the parameter it finds PrintTo beside LanguageCase in macro_test and writes the row's name, not
// its raw bytes.
class FunctionValues : public ::testing::TestWithParam<LanguageCase> {};
// ExpectCase compares output, error output and status with EXPECT, not ASSERT, so one failing row
// reports all three differences in a single run. A failure is located in language_case.hpp, the
// same place for every row; the name of the test is what tells which row it was.
TEST_P(FunctionValues, GiveTheirResults) { macro_test::ExpectCase(GetParam()); }
// The row's name ends the test's name, as in Functions/FunctionValues.GiveTheirResults/Round.
// Gtest takes only letters, digits and underscores there and stops the program when a name is
// empty or used twice, so a new row needs a name of its own within kValues.
INSTANTIATE_TEST_SUITE_P(Functions, FunctionValues, ::testing::ValuesIn(kValues),
                         [](const auto& c) { return std::string(c.param.name); });

// A second class is needed although it adds nothing to the first: both tables are instantiated
// under the prefix Functions, and the class name is what keeps their tests apart.
class FunctionErrors : public ::testing::TestWithParam<LanguageCase> {};
// The error text is compared whole, with the file, the line number and the final newline, so
// rewording a message or adding a line at the top of a row's macro means changing the expected
// text too. The output is checked as well, which proves that a syntax error let nothing run.
TEST_P(FunctionErrors, NameTheFunctionAndTheArgument) { macro_test::ExpectCase(GetParam()); }
// Names need to be unique only within kErrors, as the suite differs from the one above. Rows that
// share a beginning can be run together: a filter ending in /ValOf* picks the five rows from
// ValOfWords to ValOfANumber that begin so.
INSTANTIATE_TEST_SUITE_P(Functions, FunctionErrors, ::testing::ValuesIn(kErrors),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
