// The Peak Alignment dialog, opened by LCMSSetPkAlign and played by scripts.
#include <dlfcn.h>

#include <string>

#include "dialog_fixture.hpp"
#include "host/processor.hpp"
#include "host/pellimar_hooks.hpp"
#include "platform/dialog_calls.hpp"
#include "platform/dialog_procedure.hpp"
#include "platform/faults.hpp"
#include "platform/module.hpp"

namespace options_test {
namespace {

class PkAlignDialogTest : public DialogTest {
 protected:
  // LCMSSetPkAlign with the dialog; the given positions 1-6 first.
  hostapi::Status SetWithDialog(Given given) { return CallAt("LCMSSetPkAlign", 7, given); }
  std::vector<double> Get() { return GetPkAlign(); }
};

TEST_F(PkAlignDialogTest, OpensOnTheRecordWithTwoDecimalsAndEmptyUnsetStretchPeaks) {
  Script(R"(dialog 101
expect text 600 "1.50"
expect text 610 "0.00"
expect text 620 "0.20"
expect text 630 ""
expect text 640 "4.00"
expect text 650 "0.25"
press Cancel
)");
  // A stretch peak of exactly 0 counts as not set.
  ASSERT_EQ(SetWithDialog({{1, 1.5}, {4, 0}, {5, 4}, {6, 0.25}}), hostapi::kOk);
  ExpectScriptPlayed();
}

TEST_F(PkAlignDialogTest, AHalfSetStretchPairIsRefusedUntilBothAreSet) {
  Script(R"(expect text 630 "3.50"
expect text 640 ""
press OK
message OK
expect message "Error" "Both stretch peaks must be specified or must be empty."
type 640 "4"
press OK
)");
  ASSERT_EQ(SetWithDialog({{4, 3.5}, {5, -1}}), hostapi::kOk);
  ExpectScriptPlayed();
  ASSERT_EQ(script_->messageBoxes().size(), 1u);
  EXPECT_EQ(script_->messageBoxes()[0].icon, MB_ICONERROR);
  EXPECT_EQ(script_->messageBoxes()[0].buttons, MB_OK);
  EXPECT_EQ(NumberVar("_BUTTON"), 1);
  EXPECT_EQ(Get(), (std::vector<double>{0, 0, 0.2, 3.5, 4, 0.2}));
}

TEST_F(PkAlignDialogTest, ARefusedOkStoresNothingAndCancelKeepsTheCommandsValues) {
  Script(R"(type 600 "9"
press OK
message OK
press Cancel
)");
  // 0 and 4: the 0 shows as an empty box, so OK finds one stretch peak missing.
  ASSERT_EQ(SetWithDialog({{1, 2}, {4, 0}, {5, 4}}), hostapi::kOk);
  ExpectScriptPlayed();
  EXPECT_EQ(NumberVar("_BUTTON"), OlderHost() ? 0 : 2);  // the older host's procedure closes with 0
  EXPECT_EQ(Get(), (std::vector<double>{2, 0, 0.2, 0, 4, 0.2}));
}

struct LeaveCase {
  int box;
  std::string typed;
  std::string shown;
  std::string olderShown = {};  // where the older-host variant's plain reading shows another text
};

TEST_F(PkAlignDialogTest, EveryBoxHasItsLeaveRule) {
  const LeaveCase cases[] = {
      {600, "", "0.00"},    {600, "-2", "0.00"},  {600, "abc", "0.00"}, {610, "1.234", "1.23"},
      {610, " 7x", "7.00", "0.70"}, {620, "", "0.20"},    {620, "-2", "0.20"},  {620, "abc", "0.00"},
      {650, "-0.5", "0.20"}, {650, "1e400", "0.00", "1.40"}, {630, "", ""},      {630, "-1", ""},
      {640, "abc", ""},     {640, "0", ""},       {630, "2.5", "2.50"},
      // The unlimited boxes: the older host's plain reading stays finite
      // (its whole part saturates), the scan gives no number past a double.
      {600, "99999999999999999999.5", "100000000000000000000.00", "2147483647.50"},
      {610, "1" + std::string(400, '0'), "0.00", "2147483647.00"},
  };
  std::string lines;
  for (const LeaveCase& c : cases) {
    const int other = c.box == 600 ? 610 : 600;
    lines += "type " + std::to_string(c.box) + " \"" + c.typed + "\"\nfocus " + std::to_string(other) +
             "\nexpect text " + std::to_string(c.box) + " \"" +
             (OlderHost() && !c.olderShown.empty() ? c.olderShown : c.shown) + "\"\n";
  }
  Script(lines + "press Cancel\n");
  ASSERT_EQ(SetWithDialog({}), hostapi::kOk);
  ExpectScriptPlayed();
  EXPECT_EQ(Get(), (std::vector<double>{0, 0, 0.2, -1, -1, 0.2}));  // Cancel: nothing stored
}

TEST_F(PkAlignDialogTest, OkWithEnterAppliesTheFocusedBoxsRuleAndStoresAllSix) {
  Script(R"(type 610 "2.346"
type 630 "5"
type 640 "6.5"
type 600 "1.5xyz"
enter
)");
  ASSERT_EQ(SetWithDialog({}), hostapi::kOk);
  ExpectScriptPlayed();
  EXPECT_EQ(NumberVar("_BUTTON"), 1);
  // Values are read back as the boxes show them, with two decimals.
  EXPECT_EQ(Get(), (std::vector<double>{1.5, 2.35, 0.2, 5, 6.5, 0.2}));
}

TEST_F(PkAlignDialogTest, EmptiedStretchBoxesStoreMinusOne) {
  Script(R"(type 630 ""
type 640 ""
enter
)");
  ASSERT_EQ(SetWithDialog({{4, 3}, {5, 4}}), hostapi::kOk);
  ExpectScriptPlayed();
  EXPECT_EQ(Get(), (std::vector<double>{0, 0, 0.2, -1, -1, 0.2}));
}

TEST_F(PkAlignDialogTest, IsCentredOverTheProcessorsWindowWithCenterDialogOnTheOlderHost) {
  // The current dialog class centres itself; the older host's procedure
  // asks the host's CenterDialog.
  Observer observer;
  const platform::ScopedDialogFrontEnd answering(&observer);
  platform::faults::Reset();
  ASSERT_EQ(SetWithDialog({}), hostapi::kOk);
  EXPECT_EQ(platform::faults::CallCount("CenterDialog"), OlderHost() ? 1u : 0u);
  const RECT& owner = host::kOwnerWindowRect;
  // Within a pixel: an odd width has no whole-pixel middle.
  EXPECT_NEAR(observer.rect.left + observer.rect.right, owner.left + owner.right, 2);
  EXPECT_NEAR(observer.rect.top + observer.rect.bottom, owner.top + owner.bottom, 2);
  EXPECT_GT(observer.rect.right - observer.rect.left, 0);
}

TEST_F(PkAlignDialogTest, OlderHostExportsAPlainDialogProcedureRunWithTheClient) {
  QUILLET_OLDER_HOST_ONLY();
  // The host could run it itself: the exported procedure, the plug-in's
  // template 101 and the client record as the creation parameter.
  auto* procedure = reinterpret_cast<DLGPROC>(dlsym(plugin().library(), "PkAlignDlg"));
  ASSERT_NE(procedure, nullptr);
  Script(R"(dialog 101
expect text 600 "0.00"
type 600 "3.25"
type 610 "1"
press OK
)");
  const HINSTANCE module = platform::ModuleHandleOf(dlsym(plugin().library(), "OOCPSRV"));
  EXPECT_EQ(DialogBoxParamA(module, 101, processor().OwnerWindow(), procedure, reinterpret_cast<std::intptr_t>(client())),
            IDOK);
  ExpectScriptPlayed();
  EXPECT_EQ(Get(), (std::vector<double>{3.25, 1, 0.2, -1, -1, 0.2}));
}

}  // namespace
}  // namespace options_test
