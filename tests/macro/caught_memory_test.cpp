// Memory that runs out inside a TRY is an error its CATCH takes, as any
// other: the macro goes on after it. This binary replaces the global
// allocator, so it is kept apart.
#include <gtest/gtest.h>

#include <sstream>

#include "failing_allocator.hpp"
#include "host/macro/run_macro.hpp"
#include "host/processor.hpp"

namespace {

TEST(CaughtMemory, ATryCatchesMemoryRunningOut) {
  host::CommandProcessor processor;
  std::ostringstream out, err;
  int status = -1;
  {
    // An array of a million numbers needs 8 MB: more than is given now.
    quillet::test::RefuseAllocationsFrom refuse(1u << 20);
    status = host::macro::RunMacroText(processor,
                                       "TRY\n  a = ARRAY(1000000)\n  PRINT \"not reached\"\nCATCH\n"
                                       "  PRINT ERRNUM(), ERRTEXT$()\nENDTRY\nb = ARRAY(3)\nPRINT LEN(b)\n"
                                       "c = ARRAY(1000000)\nPRINT \"not reached\"\n",
                                       "m.mac", ".", out, err);
  }
  EXPECT_EQ(status, host::macro::kExitMacroError);
  EXPECT_EQ(out.str(), "0 out of memory\n3\n");
  EXPECT_EQ(err.str(), "m.mac:9: error: out of memory\n");
}

}  // namespace
