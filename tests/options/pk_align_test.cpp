// LCMSSetPkAlign and LCMSGetPkAlign through the loaded plug-in.
#include <string>

#include "host/status.hpp"
#include "options_fixture.hpp"

namespace options_test {
namespace {

// Checks the six peak alignment values by setting them through the loaded plug-in and reading them
// back in position order. Set leaves the dialog out unless a test asks for it, and Get returns the
// whole vector, so a value that lands in the wrong field shows up. The values last from one call
// to the next within a test, which the checks for ignored and left-out positions rely on.
class PkAlignTest : public OptionsTest {
 protected:
  // LCMSSetPkAlign without its dialog (position 7 is 0 unless given).
  hostapi::Status Set(Given given) {
    // A test that gives position 7 itself keeps its value; adding the 0 as well would list the
    // position twice.
    bool dialogGiven = false;
    for (const auto& g : given) dialogGiven = dialogGiven || g.first == 7;
    if (!dialogGiven) given.emplace_back(7, 0);
    return CallAt("LCMSSetPkAlign", 7, given);
  }
  std::vector<double> Get() { return GetPkAlign(); }
};

TEST_F(PkAlignTest, AFreshInstanceHoldsTheDefaults) {
  EXPECT_EQ(Get(), (std::vector<double>{0, 0, 0.2, -1, -1, 0.2}));
}

TEST_F(PkAlignTest, EveryPositionReachesItsField) {
  ASSERT_EQ(Set({{1, 1.5}, {2, 2.5}, {3, 0.3}, {4, 3.5}, {5, 4.5}, {6, 0.4}}), hostapi::kOk);
  EXPECT_EQ(Get(), (std::vector<double>{1.5, 2.5, 0.3, 3.5, 4.5, 0.4}));
  ASSERT_EQ(Set({}), hostapi::kOk);  // all left out: nothing changes
  EXPECT_EQ(Get(), (std::vector<double>{1.5, 2.5, 0.3, 3.5, 4.5, 0.4}));
  EXPECT_EQ(NumberVar("_BUTTON"), std::nullopt);
}

TEST_F(PkAlignTest, NegativeAlignmentValuesAreIgnoredButStretchPeaksStoredAsGiven) {
  ASSERT_EQ(Set({{1, 1.5}, {2, 2.5}, {3, 0.3}, {6, 0.4}}), hostapi::kOk);
  // A half-set stretch pair is the command's to accept; 0 is "0 or more".
  ASSERT_EQ(Set({{1, -1}, {2, -0.01}, {3, -5}, {4, 3.5}, {5, -1}, {6, -2}}), hostapi::kOk);
  // Positions 1, 2, 3 and 6 keep their earlier values because the new ones are negative, while 5
  // takes -1 as given.
  EXPECT_EQ(Get(), (std::vector<double>{1.5, 2.5, 0.3, 3.5, -1, 0.4}));
  ASSERT_EQ(Set({{1, 0}, {3, 0}, {4, -7}, {5, 0}}), hostapi::kOk);
  EXPECT_EQ(Get(), (std::vector<double>{0, 2.5, 0, -7, 0, 0.4}));
}

TEST_F(PkAlignTest, GetWritesOnlyTheNamedVariablesAndStopsAtARefusedWrite) {
  ASSERT_EQ(CallAt("LCMSGetPkAlign", 6, {{4, Name("s")}}), hostapi::kOk);
  EXPECT_EQ(NumberVar("s"), -1);
  EXPECT_EQ(NumberVar("a1"), std::nullopt);

  platform::faults::FailCallWithArgument("host.SetNumericVariable", "a3");
  Given all;
  for (int p = 1; p <= 6; ++p) all.emplace_back(p, Name("a" + std::to_string(p)));
  EXPECT_EQ(CallAt("LCMSGetPkAlign", 6, all), host::kInjectedFailure);
  // a2 holds its default 0, so the writes before a3 went through; a4 stays unset because the
  // command ends at a3.
  EXPECT_EQ(NumberVar("a2"), 0);
  EXPECT_EQ(NumberVar("a3"), std::nullopt);
  EXPECT_EQ(NumberVar("a4"), std::nullopt);
}

}  // namespace
}  // namespace options_test
