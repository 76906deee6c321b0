// Macro variables as the plug-in sets and reads them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "host/status.hpp"
#include "hostapi/processor.hpp"
#include "quillet_fixture.hpp"

namespace {

using quillet::test::HostTest;
using VariablesTest = HostTest;

TEST_F(VariablesTest, NumbersAndTextsReadBackWhateverTheCaseOfTheName) {
  hostapi::CCommandProcessor& cp = processor().CurrentFace();
  ASSERT_EQ(cp.SetNumericVariable("_InstNum", 3.5), hostapi::kOk);
  ASSERT_EQ(cp.SetStringVariable("_helppath$", "C:\\help\\"), hostapi::kOk);
  double number = 0;
  EXPECT_EQ(cp.GetNumericVariable("_INSTNUM", &number), hostapi::kOk);
  EXPECT_EQ(number, 3.5);
  char text[hostapi::kVariableTextSize] = {};
  EXPECT_EQ(cp.GetStringVariable("_HELPPATH$", text, sizeof text), hostapi::kOk);
  EXPECT_STREQ(text, "C:\\help\\");
  EXPECT_EQ(cp.pendingErrorCount, 0);
  // The name keeps the spelling it was first set with.
  EXPECT_EQ(processor().FindVariable("_instnum")->name, "_InstNum");
}

// One call that must be refused. The expected status is checked twice, as the return value and as
// the id of the failure last raised.
struct RefusedCase {
  // Also the source of the test's name, so two cases must still differ once spaces and signs have
  // become underscores.
  const char* what;
  hostapi::Status expected;
  // A plain function pointer, so the lambdas in the table cannot capture anything and get the
  // processor as their argument.
  hostapi::Status (*call)(hostapi::CCommandProcessor&);
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.what; }

class RefusedVariableCall : public HostTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedVariableCall, ReturnsItsHostStatusAndCountsAsPending) {
  ASSERT_EQ(processor().SetNumberVariable("n", 1), hostapi::kOk);
  ASSERT_EQ(processor().SetTextVariable("t$", "x"), hostapi::kOk);
  ASSERT_EQ(processor().SetObjectVariable("obj", Number(2)), hostapi::kOk);
  EXPECT_EQ(GetParam().call(processor().CurrentFace()), GetParam().expected);
  EXPECT_EQ(Pending(), 1);
  ASSERT_NE(processor().LastRaised(), nullptr);
  EXPECT_EQ(processor().LastRaised()->kind, host::RaisedKind::HostOperation);
  EXPECT_EQ(LastRaisedId(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedVariableCall,
    ::testing::Values(
        RefusedCase{"number into a $ name", host::kWrongVariableKind,
                    [](hostapi::CCommandProcessor& cp) { return cp.SetNumericVariable("t$", 1); }},
        RefusedCase{"text into a plain name", host::kWrongVariableKind,
                    [](hostapi::CCommandProcessor& cp) { return cp.SetStringVariable("n", "a"); }},
        RefusedCase{"null text", host::kBadArgument,
                    [](hostapi::CCommandProcessor& cp) { return cp.SetStringVariable("t$", nullptr); }},
        RefusedCase{"unknown number", host::kUnknownVariable,
                    [](hostapi::CCommandProcessor& cp) {
                      // Left unset on purpose: the call is refused and the case looks only at the
                      // status.
                      double v;
                      return cp.GetNumericVariable("nothing", &v);
                    }},
        RefusedCase{"number of an object variable", host::kWrongVariableKind,
                    [](hostapi::CCommandProcessor& cp) {
                      // The name obj has no $, so by its spelling it could hold a number; the
                      // refusal comes from the kind of value stored in it.
                      double v;
                      return cp.GetNumericVariable("obj", &v);
                    }},
        RefusedCase{"text of a number", host::kWrongVariableKind,
                    [](hostapi::CCommandProcessor& cp) {
                      // Eight bytes would hold the text of 1, so the refusal is about the kind of
                      // variable and not the room.
                      char b[8];
                      return cp.GetStringVariable("n", b, 8);
                    }},
        RefusedCase{"text into no room", host::kBadArgument,
                    [](hostapi::CCommandProcessor& cp) {
                      // C++ has no arrays of length 0, so the buffer has one byte and the size
                      // passed is 0, which leaves no room even for the terminator.
                      char b[1];
                      return cp.GetStringVariable("t$", b, 0);
                    }},
        RefusedCase{"empty name", host::kBadArgument,
                    [](hostapi::CCommandProcessor& cp) { return cp.SetNumericVariable("", 1); }}),
    [](const auto& param_info) {
      // GoogleTest takes only letters, digits and underscores in a name: "number into a $ name"
      // becomes number_into_a___name.
      std::string name = param_info.param.what;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST_F(VariablesTest, TextReadIsCutToTheBufferWithoutSplittingACharacter) {
  // The text is 6 bytes long: 2 letters, a 3-byte character and z. The last hex escape ends before
  // z because z is no hex digit; a letter from a to f there would become part of it.
  ASSERT_EQ(processor().SetTextVariable("t$", "ab\xE8\xAF\xADz"), hostapi::kOk);  // "ab语z"
  char buffer[8];
  // The filler makes bytes that were never written recognisable.
  std::memset(buffer, 'X', sizeof buffer);
  // Room for 4 bytes: "ab" and then the 3-byte character would not fit whole.
  ASSERT_EQ(processor().GetStringVariable("t$", buffer, 5), hostapi::kOk);
  EXPECT_STREQ(buffer, "ab");
  EXPECT_EQ(buffer[5], 'X');  // nothing written past the given size
  // Six bytes hold 2 + 3 and the terminator, so the character now fits and only z is cut. A cut
  // text still returns kOk.
  ASSERT_EQ(processor().GetStringVariable("t$", buffer, 6), hostapi::kOk);
  EXPECT_STREQ(buffer, "ab\xE8\xAF\xAD");
}

TEST_F(VariablesTest, AssignmentTakesTheObjectAndSettingANumberReleasesIt) {
  hostapi::OBJ_BASECLASS* made = nullptr;
  const double value = 7;
  ASSERT_EQ(processor().CreateValueObject(hostapi::kNumberTypeId, hostapi::kValueObjectMode, &value, &made),
            hostapi::kOk);
  // Success here is any value other than 0, while the setters report it as kOk.
  EXPECT_NE(processor().AssignVariableObject("result", made), 0);
  EXPECT_EQ(ObjectVar("RESULT"), made);
  EXPECT_EQ(processor().LiveObjects(), 1u);
  ASSERT_EQ(processor().SetNumericVariable("result", 1), hostapi::kOk);
  // The count drops to 0 only if the variable held the last reference, so the assignment took over
  // the caller's reference and did not add one.
  EXPECT_EQ(processor().LiveObjects(), 0u);
}

TEST_F(VariablesTest, FailedAssignmentLeavesTheObjectToTheCaller) {
  host::ObjectRef number = Number(1);
  // Two separate refusals, a text name and a null object, each of which adds one to the pending
  // count checked below.
  EXPECT_EQ(processor().AssignVariableObject("text$", number.get()), 0);
  EXPECT_EQ(processor().AssignVariableObject("x", nullptr), 0);
  EXPECT_EQ(Pending(), 2);
  EXPECT_EQ(processor().FindVariable("text$"), nullptr);
  // Still alive, so the failed call did not release the caller's object. After Reset the count
  // must be 0, which shows that it kept no reference either.
  EXPECT_EQ(processor().LiveObjects(), 1u);
  number.Reset();
  EXPECT_EQ(processor().LiveObjects(), 0u);
}

TEST_F(VariablesTest, ErasingForgetsTheVariableAndReleasesItsObject) {
  ASSERT_EQ(processor().SetObjectVariable("a", Array({1, 2})), hostapi::kOk);
  EXPECT_TRUE(processor().EraseVariable("A"));
  // The second erase finds nothing under the name and says so with false.
  EXPECT_FALSE(processor().EraseVariable("A"));
  EXPECT_EQ(processor().LiveObjects(), 0u);
}

// A place resolved once by name (as the macro interpreter does) reads and
// writes the same variable as every setter by name, before the variable
// exists, after it is erased and when it is set again.
TEST_F(VariablesTest, APlaceShowsWhatIsStoredUnderItsNameThroughErasing) {
  host::CommandProcessor& p = processor();
  // Taken first, so the later comparisons hold whatever variables the fixture has already set.
  const std::size_t listed = p.Variables().size();
  // Resolving a name must not make a variable appear: get() gives null, and neither the lookup nor
  // the list shows one.
  const host::CommandProcessor::VariablePlace place = p.PlaceOf("Rt");
  EXPECT_EQ(place.get(), nullptr);
  EXPECT_EQ(p.FindVariable("rt"), nullptr);
  EXPECT_EQ(p.Variables().size(), listed);

  ASSERT_EQ(p.SetNumericVariable("RT", 2.5), hostapi::kOk);  // as the plug-in writes
  ASSERT_NE(place.get(), nullptr);
  EXPECT_EQ(place.get()->number, 2.5);
  // The setter takes the place and a name. The spelling rt does not replace RT, which the variable
  // got when it was first set.
  ASSERT_EQ(p.SetNumberVariable(place, "rt", 4), hostapi::kOk);
  double read = 0;
  EXPECT_EQ(p.GetNumericVariable("rT", &read), hostapi::kOk);
  EXPECT_EQ(read, 4);
  EXPECT_EQ(p.FindVariable("rt")->name, "RT");

  EXPECT_TRUE(p.EraseVariable("rt"));
  // The place outlives the variable: it reads as empty now and shows the new value once the name
  // is set again.
  EXPECT_EQ(place.get(), nullptr);
  EXPECT_EQ(p.Variables().size(), listed);
  ASSERT_EQ(p.SetNumberVariable("rT", 5), hostapi::kOk);
  ASSERT_NE(place.get(), nullptr);
  EXPECT_EQ(place.get()->number, 5);
  EXPECT_EQ(place.get()->name, "rT");  // set anew, with its new spelling

  // The same checks as by name; a number set over an object releases it.
  EXPECT_EQ(p.SetTextVariable(place, "rt", "x"), host::kWrongVariableKind);
  const host::CommandProcessor::VariablePlace text = p.PlaceOf("t$");
  EXPECT_EQ(p.SetNumberVariable(text, "t$", 1), host::kWrongVariableKind);
  EXPECT_EQ(p.SetObjectVariable(text, "t$", Number(1)), host::kWrongVariableKind);
  EXPECT_EQ(text.get(), nullptr);
  // A default-made place with an empty name is refused for the name, just as the setter by name
  // does.
  EXPECT_EQ(p.SetNumberVariable(host::CommandProcessor::VariablePlace(), "", 1), host::kBadArgument);
  const std::size_t objects = p.LiveObjects();
  // Replaces the number 5 with an array, which adds one live object; setting 6 over it brings the
  // count back.
  ASSERT_EQ(p.SetObjectVariable(place, "rt", Array({1, 2})), hostapi::kOk);
  EXPECT_EQ(p.LiveObjects(), objects + 1);
  ASSERT_EQ(p.SetNumberVariable(place, "rt", 6), hostapi::kOk);
  EXPECT_EQ(p.LiveObjects(), objects);
  EXPECT_EQ(NumberVar("RT"), 6);
}

// A withdrawal lowers only the pending count; the failure it withdraws is
// the newest one not yet withdrawn when the count dropped, so the warning
// left names the read that was not withdrawn.
struct WithdrawalCase {
  const char* name;
  bool withdrawAfterFirst;  // else after the second
  const char* warned;       // the variable the one warning names
};

void PrintTo(const WithdrawalCase& c, std::ostream* os) { *os << c.name; }

class WithdrawnReads : public HostTest, public ::testing::WithParamInterface<WithdrawalCase> {};

TEST_P(WithdrawnReads, TheWarningNamesTheReadNotWithdrawn) {
  processor().BeginReport();
  double value = 0.0;
  ASSERT_NE(processor().GetNumericVariable("_FIRST", &value), hostapi::kOk);
  if (GetParam().withdrawAfterFirst) hostapi::WithdrawPendingError(&processor().CurrentFace());
  ASSERT_NE(processor().GetNumericVariable("_SECOND", &value), hostapi::kOk);
  if (!GetParam().withdrawAfterFirst) hostapi::WithdrawPendingError(&processor().CurrentFace());

  const host::CommandReport report = processor().Report(hostapi::kOk);
  ASSERT_EQ(report.warnings.size(), 1u);
  EXPECT_NE(report.warnings[0].text.find(GetParam().warned), std::string::npos) << report.warnings[0].text;
}

INSTANTIATE_TEST_SUITE_P(Orders, WithdrawnReads,
                         ::testing::Values(WithdrawalCase{"WithdrawnAtOnce", true, "_SECOND"},
                                           WithdrawalCase{"WithdrawnAfterTheNext", false, "_FIRST"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
