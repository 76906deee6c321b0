// CLCMSRunDlg as LCMSSetRunOptions shows it: loading, the enable rules at
// every click, the mode radios, leaving the RT-window box, OK with its
// Sorvex checks and its stores before the framework's check, Cancel, Help,
// the owner and a script that does not fit.
#include "dialog_fixture.hpp"

#include "host/pellimar_hooks.hpp"
#include "platform/dialog_calls.hpp"
#include "platform/dialog_front_end.hpp"

namespace dialog_test {

using options_test::Given;

// Shows the run-options dialog through LCMSSetRunOptions, works its controls by number and checks
// what they show, what the record holds and which button _BUTTON reports: 1 for OK, 2 for Cancel.
// The set-up writes INI files that offer deconvolution and Sorvex; tests wanting another
// installation rewrite them before or during the dialog. SetQuietly prepares the record without a
// dialog. ShowWithScript and ShowWithSteps put a front end in place for one command, and a
// scripted test then has to look at ScriptFailure() to learn whether its expectations held.
void RunDialogTest::SetUp() {
  OptionsTest::SetUp();
  // Selects the [PCS,1] section, the one OfferDeconvolution writes.
  SetNumberVar("_INSTNUM", 1);
  SetTextVar("_EXEPATH$", folder_.path() + "/");
  // Matches the name of TORMA.INI, which ConfigureSorvex writes.
  SetTextVar("_APPNAME$", "TORMA");
  OfferDeconvolution(true);
  ConfigureSorvex();
}

void RunDialogTest::ConfigureSorvex(const std::string& path) {
  // Both programs are created as real files, because Sorvex counts as set up only when they can be
  // found. The path defaults to one that need not exist.
  WriteIni("TORMA.INI", "[SORVEX]\nFILE=" + ExistingFile("sorvex.exe") + "\nMACROFILE=" +
                            ExistingFile("sorvex.mac") + "\nPATH=" + path + "\n");
}

void RunDialogTest::OfferDeconvolution(bool offered) {
  WriteIni("korvane.ini", std::string("[PCS,1]\nMS_ES=") + (offered ? "1" : "0") + "\n");
}

hostapi::Status RunDialogTest::SetQuietly(Given given) {
  // Position 9 set to 0 keeps the dialog closed. The list is taken by value, so the caller's own
  // list stays as it was.
  given.emplace_back(9, 0);
  return CallAt("LCMSSetRunOptions", 13, given);
}

// A script that cannot be parsed fails the test here. One that stops fitting while it runs is only
// noted in failure_, which the test has to check itself.
hostapi::Status RunDialogTest::ShowWithScript(const std::string& text, Given given) {
  std::string error;
  // The name "run.ui" is what failure messages carry in front of the line number. The front end is
  // kept in a member so that tests can read its recorded dialogs and message boxes after the
  // command.
  script_ = platform::ScriptedFrontEnd::FromText("run.ui", text, &error);
  EXPECT_TRUE(script_) << error;
  // EXPECT_TRUE does not end the function, so without this return a null script would be used
  // below.
  if (!script_) return 0xFFFF;
  const platform::ScopedDialogFrontEnd answering(script_.get());
  const hostapi::Status status = CallAt("LCMSSetRunOptions", 13, given);
  failure_ = script_->TakeFailure().value_or("");
  // Lines never reached count as a failure too, for example when no dialog opened. They are asked
  // for only when nothing failed earlier, so the first cause is the one reported.
  if (failure_.empty()) failure_ = script_->Leftover().value_or("");
  return status;
}

hostapi::Status RunDialogTest::ShowWithSteps(StepsFrontEnd& steps, Given given) {
  // The steps are borrowed for this one call. failure_ is not touched, so a test using steps makes
  // its checks inside the callbacks or on the variables afterwards.
  const platform::ScopedDialogFrontEnd answering(&steps);
  return CallAt("LCMSSetRunOptions", 13, given);
}

namespace {

TEST_F(RunDialogTest, OpensOnTheDefaultsAndCancelLeavesTheRecordWithButtonTwo) {
  const quillet::RunOptions before = Record();
  // The click on 400 and the typed 50 change the dialog before Cancel, so an unchanged record
  // shows that the edits were dropped, not that there were none.
  EXPECT_EQ(ShowWithScript(
                "dialog 104\n"
                "expect text 440 \"1.0\"\nexpect text 510 \"20.0\"\n"
                "expect checked 450\nexpect unchecked 460\nexpect checked 490\nexpect unchecked 500\n"
                "expect unchecked 400\nexpect unchecked 410\nexpect unchecked 470\nexpect unchecked 480\n"
                "expect disabled 420\nexpect disabled 430\nexpect disabled 440\nexpect disabled 450\n"
                "expect disabled 460\nexpect disabled 470\nexpect enabled 480\n"
                "expect checked 515\nexpect enabled 520\nexpect unchecked 520\n"
                "expect enabled 530\nexpect unchecked 530\nexpect disabled 540\nexpect disabled 550\n"
                "expect focus 400\n"
                "click 400\ntype 510 \"50\"\n"
                "press Cancel\n"),
            hostapi::kOk);
  EXPECT_EQ(ScriptFailure(), "");
  EXPECT_EQ(NumberVar("_BUTTON"), 2.0);
  EXPECT_EQ(Record(), before);
}

TEST_F(RunDialogTest, OpensOnTheValuesTheCommandHasJustApplied) {
  const std::string file = ExistingFile("run7.svx");
  // Position 3 is 0, the absolute mode, so 250 keeps its value and gets two decimals. The 150
  // given for the ion percentage appears as 99.0, its upper limit. Position 7 is 0, so radio 500
  // is the checked one of its pair.
  EXPECT_EQ(ShowWithScript("expect checked 410\nexpect enabled 440\nexpect text 440 \"250.00\"\n"
                           "expect checked 460\nexpect unchecked 450\nexpect checked 500\nexpect unchecked 490\n"
                           "expect text 510 \"99.0\"\nexpect checked 470\nexpect checked 480\nexpect checked 400\n"
                           "expect checked 520\nexpect checked 530\nexpect enabled 540\nexpect enabled 550\n"
                           "expect text 540 \"" + file + "\"\nexpect selected 540 \"" + file + "\"\n"
                           "press Cancel\n",
                           {{1, 1}, {2, 250}, {3, 0}, {4, 1}, {5, 1}, {6, 1}, {7, 0}, {8, 150}, {10, 1}, {11, 1},
                            {12, file.c_str()}}),
            hostapi::kOk);
  EXPECT_EQ(ScriptFailure(), "");
}

TEST_F(RunDialogTest, WithoutDeconvolutionOfferedItsBoxIsOffAndDisabledAndOkStoresZero) {
  // Stores a 1 while deconvolution is still offered. Only then can the 0 found at the end be the
  // work of OK.
  SetQuietly({{5, 1}});
  ASSERT_EQ(Record().runDeconvolution, 1);
  OfferDeconvolution(false);
  ShowWithScript("expect unchecked 520\nexpect disabled 520\npress OK\n");
  EXPECT_EQ(ScriptFailure(), "");
  EXPECT_EQ(NumberVar("_BUTTON"), 1.0);
  EXPECT_EQ(Record().runDeconvolution, 0);
}

TEST_F(RunDialogTest, WithoutSorvexSetUpItsBoxesAreOffEmptyAndDisabledAndOkStoresThat) {
  const std::string file = ExistingFile("run7.svx");
  SetQuietly({{11, 1}, {12, file.c_str()}});
  ASSERT_EQ(Record().runSorvex, 1);
  // The macro file exists and only the program is missing, which is enough for Sorvex to count as
  // not set up.
  WriteIni("TORMA.INI", "[SORVEX]\nFILE=" + folder_.File("missing.exe") + "\nMACROFILE=" +
                            ExistingFile("sorvex.mac") + "\nPATH=C:\\Sorvex\n");
  // Two clicks on 515 bring it back to where it was but run the enable rules twice; they must not
  // open the Sorvex controls.
  ShowWithScript(
      "expect unchecked 530\nexpect disabled 530\nexpect text 540 \"\"\nexpect disabled 540\nexpect disabled 550\n"
      "click 515\nclick 515\nexpect disabled 530\nexpect disabled 540\nexpect disabled 550\n"
      "press OK\n");
  EXPECT_EQ(ScriptFailure(), "");
  EXPECT_EQ(Record().runSorvex, 0);
  EXPECT_EQ(Record().sorvexFile, "");
}

TEST_F(RunDialogTest, EnableRulesHoldAtEveryClick) {
  // Three clicks leave 530 checked, one leaves 520 checked, and 540 stays empty. The last click on
  // 515 switches it off, without which OK would refuse the empty file name.
  EXPECT_EQ(ShowWithScript(
                // 410 opens and closes the peak-matching controls.
                "click 410\nexpect enabled 420\nexpect enabled 430\nexpect enabled 440\nexpect enabled 450\n"
                "expect enabled 460\nexpect enabled 470\n"
                "click 410\nexpect disabled 420\nexpect disabled 430\nexpect disabled 440\nexpect disabled 450\n"
                "expect disabled 460\nexpect disabled 470\n"
                // 530 opens and closes the file box and Browse.
                "click 530\nexpect enabled 540\nexpect enabled 550\n"
                "click 530\nexpect disabled 540\nexpect disabled 550\nclick 530\nclick 520\n"
                // 515 off closes 520, 530, 540 and 550 and keeps their states.
                "click 515\nexpect disabled 520\nexpect disabled 530\nexpect disabled 540\nexpect disabled 550\n"
                "expect checked 520\nexpect checked 530\n"
                // 515 on again opens them as the states say.
                "click 515\nexpect enabled 520\nexpect enabled 530\nexpect enabled 540\nexpect enabled 550\n"
                "click 515\n"
                "press OK\n"),
            hostapi::kOk);
  EXPECT_EQ(ScriptFailure(), "");
  // With 515 off no file check is made, and the boxes are stored as shown.
  EXPECT_EQ(NumberVar("_BUTTON"), 1.0);
  // Box 515 is what this field stores.
  EXPECT_EQ(Record().filteredRawData, 0);
  EXPECT_EQ(Record().runDeconvolution, 1);
  EXPECT_EQ(Record().runSorvex, 1);
  EXPECT_EQ(Record().sorvexFile, "");
}

TEST_F(RunDialogTest, AClickOn515AsksTheInstallationAgain) {
  StepsFrontEnd steps;
  // Without this flag the test would pass even if the dialog never opened, as the other checks sit
  // inside the callback.
  bool seen = false;
  steps.onDialog = [&](platform::DialogWindow& dialog) {
    seen = true;
    // Opens 540 and 550 first, so that finding them disabled later is a real change.
    dialog.Click(530);
    EXPECT_TRUE(dialog.Find(520)->enabled());
    EXPECT_TRUE(dialog.Find(540)->enabled());
    // The installation changes while the dialog is open.
    OfferDeconvolution(false);
    // The new file names neither FILE nor MACROFILE, so Sorvex is no longer set up.
    WriteIni("TORMA.INI", "[SORVEX]\nPATH=C:\\Sorvex\n");
    // Off and on again: 515 ends checked, so the controls below are disabled because of the new
    // INI files and not because of 515.
    dialog.Click(515);
    dialog.Click(515);
    EXPECT_FALSE(dialog.Find(520)->enabled());
    EXPECT_FALSE(dialog.Find(530)->enabled());
    EXPECT_FALSE(dialog.Find(540)->enabled());
    EXPECT_FALSE(dialog.Find(550)->enabled());
    // A click on 515 closes a control without clearing it. Opening the dialog on such an
    // installation does clear it.
    EXPECT_TRUE(dialog.Find(530)->checked());
    dialog.Click(IDCANCEL);
  };
  ShowWithSteps(steps);
  EXPECT_TRUE(seen);
}

TEST_F(RunDialogTest, ModeRadiosPutTheirStartingValueAlsoWhenAlreadySelected) {
  // 450 is selected from the start, so the first click on it already covers the repeated choice:
  // the typed 42 gives way to 1.0. For 460 the starting value is 0.10.
  ShowWithScript(
      "click 410\n"
      "type 440 \"42\"\nclick 450\nexpect text 440 \"1.0\"\n"
      "click 460\nexpect text 440 \"0.10\"\nexpect checked 460\nexpect unchecked 450\n"
      "type 440 \"42\"\nclick 460\nexpect text 440 \"0.10\"\n"
      "click 450\nexpect text 440 \"1.0\"\n"
      "press Cancel\n");
  EXPECT_EQ(ScriptFailure(), "");
}

struct LeaveCase {
  bool relative;
  const char* typed;
  const char* shown;
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
  *os << (c.relative ? "relative " : "absolute ") << ::testing::PrintToString(std::string(c.typed));
}

class LeavingTheRtWindow : public RunDialogTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingTheRtWindow, LimitsAndReformatsTheBox) {
  const LeaveCase& c = GetParam();
  // The radio is clicked before typing, since a click on it overwrites box 440. Moving the focus
  // to 510 is what makes the dialog treat 440 as left.
  ShowWithScript(std::string("click 410\n") + (c.relative ? "click 450\n" : "click 460\n") + "type 440 \"" +
                     c.typed + "\"\nfocus 510\nexpect text 440 \"" + c.shown + "\"\npress Cancel\n");
  EXPECT_EQ(ScriptFailure(), "");
}

// Relative windows end at 99 and show one decimal, absolute ones end at 1000 and show two. So 250
// becomes 99.0 in one mode and 250.00 in the other, and -3 is raised to 0.00. Text that is no
// number reads as 0, and a decimal comma is accepted. 0.25 lies exactly between two one-decimal
// values and shows as 0.2.
INSTANTIATE_TEST_SUITE_P(Cases, LeavingTheRtWindow,
                         ::testing::Values(LeaveCase{true, "250", "99.0"}, LeaveCase{true, "1000.5", "99.0"},
                                           LeaveCase{true, "0.25", "0.2"}, LeaveCase{false, "250", "250.00"},
                                           LeaveCase{false, "1000.5", "1000.00"}, LeaveCase{false, "0.25", "0.25"},
                                           LeaveCase{false, "-3", "0.00"}, LeaveCase{true, "abc", "0.0"},
                                           LeaveCase{true, "3,5", "3.5"},
                                           // Typing stops at 8 characters: 12345678 of 123456789.
                                           LeaveCase{false, "123456789", "1000.00"}));

TEST_F(RunDialogTest, OkStoresEveryControl) {
  const std::string file = ExistingFile("run7.svx");
  // The order matters: 410 and 530 open the boxes typed into later, and 460 comes before the 12.5
  // because choosing a mode resets box 440.
  ShowWithScript("click 400\nclick 410\nclick 460\ntype 440 \"12.5\"\nclick 470\nclick 480\nclick 500\n"
                 "type 510 \"33.3\"\nclick 520\nclick 530\ntype 540 \"" + file + "\"\npress OK\n");
  EXPECT_EQ(ScriptFailure(), "");
  EXPECT_EQ(NumberVar("_BUTTON"), 1.0);
  const quillet::RunOptions& r = Record();
  EXPECT_EQ(r.smoothMsChromatogram, 1);
  EXPECT_EQ(r.useLcAndMs, 1);
  EXPECT_EQ(r.rtWindowRelative, 0);
  EXPECT_EQ(r.rtWindow, 12.5);
  EXPECT_EQ(r.alignChromatograms, 1);
  EXPECT_EQ(r.textReportToScreen, 1);
  EXPECT_EQ(r.averageAtHalfHeight, 0);
  // 33.3 has no exact binary form, unlike the 12.5 above, so the comparison allows for rounding.
  EXPECT_DOUBLE_EQ(r.ionAbundancePercent, 33.3);
  EXPECT_EQ(r.runDeconvolution, 1);
  EXPECT_EQ(r.runSorvex, 1);
  EXPECT_EQ(r.sorvexFile, file);
  // 515 was never clicked; its checked starting state is stored.
  EXPECT_EQ(r.filteredRawData, 1);
}

TEST_F(RunDialogTest, WithPeakMatchingOffOkKeepsTheStoredWindow) {
  // Puts 7.5 into the record, a value that differs from both the default and the 42 typed below.
  SetQuietly({{1, 1}, {2, 7.5}});
  StepsFrontEnd steps;
  steps.onDialog = [](platform::DialogWindow& dialog) {
    dialog.Type(440, "42", false);
    dialog.Click(410);  // off: the box keeps showing 42.0
    dialog.Click(IDOK);
  };
  ShowWithSteps(steps);
  EXPECT_EQ(NumberVar("_BUTTON"), 1.0);
  EXPECT_EQ(Record().useLcAndMs, 0);
  // The switch itself was stored as off, but the 42 in the closed box was not taken over.
  EXPECT_EQ(Record().rtWindow, 7.5);
}

struct SorvexRefusal {
  const char* typed;  // into 540; "" leaves it empty
  const char* message;
};

void PrintTo(const SorvexRefusal& c, std::ostream* os) { *os << "typed " << ::testing::PrintToString(std::string(c.typed)); }

class OkRefusedForTheSorvexFile : public RunDialogTest, public ::testing::WithParamInterface<SorvexRefusal> {};

TEST_P(OkRefusedForTheSorvexFile, ShowsTheMessageMovesTheFocusTo540AndStoresNothing) {
  const quillet::RunOptions before = Record();
  // The click on 400 would show up in the record if any store came before the Sorvex checks. An
  // empty `typed` leaves out the "type" line altogether.
  ShowWithScript(std::string("click 400\nclick 530\n") +
                 (*GetParam().typed != '\0' ? std::string("type 540 \"") + GetParam().typed + "\"\n" : "") +
                 "press OK\nmessage OK\n"
                 "expect message \"Sorvex File Error\" \"" + GetParam().message + "\"\n"
                 "expect focus 540\n"
                 "press Cancel\n");
  EXPECT_EQ(ScriptFailure(), "");
  ASSERT_EQ(script()->messageBoxes().size(), 1u);
  EXPECT_EQ(script()->messageBoxes()[0].buttons, MB_OK);
  // The refused OK leaves the dialog open, so the button reported is the Cancel that finally
  // closed it.
  EXPECT_EQ(NumberVar("_BUTTON"), 2.0);
  EXPECT_EQ(Record(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, OkRefusedForTheSorvexFile,
                         ::testing::Values(SorvexRefusal{"", "Must specify a Sorvex file."},
                                           SorvexRefusal{"/no/such/run.svx", "Sorvex file does not exist."}));

TEST_F(RunDialogTest, TheFrameworkCheckFailsAfterTheStoresThenCancelKeepsThemWithButtonTwo) {
  // OK stores the controls first and only then runs the framework's range check on 510. The check
  // refuses -5, but the two clicked boxes are already in the record and the percentage is stored
  // as 0, its lower limit. Cancel does not take any of that back.
  ShowWithScript(
      "click 400\nclick 480\ntype 510 \"-5\"\n"
      "press OK\nmessage OK\n"
      "expect message \"Run Options\" \"Enter a number from 0 to 99.\"\n"
      "expect focus 510\nexpect selected 510 \"-5\"\n"
      "press Cancel\n");
  EXPECT_EQ(ScriptFailure(), "");
  EXPECT_EQ(NumberVar("_BUTTON"), 2.0);
  EXPECT_EQ(Record().smoothMsChromatogram, 1);
  EXPECT_EQ(Record().textReportToScreen, 1);
  EXPECT_EQ(Record().ionAbundancePercent, 0.0);
}

TEST_F(RunDialogTest, TheFrameworkWantsANumberWhereParseSimpleNumberReadsOne) {
  ShowWithScript(
      "type 510 \"3,5\"\npress OK\nmessage OK\n"
      "expect message \"Run Options\" \"Enter a number.\"\npress Cancel\n");
  EXPECT_EQ(ScriptFailure(), "");
  // The dialog's own reading accepts the comma and stores 3.5 before the framework refuses the
  // same text.
  EXPECT_EQ(Record().ionAbundancePercent, 3.5);
  EXPECT_EQ(NumberVar("_BUTTON"), 2.0);
}

TEST_F(RunDialogTest, AScriptThatDoesNotFitIsReportedWithItsLineAndTheDialogCancelled) {
  const quillet::RunOptions before = Record();
  ShowWithScript("click 400\nclick 999\npress OK\n");
  EXPECT_EQ(ScriptFailure(), "run.ui:2: dialog 104 \"Run Options\" has no control 999");
  EXPECT_EQ(NumberVar("_BUTTON"), 2.0);
  EXPECT_EQ(Record(), before);
}

TEST_F(RunDialogTest, ARefusedWriteOfTheResultIsNotLookedAt) {
  platform::faults::FailCallWithArgument("host.SetNumericVariable", "_BUTTON");
  EXPECT_EQ(ShowWithScript("press OK\n"), hostapi::kOk);
  EXPECT_EQ(ScriptFailure(), "");
  // The variable was never written, yet the command above still returned kOk.
  EXPECT_EQ(NumberVar("_BUTTON"), std::nullopt);
}

TEST_F(RunDialogTest, AnUnreadableInstrumentNumberOffersDeconvolution) {
  // The INI file says that deconvolution is not offered, so an enabled 520 can come only from the
  // failed read of the instrument number. The clicks on 515 make the dialog ask again, with the
  // same outcome.
  OfferDeconvolution(false);
  platform::faults::FailCallWithArgument("host.GetNumericVariable", "_INSTNUM");
  ShowWithScript("expect enabled 520\nclick 520\nclick 515\nclick 515\nexpect enabled 520\npress OK\n");
  EXPECT_EQ(ScriptFailure(), "");
  EXPECT_EQ(Record().runDeconvolution, 1);
  EXPECT_EQ(Pending(), 0);  // each failed read was withdrawn
}

TEST_F(RunDialogTest, HelpWithoutAHelpFolderOpensTheBareFileName) {
  platform::faults::FailCallWithArgument("host.GetStringVariable", "_HELPPATH$");
  // Drops requests from earlier tests, so that the single one expected below is this test's own.
  pellimar::ClearHelpRequests();
  ShowWithScript("press 560\npress Cancel\n");
  const auto requests = pellimar::HelpRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].file, "QUILLET.HLP");
}

TEST_F(RunDialogTest, AMessageBoxThatCannotBeShownStillKeepsTheDialogOpen) {
  platform::faults::FailEveryCall("MessageBoxA");
  // 530 is checked with no file typed, so OK is refused. There is no "message OK" line because the
  // failing box never asks for an answer.
  ShowWithScript("click 530\npress OK\nexpect focus 540\npress Cancel\n");
  EXPECT_EQ(ScriptFailure(), "");
  EXPECT_EQ(NumberVar("_BUTTON"), 2.0);
}

TEST_F(RunDialogTest, PositionNineZeroShowsNoDialog) {
  ShowWithScript("press OK\n", {{9, 0}});
  EXPECT_EQ(ScriptFailure(), "run.ui:1: no dialog is open for this line");
  EXPECT_EQ(NumberVar("_BUTTON"), std::nullopt);
}

}  // namespace
}  // namespace dialog_test
