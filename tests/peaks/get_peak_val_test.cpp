// GETPEAKVAL: argument checks in their order, truncation of the peak number,
// and what the two variables receive.
#include <cmath>
#include <limits>
#include <optional>

#include "host/status.hpp"
#include "platform/faults.hpp"
#include "quillet_fixture.hpp"

namespace {

using quillet::test::Arg;

// Fixture with a three-peak spectrum, an empty one, and two variables preset to values that no
// peak has. A test can therefore tell a variable that was never written from one that was.
class GetPeakVal : public quillet::test::PluginTest {
 protected:
  void SetUp() override {
    PluginTest::SetUp();
    spectrum = Spectrum({{100.05, 10.0}, {200.5, 20.5}, {300.25, 30.0}});
    empty = Spectrum({});
    pos = Var("POS");
    abund = Var("ABUND");
    // Negative markers: the failure tests expect to find -7 and -8 again afterwards.
    SetNumberVar("POS", -7.0);
    SetNumberVar("ABUND", -8.0);
  }
  // Passes the four arguments in the method's order; an empty number or a null pointer stands for
  // an argument left out.
  hostapi::Status Run(hostapi::OBJ_BASECLASS* ms, std::optional<double> number, hostapi::OBJ_BASECLASS* first,
                      hostapi::OBJ_BASECLASS* second) {
    return Call("GETPEAKVAL", {ms, number ? Arg(*number) : Arg(nullptr), first, second});
  }
  // A variable without a number reads as NaN, which equals nothing, so every comparison with it
  // fails.
  double Pos() const { return NumberVar("POS").value_or(NAN); }
  double Abund() const { return NumberVar("ABUND").value_or(NAN); }

  host::ObjectRef spectrum, empty, pos, abund;
};

struct ReadCase {
  double number;
  double position;
  double abundance;
};

TEST_F(GetPeakVal, ReadsThePeakTheTruncatedNumberNames) {
  const ReadCase cases[] = {
      {1.0, 100.05, 10.0}, {2.0, 200.5, 20.5}, {2.9, 200.5, 20.5}, {3.0, 300.25, 30.0}, {1.999, 100.05, 10.0},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.number);
    ASSERT_EQ(Run(spectrum.get(), c.number, pos.get(), abund.get()), hostapi::kOk);
    EXPECT_DOUBLE_EQ(Pos(), c.position);
    EXPECT_DOUBLE_EQ(Abund(), c.abundance);
  }
}

struct FailCase {
  const char* what;
  bool spectrum;  // false: left out
  // Looked at only when spectrum is true.
  bool emptySpectrum;
  std::optional<double> number;
  bool first;
  bool second;
  // Expected both as the returned status and as the last raised message id.
  hostapi::Status message;
};

TEST_F(GetPeakVal, ChecksInParameterOrderAndChangesNothingOnFailure) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Rows with two faults at once fix the order of the checks: spectrum, number, the extreme number
  // values, first name, second name, presence of peaks, and last the number against the peak
  // count. For example, 32767 with both names missing gives 11006, while an empty spectrum with
  // number 0 gives 11005.
  const FailCase cases[] = {
      {"nothing", false, false, std::nullopt, false, false, 11001},
      {"no spectrum, rest given", false, false, 1.0, true, true, 11001},
      {"no number", true, false, std::nullopt, true, true, 11002},
      {"number 32767 before missing names", true, false, 32767.0, false, false, 11006},
      {"number -32768", true, false, -32768.0, true, true, 11006},
      {"number NaN", true, false, nan, true, true, 11006},
      // far outside any whole-number type: refused, never converted
      {"number 1e300", true, false, 1e300, true, true, 11006},
      {"number -1e300", true, false, -1e300, true, true, 11006},
      {"number +inf", true, false, std::numeric_limits<double>::infinity(), true, true, 11006},
      {"number -inf", true, false, -std::numeric_limits<double>::infinity(), true, true, 11006},
      {"number just above -32768 cuts to -32767", true, false, -32767.5, true, true, 11006},
      {"no first name", true, false, 1.0, false, true, 11003},
      {"no second name", true, false, 1.0, true, false, 11004},
      {"no peaks, no second name", true, true, 1.0, true, false, 11004},
      {"no peaks", true, true, 1.0, true, true, 11005},
      {"no peaks, number 0", true, true, 0.0, true, true, 11005},
      {"0.5 cuts to 0", true, false, 0.5, true, true, 11006},
      {"negative", true, false, -1.0, true, true, 11006},
      {"past the last peak", true, false, 4.0, true, true, 11006},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.what);
    hostapi::OBJ_BASECLASS* ms = c.spectrum ? (c.emptySpectrum ? empty.get() : spectrum.get()) : nullptr;
    EXPECT_EQ(Run(ms, c.number, c.first ? pos.get() : nullptr, c.second ? abund.get() : nullptr), c.message);
    EXPECT_EQ(LastRaisedId(), c.message);
    // Holds across the whole table, because no failing call may write either variable.
    EXPECT_EQ(Pos(), -7.0);
    EXPECT_EQ(Abund(), -8.0);
  }
}

TEST_F(GetPeakVal, Number32767FailsEvenWithThatManyPeaks) {
  // With this many peaks 32767 would be a valid peak number, so its refusal comes from the value
  // itself; 32766 on the same spectrum succeeds.
  host::ObjectRef big = Spectrum(std::vector<quillet::test::SpectrumRow>(32767, {50.0, 1.0}));
  EXPECT_EQ(Run(big.get(), 32767.0, pos.get(), abund.get()), 11006);
  EXPECT_EQ(Run(big.get(), 32766.0, pos.get(), abund.get()), hostapi::kOk);
  EXPECT_DOUBLE_EQ(Pos(), 50.0);
}

TEST_F(GetPeakVal, ARefusedFirstVariableLeavesBothUnchanged) {
  platform::faults::FailCallWithArgument("host.SetNumericVariable", "POS");
  EXPECT_EQ(Run(spectrum.get(), 2.0, pos.get(), abund.get()), host::kInjectedFailure);
  EXPECT_EQ(Pos(), -7.0);
  EXPECT_EQ(Abund(), -8.0);
  // One call only: after the first variable is refused, the second is not attempted.
  EXPECT_EQ(platform::faults::CallCount("host.SetNumericVariable"), 1u);
}

// The two writes are not undone as a pair: the position of peak 2 stays although the abundance was
// refused.
TEST_F(GetPeakVal, ARefusedSecondVariableKeepsTheFirst) {
  platform::faults::FailCallWithArgument("host.SetNumericVariable", "ABUND");
  EXPECT_EQ(Run(spectrum.get(), 2.0, pos.get(), abund.get()), host::kInjectedFailure);
  EXPECT_DOUBLE_EQ(Pos(), 200.5);
  EXPECT_EQ(Abund(), -8.0);
}

TEST_F(GetPeakVal, PositionIsTwentiethsDividedBy20OrTimesFiveHundredthsOnTheOlderHost) {
  // 3 twentieths: 3 / 20 is 0.15, while 3 * 0.05 is one bit above it.
  host::ObjectRef small = Spectrum({{0.15, 1.0}});
  // Guards the premise: if the two formulas gave the same double, the comparison below could not
  // tell them apart.
  ASSERT_NE(3.0 / 20.0, 3.0 * 0.05);
  ASSERT_EQ(Run(small.get(), 1, pos.get(), abund.get()), hostapi::kOk);
  // Compared exactly, since EXPECT_DOUBLE_EQ tolerates a few units in the last place and would
  // accept either formula.
  EXPECT_EQ(Pos(), OlderHost() ? 3.0 * 0.05 : 3.0 / 20.0);
}

}  // namespace
