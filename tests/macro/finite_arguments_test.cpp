// Whatever a variable holds, a number that is not finite is never handed to
// a plug-in command or method: the host refuses the argument.
#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "host/macro/run_macro.hpp"
#include "quillet_fixture.hpp"

namespace quillet::test {
namespace {

class FiniteArgumentsTest : public PluginTest {};

TEST_F(FiniteArgumentsTest, ANonFiniteVariableIsRefusedBeforeTheCommandRuns) {
  ASSERT_EQ(processor().SetObjectVariable("cg", Chromatogram({{1.0, 10.0, 5.0}})), hostapi::kOk);
  struct Case {
    double value;
    const char* shown;
  };
  for (const Case& c : {Case{std::numeric_limits<double>::infinity(), "inf"},
                        Case{-std::numeric_limits<double>::infinity(), "-inf"},
                        Case{std::numeric_limits<double>::quiet_NaN(), "nan"}}) {
    SetNumberVar("x", c.value);
    std::ostringstream out, err;
    EXPECT_EQ(host::macro::RunMacroText(processor(), "ADDRETRESULT cg, x, 1\n", "m.mac", ".", out, err), 1);
    EXPECT_EQ(err.str(), std::string("m.mac:1: error: ADDRETRESULT: argument 2: expected a finite number, found ") +
                             c.shown + "\n");
    out.str("");
    err.str("");
    EXPECT_EQ(host::macro::RunMacroText(processor(), "n = cg.GETCLOSESTPEAK(x)\n", "m.mac", ".", out, err), 1);
    EXPECT_EQ(err.str(),
              std::string("m.mac:1: error: CGRAM.GETCLOSESTPEAK: argument 1: expected a finite number, found ") +
                  c.shown + "\n");
  }
  // Nothing reached the plug-in: the chromatogram has no results.
  std::ostringstream out, err;
  EXPECT_EQ(host::macro::RunMacroText(processor(), "PRINT cg.NUMRETRESULTS()\n", "m.mac", ".", out, err), 0)
      << err.str();
  EXPECT_EQ(out.str(), "0\n");
}

}  // namespace
}  // namespace quillet::test
