// FUNCTION ... RETURN value ... ENDFUNCTION: the macro's own functions,
// called inside expressions; what each gives, and each wrong use with its
// line.
#include <gtest/gtest.h>

#include <string>

#include "language_case.hpp"

namespace {

using macro_test::LanguageCase;

// Each row gives a test name, the macro's text, the output and error text it must produce, and the
// exit status: 0 for a run that ends well, 1 for an error while running, 2 for a syntax error.
// Syntax rows expect no output even where PRINT 1 stands above the bad line, so the whole macro is
// checked before its first line runs. In ParametersAreLocalAndTheRestGlobal, twice(3) + twice(n)
// is 6 + 20 = 26; n stays 10 because the call doubles its own n, while calls, a macro variable,
// reaches 2 before PRINT reads it as the last item.
const LanguageCase kCases[] = {
    // Called before and after they stand; a text function ends in '$'.
    {"NumbersTextsAndArrays",
     "PRINT ratio(3, 4), ratio(1, 0), label$(2, \"caffeine\")\nFUNCTION ratio(a, b)\n  IF b = 0 THEN\n    RETURN 0\n"
     "  ENDIF\n  RETURN a / b\nENDFUNCTION\nFUNCTION label$(k, name$)\n  RETURN \"peak \" + k + \" (\" + name$ + "
     "\")\"\n"
     "ENDFUNCTION\nFUNCTION pair(x)\n  RETURN [x, 2 * x]\nENDFUNCTION\np = pair(4)\nPRINT p, LEN(pair(1)), three()\n"
     "FUNCTION three()\n  RETURN 3\nENDFUNCTION\n",
     "0.75 0 peak 2 (caffeine)\n[4, 8] 2 3\n", "", 0},
    // Parameters are the call's own, every other variable is the macro's.
    {"ParametersAreLocalAndTheRestGlobal",
     "n = 10\ncalls = 0\nPRINT twice(3) + twice(n), n, calls\nFUNCTION twice(n)\n  calls = calls + 1\n  n = n * 2\n"
     "  RETURN n\nENDFUNCTION\n",
     "26 10 2\n", "", 0},
    {"Recursion",
     "PRINT fib(20), fact(10)\nFUNCTION fib(n)\n  IF n < 2 THEN\n    RETURN n\n  ENDIF\n  RETURN fib(n - 1) + fib(n - "
     "2)\n"
     "ENDFUNCTION\nFUNCTION fact(n)\n  IF n <= 1 THEN\n    RETURN 1\n  ENDIF\n  RETURN n * fact(n - 1)\nENDFUNCTION\n",
     "6765 3628800\n", "", 0},
    // Anywhere an expression stands: conditions, loops, nested calls, SUBs.
    {"InEveryExpression",
     "FOR i = 1 TO sq(2)\n  IF odd(i) THEN\n    PRINT i, sq(sq(i))\n  ENDIF\nNEXT\nk = 2\nWHILE odd(k)\nENDWHILE\n"
     "CALL show(sq(3))\nFUNCTION sq(x)\n  RETURN x * x\nENDFUNCTION\nFUNCTION odd(x)\n  RETURN x MOD 2 = 1\n"
     "ENDFUNCTION\nSUB show(v)\n  PRINT \"shown\", v, sq(v)\nENDSUB\n",
     "1 1\n3 81\nshown 9 81\n", "", 0},
    {"ErrorsInsideACaughtFunction",
     "x = 7\nTRY\n  y = inverse(0)\nCATCH\n  PRINT ERRTEXT$(), x\nENDTRY\nPRINT inverse(4)\n"
     "FUNCTION inverse(x)\n  RETURN 1 / x\nENDFUNCTION\n",
     "division by zero 7\n0.25\n", "", 0},
    // ---- Errors while running ----
    {"EndedWithoutReturn", "PRINT f(1)\nFUNCTION f(x)\n  IF x > 1 THEN\n    RETURN x\n  ENDIF\nENDFUNCTION\n", "",
     "m.mac:6: error: FUNCTION f ended without RETURN\n", 1},
    {"ATextFunctionGivesANumber", "x$ = name$()\nFUNCTION name$()\n  RETURN 1\nENDFUNCTION\n", "",
     "m.mac:3: error: FUNCTION name$ gives a text, not a number\n", 1},
    {"ANumberFunctionGivesAText", "x = f()\nFUNCTION f()\n  RETURN \"a\"\nENDFUNCTION\n", "",
     "m.mac:3: error: FUNCTION f gives a number or an object (names of text functions end in $), not a text\n", 1},
    {"AnArgumentOfTheWrongKind", "x = f(1)\nFUNCTION f(t$)\n  RETURN 1\nENDFUNCTION\n", "",
     "m.mac:1: error: f: argument 1: expected a text, found a number\n", 1},
    {"RecursionDeeperThan200Calls", "x = down(1)\nFUNCTION down(n)\n  RETURN down(n + 1)\nENDFUNCTION\n", "",
     "m.mac:3: error: down: more than 200 calls of SUBs and FUNCTIONs inside each other\n", 1},
    // ---- Syntax ----
    {"AnUnknownFunction", "PRINT 1\nx = ratoi(1, 2)\n", "", "m.mac:2: syntax error: unknown function ratoi\n", 2},
    {"TheWrongNumberOfArguments", "FUNCTION ratio(a, b)\n  RETURN a / b\nENDFUNCTION\nPRINT 1\nx = ratio(1, 2, 3)\n",
     "", "m.mac:5: syntax error: ratio: the FUNCTION on line 1 takes 2 arguments, found 3\n", 2},
    {"ANameOfTheLanguage", "FUNCTION Round(x)\n  RETURN x\nENDFUNCTION\n", "",
     "m.mac:1: syntax error: FUNCTION Round: ROUND is a function of the language\n", 2},
    {"TheNameOfASub", "SUB f()\nENDSUB\nFUNCTION F()\n  RETURN 1\nENDFUNCTION\n", "",
     "m.mac:3: syntax error: FUNCTION F: a SUB of that name is on line 1\n", 2},
    {"ASecondFunction", "FUNCTION f()\n  RETURN 1\nENDFUNCTION\nFUNCTION f(x)\n  RETURN x\nENDFUNCTION\n", "",
     "m.mac:4: syntax error: a second FUNCTION f (the first is on line 1)\n", 2},
    {"ReturnWithoutAValue", "FUNCTION f()\n  RETURN\nENDFUNCTION\n", "",
     "m.mac:2: syntax error: RETURN in FUNCTION f needs the value it gives\n", 2},
    {"ReturnWithAValueInASub", "SUB s()\n  RETURN 1\nENDSUB\n", "",
     "m.mac:2: syntax error: RETURN with a value in SUB s; a SUB gives none, a FUNCTION does\n", 2},
    {"CallOfAFunction", "CALL f(1)\nFUNCTION f(x)\n  RETURN x\nENDFUNCTION\n", "",
     "m.mac:1: syntax error: CALL f: f is a FUNCTION; its value is used in an expression (x = f(...))\n", 2},
    {"TheValueOfASub", "x = s()\nSUB s()\nENDSUB\n", "",
     "m.mac:1: syntax error: s is a SUB, which gives no value; CALL it\n", 2},
    {"AFunctionInsideAnIf", "IF 1 THEN\n  FUNCTION f()\n    RETURN 1\n  ENDFUNCTION\nENDIF\n", "",
     "m.mac:2: syntax error: a FUNCTION inside IF; a FUNCTION is defined at the top level of the macro\n", 2},
    {"AFunctionInsideASub", "SUB s()\n  FUNCTION f()\n  ENDFUNCTION\nENDSUB\n", "",
     "m.mac:2: syntax error: a FUNCTION inside a SUB\n", 2},
    {"EndfunctionWithoutFunction", "ENDFUNCTION\n", "", "m.mac:1: syntax error: ENDFUNCTION without FUNCTION\n", 2},
    {"FunctionWithoutEndfunction", "FUNCTION f()\n  RETURN 1\n", "",
     "m.mac:1: syntax error: FUNCTION has no matching ENDFUNCTION\n", 2},
    {"ExitForInAFunctionCalledFromAFor", "FOR i = 1 TO 2\n  x = f()\nNEXT\nFUNCTION f()\n  EXIT FOR\nENDFUNCTION\n", "",
     "m.mac:5: syntax error: EXIT FOR outside a FOR loop\n", 2},
};

// The fixture holds no state of its own; it fixes the parameter type to LanguageCase and gives the
// name that ties the test body to its instantiation below. The three uses of MacroFunctions must
// stay the same, or the rows no longer reach the body.
class MacroFunctions : public ::testing::TestWithParam<LanguageCase> {};
// One body serves the whole table: GoogleTest runs it once per row as a separate test, so a row
// that fails does not keep later ones from running. GetParam() is the current row, and the
// comparing is left to ExpectCase, so a new case needs a row and no code here.
TEST_P(MacroFunctions, GiveTheirOutputAndStatus) { macro_test::ExpectCase(GetParam()); }
// ValuesIn takes the array with its size, so a row added to kCases becomes a test with no count to
// update. The lambda puts the row's name into the test's name in place of an index, as in
// Function/MacroFunctions.GiveTheirOutputAndStatus/Recursion, which a filter can pick out.
// GoogleTest accepts only letters, digits and underscores there and refuses duplicates. The name
// is passed on unchanged, so each row needs a unique one without spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(Function, MacroFunctions, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
