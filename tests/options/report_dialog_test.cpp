// The Print Options dialog, opened by LCMSSetRptOptions and played by scripts.
#include <string>

#include "dialog_fixture.hpp"
#include "host/objects.hpp"
#include "host/pellimar_hooks.hpp"
#include "host/processor.hpp"
#include "platform/module.hpp"

namespace options_test {
namespace {

class ReportDialogTest : public DialogTest {
 protected:
  // Reads the record back through LCMSGetRptOptions, which fills the variable o as well as the
  // array named here, so a test that looks at o must call this first. A variable that holds no
  // array gives an empty vector.
  std::vector<double> Stored(const char* variable = "r") {
    EXPECT_EQ(Call("LCMSGetRptOptions", {Name("o"), Name(variable)}), hostapi::kOk);
    const hostapi::ArrayObject* a = host::AsArray(ObjectVar(variable));
    if (a == nullptr) return {};
    const auto* v = static_cast<const double*>(a->elements);
    return std::vector<double>(v, v + a->count);
  }
};

// 710 and 720 each open the page controls, 780 to 840, which close once neither is set. Choosing
// 780 closes the boxes 800 and 830 but leaves 790 open as the way back. Each script line works on
// the state the one before it left.
TEST_F(ReportDialogTest, OpensOnTheRecordWithThePageControlsClosedWithoutAChromatogram) {
  Script(R"(dialog 102
expect checked 760
expect unchecked 750
expect checked 790
expect text 800 "30.0"
expect text 830 "0.0"
expect disabled 780
expect disabled 790
expect disabled 800
expect disabled 810
expect disabled 820
expect disabled 830
expect disabled 840
click 710
expect enabled 780
expect enabled 800
expect enabled 840
click 780
expect disabled 800
expect disabled 830
expect enabled 790
click 790
expect enabled 830
click 710
click 720
expect enabled 810
click 720
expect disabled 790
press Cancel
)");
  ASSERT_EQ(Call("LCMSSetRptOptions", {}), hostapi::kOk);
  ExpectScriptPlayed();
  EXPECT_EQ(NumberVar("_BUTTON"), OlderHost() ? 0 : 2);  // the older host's procedure closes with 0
}

// When the focus leaves 800, its value is held between 0.1 and 6000, and text that is no number
// becomes 0.1; typing stops at 10 characters. In 830 a negative number becomes -1.0, and text that
// is no number 0.0.
TEST_F(ReportDialogTest, TheBoxesLimitWhatIsLeftInThem) {
  Script(R"(type 800 "0.05"
focus 830
expect text 800 "0.1"
type 800 "7000"
focus 830
expect text 800 "6000.0"
type 800 "abc"
focus 830
expect text 800 "0.1"
type 800 "12345678901234"
expect text 800 "1234567890"
type 830 "-0.5"
focus 800
expect text 830 "-1.0"
type 830 "abc"
focus 800
expect text 830 "0.0"
press Cancel
)");
  // Element 1 is set and element 5 clear, so that 800 and 830 are open to typing.
  ASSERT_EQ(Call("LCMSSetRptOptions", {nullptr, Array({0, 1, 0, 0, 0, 0, 30, 0})}), hostapi::kOk);
  ExpectScriptPlayed();
}

TEST_F(ReportDialogTest, OkWithEnterInTheStartBoxStoresMinusOne) {
  // Enter comes while 830 still has the focus, so OK itself must apply the box's rule and turn -3
  // into -1.
  Script(R"(type 830 "-3"
enter
)");
  ASSERT_EQ(Call("LCMSSetRptOptions", {nullptr, Array({0, 1, 0, 0, 0, 0, 30, 5})}), hostapi::kOk);
  ExpectScriptPlayed();
  EXPECT_EQ(NumberVar("_BUTTON"), 1);
  EXPECT_EQ(Stored()[7], -1);
}

TEST_F(ReportDialogTest, OkReadsTheBoxesAsTheyShowTheirValues) {
  Script("press OK\n");
  // The boxes show one decimal, so 12.34 and 2.26 are stored as 12.3 and 2.3 though nothing was
  // typed. Element 2 keeps the page controls open; OK does not store closed ones.
  ASSERT_EQ(Call("LCMSSetRptOptions", {nullptr, Array({0, 0, 1, 0, 0, 0, 12.34, 2.26})}), hostapi::kOk);
  ExpectScriptPlayed();
  EXPECT_EQ(Stored(), (std::vector<double>{0, 0, 1, 0, 0, 0, 12.3, 2.3}));
}

TEST_F(ReportDialogTest, OkStoresEveryControlInItsField) {
  // 710 must be clicked before the typing, since 800 and 830 are closed until then.
  Script(R"(click 750
click 700
click 730
click 740
click 710
type 800 "45"
type 830 "3.5"
press OK
)");
  ASSERT_EQ(Call("LCMSSetRptOptions", {}), hostapi::kOk);
  ExpectScriptPlayed();
  EXPECT_EQ(Stored(), (std::vector<double>{1, 1, 0, 1, 1, 0, 45, 3.5}));
  EXPECT_EQ(NumberVar("o"), 1);
}

TEST_F(ReportDialogTest, WithoutAChromatogramOkKeepsThePageValues) {
  // The command leaves multiple pages of 45 min; the dialog's boxes change but are closed to OK.
  Script(R"(type 800 "99"
click 780
click 710
expect disabled 800
expect disabled 780
expect checked 780
press OK
)");
  ASSERT_EQ(Call("LCMSSetRptOptions", {nullptr, Array({0, 1, 0, 0, 0, 0, 45, 2})}), hostapi::kOk);
  ExpectScriptPlayed();
  // Only element 1 changes, cleared by the click on 710. 99 was typed and 780 chosen while the
  // controls were open, yet elements 6 and 5 stay 45 and 0.
  EXPECT_EQ(Stored(), (std::vector<double>{0, 0, 0, 0, 0, 0, 45, 2}));
}

TEST_F(ReportDialogTest, ASinglePageKeepsThePageValues) {
  Script(R"(click 780
type 800 "99"
press OK
)");
  // 800 is closed once 780 is chosen: the script cannot type into it.
  ASSERT_EQ(Call("LCMSSetRptOptions", {nullptr, Array({0, 1, 0, 0, 0, 0, 45, 2})}), hostapi::kOk);
  const std::optional<std::string> failure = script_->TakeFailure();
  ASSERT_TRUE(failure.has_value());
  EXPECT_NE(failure->find("test.ui:2"), std::string::npos) << *failure;
  EXPECT_NE(failure->find("disabled"), std::string::npos) << *failure;

  Script(R"(click 780
press OK
)");
  // This call passes no values: the 45 and 2 expected below are still those of the first call.
  ASSERT_EQ(Call("LCMSSetRptOptions", {}), hostapi::kOk);
  ExpectScriptPlayed();
  EXPECT_EQ(Stored(), (std::vector<double>{0, 1, 0, 0, 0, 1, 45, 2}));
}

TEST_F(ReportDialogTest, CancelKeepsWhatTheCommandApplied) {
  Script(R"(click 700
click 760
press Cancel
)");
  // These values are in the record before the dialog opens, so Cancel drops only the two clicks.
  ASSERT_EQ(Call("LCMSSetRptOptions", {1, Array({0, 1, 1, 0, 0, 0, 50, 4})}), hostapi::kOk);
  ExpectScriptPlayed();
  EXPECT_EQ(NumberVar("_BUTTON"), OlderHost() ? 0 : 2);  // the older host's procedure closes with 0
  EXPECT_EQ(Stored(), (std::vector<double>{0, 1, 1, 0, 0, 0, 50, 4}));
  EXPECT_EQ(NumberVar("o"), 1);
}

TEST_F(ReportDialogTest, ATooShortArrayShowsNoDialog) {
  Script("press OK\n");
  // A closed dialog leaves 1 for OK and 0 or 2 for Cancel, so finding 7 again shows that _BUTTON
  // was not written. The array below has five elements where the record has eight.
  SetNumberVar("_BUTTON", 7);
  EXPECT_EQ(Call("LCMSSetRptOptions", {nullptr, Array({1, 1, 1, 1, 1})}), 11021);
  EXPECT_TRUE(script_->Leftover().has_value());  // no dialog played its line
  EXPECT_EQ(NumberVar("_BUTTON"), 7);
}

}  // namespace
}  // namespace options_test
