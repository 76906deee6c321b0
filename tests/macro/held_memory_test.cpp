// The bound on what a macro's texts and arrays hold together: a macro that
// would go past it fails on the statement that would, with an error a TRY
// catches, whether the texts pile up in the parameters of calls inside
// calls, in the elements of an array of texts, or in arrays kept; what a
// failed statement made is given back, and memory given back counts no
// more. The processor is given a bound of 64 MiB here (the macro's own is
// 1 GiB, kMostHeldBytes), so the tests stay small.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/macro/run_macro.hpp"
#include "host/processor.hpp"

namespace {

constexpr std::size_t kBound = std::size_t{64} << 20;

struct Outcome {
  int status;
  std::string out, err;
};

Outcome RunWithBound(const std::string& source) {
  host::CommandProcessor processor;
  processor.SetMostHeldBytes(kBound);
  std::ostringstream out, err;
  const int status = host::macro::RunMacroText(processor, source, "m.mac", ".", out, err);
  return {status, out.str(), err.str()};
}

// big$ holds 1 MiB.
const std::string kBigText = "big$ = \"x\"\nFOR i = 1 TO 20\n  big$ = big$ + big$\nNEXT\n";
const std::string kTooMuch = "the macro's texts and arrays would hold more than 67108864 bytes";

// Twenty text parameters of 1 MiB, each call copying them (texts are passed
// by value): 20 MiB a level. Without the bound 199 levels took 4.1 GB.
TEST(HeldMemory, TextParametersOfCallsInsideCallsStopAtTheBound) {
  std::string params, args, big;
  for (int i = 0; i < 20; ++i) {
    params += ", p" + std::to_string(i) + "$";
    args += ", p" + std::to_string(i) + "$";
    big += ", big$";
  }
  const std::string source = "SUB deep(n" + params + ")\n  level = level + 1\n  IF n > 1 THEN\n    CALL deep(n - 1" +
                             args + ")\n  ENDIF\nENDSUB\n" + kBigText + "level = 0\nTRY\n  CALL deep(199" + big +
                             ")\n  PRINT \"all\", level\nCATCH\n  PRINT level, ERRNUM(), ERRTEXT$()\nENDTRY\n"
                             "level = 0\nCALL deep(2" +
                             big + ")\nPRINT \"again\", level\n";
  const Outcome run = RunWithBound(source);
  EXPECT_EQ(run.status, 0) << run.err;
  // 1 MiB in big$ and 20 MiB a level: the fourth level's arguments go past 64 MiB.
  EXPECT_EQ(run.out, "3 0 " + kTooMuch + "\nagain 2\n");
  EXPECT_EQ(run.err, "");
}

TEST(HeldMemory, TheElementsOfAnArrayOfTextsStopAtTheBound) {
  const Outcome run = RunWithBound(kBigText + "a$ = ARRAY$(100)\nFOR k = 1 TO 100\n  a$[k] = big$\nNEXT\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "m.mac:7: error: " + kTooMuch + "\n");
}

TEST(HeldMemory, TextsInManyVariablesStopAtTheBound) {
  // One text a call, kept in a parameter: a SUB's own variable of each level.
  const Outcome run =
      RunWithBound(kBigText +
                   "SUB keep(n, t$)\n  t$ = big$\n  IF n > 1 THEN\n    CALL keep(n - 1, \"\")\n  ENDIF\n"
                   "ENDSUB\nTRY\n  CALL keep(100, \"\")\nCATCH\n  PRINT ERRTEXT$()\nENDTRY\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, kTooMuch + "\n");
}

TEST(HeldMemory, ArraysKeptStopAtTheBoundAndArraysGivenBackCountNoMore) {
  // 8 MB an array: the eighth would pass 64 MiB. An array made and dropped
  // again and again holds one array's room.
  const Outcome run = RunWithBound(
      "SUB keep(n, a)\n  IF n > 1 THEN\n    CALL keep(n - 1, ARRAY(1000000))\n  ENDIF\nENDSUB\n"
      "FOR k = 1 TO 100\n  b = ARRAY(1000000)\nNEXT\nPRINT LEN(b)\n"
      "TRY\n  CALL keep(100, ARRAY(1000000))\nCATCH\n  PRINT ERRTEXT$()\nENDTRY\n"
      "CALL keep(5, ARRAY(1000000))\nPRINT \"five kept\"\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1000000\n" + kTooMuch + "\nfive kept\n");
}

TEST(HeldMemory, TextsReplacedGiveTheirRoomBack) {
  // 70 texts of 1 MiB, one after another in one variable, and a text array's
  // texts replaced by short ones: never more than a few MiB at once.
  const Outcome run =
      RunWithBound(kBigText +
                   "a$ = ARRAY$(3)\nFOR k = 1 TO 70\n  t$ = MID$(big$, 2) + STR$(k MOD 10)\n  a$[k MOD 3 + 1] = t$\n"
                   "  a$[k MOD 3 + 1] = \"\"\nNEXT\nPRINT LEN(t$)\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "1048576\n");
}

}  // namespace
