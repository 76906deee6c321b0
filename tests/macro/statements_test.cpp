// WHILE, EXIT, ELSEIF, SUB and CALL, and setting an array's element: what
// each does, and each wrong use with its line.
#include <gtest/gtest.h>

#include <string>

#include "language_case.hpp"

namespace {

using macro_test::LanguageCase;

// A row holds a name, a macro, the output it must print, the message it must give and its exit
// status. Status 1 is an error met while running, so earlier output stays:
// WhileConditionNeedsANumber still expects the 1 printed before its WHILE. Status 2 is a syntax
// error, and those rows expect no output even where PRINT 1 stands above the fault, because the
// whole macro has to be checked before its first statement runs. Messages count lines from 1 by
// the \n in the source, so adding or removing one in a row shifts the number its message must
// carry.
const LanguageCase kCases[] = {
    // ---- WHILE ----
    {"WhileRunsWhileTheConditionIsNotZero", "i = 0\nWHILE i < 3\n  PRINT i\n  i = i + 1\nENDWHILE\nPRINT \"end\", i\n",
     "0\n1\n2\nend 3\n", "", 0},
    {"WhileFalseAtOnceRunsNoPass", "WHILE 0\n  PRINT \"never\"\nENDWHILE\nPRINT \"after\"\n", "after\n", "", 0},
    {"WhileConditionNeedsANumber", "PRINT 1\nWHILE \"a\"\nENDWHILE\n", "1\n",
     "m.mac:2: error: a WHILE condition needs a number, found a text\n", 1},
    {"WhileConditionFailingOnALaterPassNamesTheWhileLine",
     "x = 2\nWHILE 10 / x\n  PRINT x\n  x = x - 1\nENDWHILE\n", "2\n1\n", "m.mac:2: error: division by zero\n", 1},
    {"WhileWithoutEndwhile", "PRINT 1\nWHILE 1\n  PRINT 2\n", "", "m.mac:2: syntax error: WHILE has no matching ENDWHILE\n",
     2},
    {"EndwhileWithoutWhile", "PRINT 1\nENDWHILE\n", "", "m.mac:2: syntax error: ENDWHILE without WHILE\n", 2},
    {"EndwhileClosingAFor", "FOR i = 1 TO 2\nENDWHILE\n", "", "m.mac:2: syntax error: ENDWHILE where NEXT was expected\n",
     2},
    {"NextClosingAWhile", "WHILE 1\nNEXT\n", "", "m.mac:2: syntax error: NEXT where ENDWHILE was expected\n", 2},
    // ---- EXIT ----
    {"ExitForLeavesTheInnermostFor",
     "FOR i = 1 TO 2\n  FOR j = 1 TO 5\n    IF j = 3 THEN\n      EXIT FOR\n    ENDIF\n    PRINT i, j\n  NEXT j\n  "
     "PRINT \"j stopped at\", j\nNEXT i\n",
     "1 1\n1 2\nj stopped at 3\n2 1\n2 2\nj stopped at 3\n", "", 0},
    {"ExitWhileLeavesTheWhileAroundAFor",
     "n = 0\nWHILE 1\n  FOR k = 1 TO 10\n    n = n + 1\n    IF n = 4 THEN\n      EXIT WHILE\n    ENDIF\n  NEXT\n"
     "ENDWHILE\nPRINT n, k\n",
     "4 4\n", "", 0},
    {"ExitForLeavesTheForAroundAWhile",
     "FOR i = 1 TO 3\n  w = 0\n  WHILE 1\n    w = w + 1\n    IF w = 2 THEN\n      EXIT FOR\n    ENDIF\n  ENDWHILE\n"
     "NEXT\nPRINT i, w\n",
     "1 2\n", "", 0},
    {"ExitForOutsideAFor", "PRINT 1\nWHILE 1\n  EXIT FOR\nENDWHILE\n", "",
     "m.mac:3: syntax error: EXIT FOR outside a FOR loop\n", 2},
    {"ExitWhileOutsideAWhile", "FOR i = 1 TO 2\n  EXIT WHILE\nNEXT\n", "",
     "m.mac:2: syntax error: EXIT WHILE outside a WHILE loop\n", 2},
    {"ExitAlone", "FOR i = 1 TO 2\n  EXIT\nNEXT\n", "",
     "m.mac:2: syntax error: expected FOR or WHILE after EXIT, found the end of the line\n", 2},
    // A SUB is a block of its own: the loop of its caller is not its loop.
    {"ExitForInASubCalledFromAFor", "FOR i = 1 TO 2\n  CALL f()\nNEXT\nSUB f()\n  EXIT FOR\nENDSUB\n", "",
     "m.mac:5: syntax error: EXIT FOR outside a FOR loop\n", 2},
    // ---- ELSEIF ----
    {"ElseifTakesTheFirstTrueBranch",
     "FOR x = 1 TO 4\n  IF x = 1 THEN\n    PRINT \"one\"\n  ELSEIF x = 2 THEN\n    PRINT \"two\"\n  ELSEIF x < 4 THEN\n"
     "    PRINT \"small\"\n  ELSE\n    PRINT \"other\"\n  ENDIF\nNEXT\n",
     "one\ntwo\nsmall\nother\n", "", 0},
    {"ElseifWithoutElseMayRunNothing", "IF 0 THEN\n  PRINT 1\nELSEIF 0 THEN\n  PRINT 2\nENDIF\nPRINT \"end\"\n", "end\n",
     "", 0},
    {"ConditionsAfterTheTrueOneAreNotEvaluated", "IF 1 THEN\n  PRINT \"first\"\nELSEIF nothing THEN\nENDIF\n",
     "first\n", "", 0},
    {"LaterElseifConditionsAreNotEvaluated", "IF 0 THEN\nELSEIF 1 THEN\nELSEIF \"a\" THEN\nENDIF\n", "", "", 0},
    {"ElseifConditionNeedsANumber", "IF 0 THEN\nELSEIF \"a\" THEN\nENDIF\n", "",
     "m.mac:2: error: an ELSEIF condition needs a number, found a text\n", 1},
    {"ElseifAfterElse", "IF 0 THEN\nELSE\nELSEIF 1 THEN\nENDIF\n", "",
     "m.mac:3: syntax error: ELSEIF after the ELSE of the same IF\n", 2},
    {"ElseifWithoutIf", "FOR i = 1 TO 2\nELSEIF 1 THEN\nNEXT\n", "", "m.mac:2: syntax error: ELSEIF without IF\n", 2},
    {"ElseifWithoutThen", "IF 0 THEN\nELSEIF 1\nENDIF\n", "",
     "m.mac:2: syntax error: expected THEN, found the end of the line\n", 2},
    // ---- SUB and CALL ----
    {"ParametersAreLocalAndTheRestGlobal",
     "x = 1\ntotal = 0\nCALL add(5)\nCALL add(7)\nPRINT x, total\nSUB add(x)\n  x = x + 1\n  total = total + x\n"
     "  PRINT \"in\", x\nENDSUB\n",
     "in 6\nin 8\n1 14\n", "", 0},
    {"ArgumentsArePassedByValue", "a = 1\nCALL bump(a)\nPRINT a\nSUB bump(v)\n  v = v + 1\nENDSUB\n", "1\n", "", 0},
    {"ObjectsArePassedAsTheSameObject",
     "arr = [1, 2]\nCALL first(arr, 9)\nPRINT arr\nSUB first(a, value)\n  a[1] = value\nENDSUB\n", "[9, 2]\n", "", 0},
    {"TextParameters", "CALL greet(\"Ann\", 2)\nSUB greet(who$, times)\n  PRINT \"hello \" + who$, times\nENDSUB\n",
     "hello Ann 2\n", "", 0},
    {"ReturnLeavesTheSub",
     "CALL f(1)\nCALL f(0)\nSUB f(n)\n  IF n = 0 THEN\n    RETURN\n  ENDIF\n  PRINT \"n is\", n\nENDSUB\nPRINT \"end\"\n",
     "n is 1\nend\n", "", 0},
    {"ASubIsNotRunWhereItStands", "PRINT 1\nSUB f()\n  PRINT \"in f\"\nENDSUB\nPRINT 2\nCALL f\nCALL f()\n",
     "1\n2\nin f\nin f\n", "", 0},
    // Each call has its own parameters: n is n again when the inner call returns.
    {"EachCallHasItsOwnParameters",
     "CALL fact(5)\nPRINT result\nSUB fact(n)\n  IF n <= 1 THEN\n    result = 1\n  ELSE\n    CALL fact(n - 1)\n"
     "    result = result * n\n  ENDIF\nENDSUB\n",
     "120\n", "", 0},
    {"AParameterIsGoneAfterTheCall", "CALL f(1)\nPRINT x\nSUB f(x)\nENDSUB\n", "",
     "m.mac:2: error: the variable x has no value\n", 1},
    // A variable-name argument that names a parameter names the parameter.
    {"AParameterPassedByNameIsTheParameter",
     "a = 5\nCALL drop([1])\nPRINT a\nSUB drop(a)\n  RELEASE a\n  PRINT \"released\"\nENDSUB\n", "released\n5\n", "",
     0},
    {"CallOfAnUnknownSub", "PRINT 1\nCALL nope(1)\n", "", "m.mac:2: syntax error: CALL of an unknown SUB nope\n", 2},
    {"CallWithTooManyArguments", "CALL f(1, 2)\nSUB f(a)\nENDSUB\n", "",
     "m.mac:1: syntax error: CALL f: the SUB on line 2 takes 1 argument, found 2\n", 2},
    {"CallWithTooFewArguments", "SUB f(a, b$)\nENDSUB\nCALL F(1)\n", "",
     "m.mac:3: syntax error: CALL F: the SUB on line 1 takes 2 arguments, found 1\n", 2},
    {"RecursionDeeperThan200Calls", "CALL r(1)\nSUB r(n)\n  depth = n\n  CALL r(n + 1)\nENDSUB\n", "",
     "m.mac:4: error: CALL r: more than 200 calls of SUBs and FUNCTIONs inside each other\n", 1},
    {"TwoHundredCallsDeepRun",
     "CALL r(1)\nPRINT depth\nSUB r(n)\n  depth = n\n  IF n < 200 THEN\n    CALL r(n + 1)\n  ENDIF\nENDSUB\n", "200\n",
     "", 0},
    {"SubInsideASub", "SUB f()\n  SUB g()\n  ENDSUB\nENDSUB\n", "", "m.mac:2: syntax error: a SUB inside a SUB\n", 2},
    {"SubInsideAnIf", "IF 1 THEN\n  SUB g()\n  ENDSUB\nENDIF\n", "",
     "m.mac:2: syntax error: a SUB inside IF; a SUB is defined at the top level of the macro\n", 2},
    {"SubTwice", "SUB f()\nENDSUB\nSUB F(x)\nENDSUB\n", "",
     "m.mac:3: syntax error: a second SUB F (the first is on line 1)\n", 2},
    {"SubWithoutEndsub", "SUB f()\n  PRINT 1\n", "", "m.mac:1: syntax error: SUB has no matching ENDSUB\n", 2},
    {"EndsubWithoutSub", "ENDSUB\n", "", "m.mac:1: syntax error: ENDSUB without SUB\n", 2},
    {"ReturnOutsideASub", "FOR i = 1 TO 2\n  RETURN\nNEXT\n", "", "m.mac:2: syntax error: RETURN outside a SUB or FUNCTION\n", 2},
    {"AParameterNamedTwice", "SUB f(a, A)\nENDSUB\n", "", "m.mac:1: syntax error: the parameter A is named twice\n",
     2},
    {"ATextParameterGivenANumber", "CALL f(1)\nSUB f(t$)\nENDSUB\n", "",
     "m.mac:1: error: CALL f: argument 1: expected a text, found a number\n", 1},
    {"ANumberParameterGivenAText", "CALL f(\"x\")\nSUB f(n)\nENDSUB\n", "",
     "m.mac:1: error: CALL f: argument 1: expected a number or an object, found a text\n", 1},
    {"AnErrorInsideASubHasItsOwnLine", "CALL f(0)\nSUB f(n)\n  PRINT 1 / n\nENDSUB\n", "",
     "m.mac:3: error: division by zero\n", 1},
    // ---- Setting an element ----
    {"ElementAssignmentChangesTheOneArray",
     "a = [1, 2, 3]\na[2] = 20\nb = a\nb[3] = 30\nPRINT a\nz = ARRAY(2)\nz[1 + 1] = -1\nPRINT z\n",
     "[1, 20, 30]\n[0, -1]\n", "", 0},
    {"ElementIndexPastTheEnd", "a = [1, 2, 3]\na[4] = 1\n", "", "m.mac:2: error: the array index 4 is outside 1 to 3\n",
     1},
    {"ElementIndexNotWhole", "a = [1, 2, 3]\na[1.5] = 1\n", "",
     "m.mac:2: error: the array index 1.5 is not a whole number\n", 1},
    {"ElementOfANumber", "x = 1\nx[1] = 2\n", "",
     "m.mac:2: error: '[...] =' sets an element of an array, not of a number\n", 1},
    {"ElementOfAnUnsetVariable", "q[1] = 2\n", "", "m.mac:1: error: the variable q has no value\n", 1},
    {"ElementGivenAText", "a = [1]\na[1] = \"t\"\n", "",
     "m.mac:2: error: an ARRAY element needs a number, found a text\n", 1},
    // A command whose first argument is an array is still a command.
    {"ACommandWithAnArrayFirst", "RELEASE [1]\n", "",
     "m.mac:1: error: RELEASE: argument 1: expected a variable name, found an expression\n", 1},
    // The new words are the language's own.
    {"NewKeywordsNameNoVariable", "while = 1\n", "", "m.mac:1: syntax error: expected an expression, found '='\n", 2},
};

// The fixture adds nothing of its own: TestWithParam supplies GetParam(), which hands the test
// body one row of kCases. gtest builds a new fixture for each row, so nothing can be kept here
// from one macro to the next.
class Statements : public ::testing::TestWithParam<LanguageCase> {};
// Some rows pin down exact counts. In ExitWhileLeavesTheWhileAroundAFor, n and k rise together to
// 4, then EXIT WHILE leaves the inner FOR as well, so both print as 4. In TwoHundredCallsDeepRun
// the call with n = 200 is the 200th inside the others and makes no further one;
// RecursionDeeperThan200Calls goes on to a 201st, which is refused on the line of the inner CALL,
// not the outer one. CallWithTooFewArguments shows that SUB names ignore case while the message
// keeps the caller's spelling: CALL F finds f.
TEST_P(Statements, GiveTheirOutputAndStatus) { macro_test::ExpectCase(GetParam()); }
// The first Statements is the prefix of this instantiation and the second must be the fixture's
// name. The lambda turns a row's name into the last part of the test's name, as in
// Statements/Statements.GiveTheirOutputAndStatus/ExitAlone, so one row can be run by a filter.
// gtest therefore needs row names that are unique, not empty and made of letters, digits and
// underscores; a space or a dash in a new row's name would be refused when the tests are
// registered.
INSTANTIATE_TEST_SUITE_P(Statements, Statements, ::testing::ValuesIn(kCases),
                         [](const auto& c) { return std::string(c.param.name); });

// WHILE blocks count among the nested blocks, with IF, FOR and SUB.
TEST(StatementLimits, WhileBlocksNestAtMost32Deep) {
  // The macro is built in a loop because the case depends on how many blocks are open, not on what
  // they contain. No ENDWHILE is added, so each new WHILE stands inside all those before it.
  std::string source;
  for (int i = 0; i < 33; ++i) source += "WHILE 0\n";
  // The open blocks would also be a fault at the end of the text, where WHILE has no matching
  // ENDWHILE is reported. Expecting the depth message instead fixes that the limit is applied as a
  // block opens, before the end is reached. Being a syntax error, it gives status 2 and no output.
  // The string source lives until the call has returned, so the pointer from c_str() stays valid
  // throughout.
  macro_test::ExpectCase({"Deep", source.c_str(), "", "m.mac:33: syntax error: blocks nested too deeply (at most 32 levels)\n", 2});
}

}  // namespace
