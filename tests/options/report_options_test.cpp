// LCMSSetRptOptions and LCMSGetRptOptions through the loaded plug-in: the
// orientation, the report options array both ways, the too-short array, and
// the failures of the array's creation and storing.
#include <string>

#include "host/objects.hpp"
#include "host/status.hpp"
#include "options_fixture.hpp"

namespace options_test {
namespace {

// Checks the orientation and the report options array through set and get, and how the set command
// treats odd numbers, short arrays and arrays of another kind. Set passes 0 for the dialog so that
// none opens, and Get reads both results back through the variables o and r. The options last from
// one call to the next within a test, so many expected values depend on what an earlier Set left.
// The last tests arm a host failure before the call and check both the status and what was written
// by then.
constexpr hostapi::Status kArrayTooShort = 11021;

struct Report {
  double orientation;
  std::vector<double> array;
};

class ReportOptionsTest : public OptionsTest {
 protected:
  // LCMSSetRptOptions without its dialog.
  hostapi::Status Set(Arg orientation, Arg array) { return Call("LCMSSetRptOptions", {orientation, array, 0}); }
  // A missing orientation reads as -12345 and a missing array as an empty vector, so neither can
  // pass for a stored value.
  Report Get() {
    EXPECT_EQ(Call("LCMSGetRptOptions", {Name("o"), Name("r")}), hostapi::kOk);
    return {NumberVar("o").value_or(-12345), ArrayVar("r")};
  }
  std::vector<double> ArrayVar(std::string_view name) {
    const hostapi::ArrayObject* a = host::AsArray(ObjectVar(name));
    if (a == nullptr) return {};
    const auto* v = static_cast<const double*>(a->elements);
    return std::vector<double>(v, v + a->count);
  }
};

TEST_F(ReportOptionsTest, AFreshInstanceGivesLandscapeAndTheDefaultArray) {
  const Report r = Get();
  EXPECT_EQ(r.orientation, 2);
  EXPECT_EQ(r.array, (std::vector<double>{0, 0, 0, 0, 0, 0, 30, 0}));
}

TEST_F(ReportOptionsTest, OnlyExactly1Or2ChangeTheOrientation) {
  // The pairs are steps in one sequence: 3 leaves the default 2, 1.5 and 0 leave the 1 stored
  // before them, and -1 leaves the 2.
  for (const auto& [given, stored] : {std::pair{3.0, 2.0}, {1.0, 1.0}, {1.5, 1.0}, {0.0, 1.0}, {2.0, 2.0}, {-1.0, 2.0}}) {
    ASSERT_EQ(Set(given, nullptr), hostapi::kOk);
    EXPECT_EQ(Get().orientation, stored) << given;
  }
}

TEST_F(ReportOptionsTest, TheArrayGoesBothWaysInTheDialogsOrder) {
  ASSERT_EQ(Set(nullptr, Array({1, 0, 2.5, -1, 1, 0, 45.5, 12})), hostapi::kOk);
  // The first six elements come back as 0 or 1, so 2.5 and -1 both read 1, while 45.5 and 12
  // return unchanged.
  EXPECT_EQ(Get().array, (std::vector<double>{1, 0, 1, 1, 1, 0, 45.5, 12}));
  ASSERT_EQ(Set(nullptr, Array({0, 1, 0, 0, 0, 0, 30, 0})), hostapi::kOk);
  EXPECT_EQ(Get().array, (std::vector<double>{0, 1, 0, 0, 0, 0, 30, 0}));
}

TEST_F(ReportOptionsTest, ASinglePageLeavesThePageValues) {
  ASSERT_EQ(Set(nullptr, Array({0, 0, 0, 0, 0, 1, 50, 5})), hostapi::kOk);
  // The sixth element asks for a single page, so 50 and 5 are not taken and the defaults 30 and 0
  // remain.
  EXPECT_EQ(Get().array, (std::vector<double>{0, 0, 0, 0, 0, 1, 30, 0}));
  // Six elements are enough then.
  ASSERT_EQ(Set(nullptr, Array({1, 1, 1, 1, 1, 1})), hostapi::kOk);
  EXPECT_EQ(Get().array, (std::vector<double>{1, 1, 1, 1, 1, 1, 30, 0}));
}

struct PageCase {
  double minutes, start;
  double storedMinutes, storedStart;
};

TEST_F(ReportOptionsTest, MinutesNeedTheOpenRangeAndStartTimesAreLimited) {
  // The cases run in order on the same options. Minutes are taken only strictly between 0.1 and
  // 6000, so the first two cases keep the default 30, and -3 keeps the 5999.9 of the fourth. Start
  // times are limited instead of refused: 20000000000 becomes 9999999999, and a negative one
  // becomes -1, even -0.001.
  const PageCase cases[] = {{0.1, -5, 30, -1},       {6000, 20000000000.0, 30, 9999999999.0},
                            {0.11, 0, 0.11, 0},      {5999.9, 9999999999.0, 5999.9, 9999999999.0},
                            {-3, -0.001, 5999.9, -1}, {12.34, 7.5, 12.34, 7.5}};
  for (const PageCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.minutes) + " " + std::to_string(c.start));
    ASSERT_EQ(Set(nullptr, Array({0, 1, 0, 0, 0, 0, c.minutes, c.start})), hostapi::kOk);
    const std::vector<double> a = Get().array;
    EXPECT_EQ(a[6], c.storedMinutes);
    EXPECT_EQ(a[7], c.storedStart);
  }
}

TEST_F(ReportOptionsTest, ATooShortArrayEndsTheCommandAfterTheElementsBeforeIt) {
  SetNumberVar("_BUTTON", 7);
  // The dialog position is left out, so only the failure keeps the dialog away.
  EXPECT_EQ(Call("LCMSSetRptOptions", {1, Array({1, 1, 0, 1, 1})}), kArrayTooShort);
  EXPECT_EQ(LastRaisedText(), "Parameter 2:  the report options array has no element 6.");
  EXPECT_EQ(NumberVar("_BUTTON"), 7);
  const Report r = Get();
  EXPECT_EQ(r.orientation, 1);  // parameter 1 came before
  // The five elements that exist are stored before the missing sixth ends the command, and nothing
  // is rolled back.
  EXPECT_EQ(r.array, (std::vector<double>{1, 1, 0, 1, 1, 0, 30, 0}));

  // Multiple pages need element 7, and element 7 alone applied still needs 8.
  EXPECT_EQ(Set(nullptr, Array({0, 0, 0, 0, 0, 0})), kArrayTooShort);
  EXPECT_EQ(LastRaisedText(), "Parameter 2:  the report options array has no element 7.");
  EXPECT_EQ(Set(nullptr, Array({0, 0, 0, 0, 0, 0, 45})), kArrayTooShort);
  EXPECT_EQ(LastRaisedText(), "Parameter 2:  the report options array has no element 8.");
  EXPECT_EQ(Get().array, (std::vector<double>{0, 0, 0, 0, 0, 0, 45, 0}));
  EXPECT_EQ(Set(nullptr, Array({})), kArrayTooShort);
  EXPECT_EQ(LastRaisedText(), "Parameter 2:  the report options array has no element 1.");
}

TEST_F(ReportOptionsTest, AnArrayOfAnotherElementKindIsIgnored) {
  host::ObjectRef array = Array({1, 1, 1, 1, 1, 0, 45, 3});
  auto* record = const_cast<hostapi::ArrayObject*>(host::AsArray(array.get()));
  // The eight numbers are valid ones, so the changed kind is the one reason to ignore them; the
  // command still returns kOk.
  record->elementKind = 4;
  EXPECT_EQ(Set(nullptr, array), hostapi::kOk);
  record->elementKind = hostapi::kArrayElementDouble;
  EXPECT_EQ(Get().array, (std::vector<double>{0, 0, 0, 0, 0, 0, 30, 0}));
}

TEST_F(ReportOptionsTest, GetWithOnlyItsSecondParameterTouchesNoOtherVariable) {
  const std::size_t before = processor().Variables().size();
  ASSERT_EQ(Call("LCMSGetRptOptions", {nullptr, Name("only")}), hostapi::kOk);
  EXPECT_EQ(ArrayVar("only"), (std::vector<double>{0, 0, 0, 0, 0, 0, 30, 0}));
  // Comparing the count catches a write to some other variable, which the check of only could not
  // show.
  EXPECT_EQ(processor().Variables().size(), before + 1);
  ASSERT_EQ(Call("LCMSGetRptOptions", {Name("alone")}), hostapi::kOk);
  EXPECT_EQ(NumberVar("alone"), 2);
  EXPECT_EQ(processor().Variables().size(), before + 2);
}

TEST_F(ReportOptionsTest, RefusedWritesAndArraysPassTheHostsStatusOn) {
  platform::faults::FailCallWithArgument("host.SetNumericVariable", "o");
  EXPECT_EQ(Call("LCMSGetRptOptions", {Name("o"), Name("r")}), host::kInjectedFailure);
  EXPECT_EQ(ObjectVar("r"), nullptr);  // nothing after the refused write
  // Lifts the refusal of o, because the second part needs that write to succeed and the call to
  // fail at the array.
  platform::faults::Reset();
  platform::faults::FailCallWithArgument("host.CreateValueObject", std::to_string(host::kArrayTypeId));
  EXPECT_EQ(Call("LCMSGetRptOptions", {Name("o"), Name("r")}), host::kInjectedFailure);
  EXPECT_EQ(NumberVar("o"), 2);
  EXPECT_EQ(ObjectVar("r"), nullptr);
}

TEST_F(ReportOptionsTest, AnArrayThatCannotBeStoredIsReleasedAndReportedAsLocator24) {
  const std::size_t objectsBefore = processor().LiveObjects();
  platform::faults::FailCallWithArgument("host.AssignVariableObject", "r");
  // A failed store gives the plug-in's own status 11077 and a message, whereas the failures in the
  // test above return the host's status unchanged.
  EXPECT_EQ(Call("LCMSGetRptOptions", {nullptr, Name("r")}), 11077);
  EXPECT_EQ(LastRaisedText(), "Memory allocation failed in QUILLET.DLL (locator 24)");
  EXPECT_EQ(ObjectVar("r"), nullptr);
  // The new array is gone again; only the variable name made for the call is added.
  EXPECT_EQ(processor().LiveObjects(), objectsBefore + 1);
}

}  // namespace
}  // namespace options_test
