// What a loop step, a CALL of a SUB and a call of a FUNCTION allocate once
// the macro runs: nothing. The same macro run with twice the passes makes
// exactly the allocations the shorter run makes (the program, its
// variables, the interpreter's stack growing once); any made per pass would
// show as the difference. This binary counts the allocator's calls.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "failing_allocator.hpp"
#include "host/macro/run_macro.hpp"
#include "host/processor.hpp"

namespace {

struct PassCase {
  const char* name;
  const char* source;  // runs N passes
};

void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }

// The allocations of one run of `source` with N set to `passes`.
std::size_t AllocationsOf(const char* source, double passes) {
  host::CommandProcessor processor;
  processor.SetNumberVariable("N", passes);
  std::ostringstream out, err;
  const std::size_t before = quillet::test::AllocationsMade();
  const int status = host::macro::RunMacroText(processor, source, "m.mac", ".", out, err);
  const std::size_t made = quillet::test::AllocationsMade() - before;
  EXPECT_EQ(status, 0) << err.str();
  return made;
}

const PassCase kCases[] = {
    {"NumberFunctions",
     "s = 0\nFOR i = 1 TO N\n  s = s + (i - INT(i / 7) * 7) + MIN(i, 3, 2) + ABS(-i) + SQRT(i)\nNEXT\n"},
    {"ArrayElements",
     "a = ARRAY(100)\ns = 0\nFOR i = 1 TO N\n  a[i MOD 100 + 1] = i * 2\n  s = s + a[1] + LEN(a)\nNEXT\n"},
    {"SubCalls",
     "SUB add(k, t$)\n  total = total + k + LEN(t$)\nENDSUB\ntotal = 0\nt$ = \"a text too long to be kept inside its "
     "own record\"\n"
     "FOR i = 1 TO N\n  CALL add(i, t$)\nNEXT\n"},
    {"RecursiveSubCalls",
     "SUB down(n)\n  IF n > 0 THEN\n    CALL down(n - 1)\n  ENDIF\nENDSUB\nFOR i = 1 TO N\n  CALL down(20)\nNEXT\n"},
    {"FunctionCalls",
     "FUNCTION twice(x)\n  RETURN x * 2\nENDFUNCTION\nFUNCTION fib(n)\n  IF n < 2 THEN\n    RETURN n\n  ENDIF\n"
     "  RETURN fib(n - 1) + fib(n - 2)\nENDFUNCTION\nFOR i = 1 TO N\n  s = twice(i) + fib(5)\nNEXT\n"},
    {"WhileAndIf",
     "i = 0\ne = 0\no = 1\nWHILE i < N\n  i = i + 1\n  IF i MOD 2 = 0 AND i > 3 OR NOT i THEN\n    e = e + 1\n  ELSEIF "
     "i > 1 THEN\n"
     "    o = -o\n  ENDIF\nENDWHILE\n"},
};

class PassAllocations : public ::testing::TestWithParam<PassCase> {};

TEST_P(PassAllocations, AreNoneOnceTheMacroRuns) {
  const PassCase& c = GetParam();
  AllocationsOf(c.source, 1);  // what a first run of the process makes once
  const std::size_t shorter = AllocationsOf(c.source, 1000);
  const std::size_t longer = AllocationsOf(c.source, 2000);
  EXPECT_EQ(longer, shorter);
  EXPECT_GT(shorter, 0u);  // the count is taken at all: the program itself allocates
}

INSTANTIATE_TEST_SUITE_P(Interpreter, PassAllocations, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
