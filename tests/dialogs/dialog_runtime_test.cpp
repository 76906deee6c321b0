// The runtime under a framework dialog: templates, clicks and radio groups,
// focus loss, the modal result, data exchange and its failures, message
// boxes, centring, and the immediate front ends.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/dialog_calls.hpp"
#include "platform/dialog_resources.hpp"
#include "platform/faults.hpp"
#include "platform/module.hpp"
#include "test_dialog.hpp"

namespace dialog_test {
namespace {

class DialogRuntimeTest : public DialogTest {};

// A doubled ampersand stands for a plain one and marks no key, so in "Fish && &chips" the key is
// the letter after the third ampersand, given in upper case. A text without a mark gives a zero
// character.
TEST_F(DialogRuntimeTest, TemplateTextsShowWithoutTheirAccessKeyMark) {
  EXPECT_EQ(platform::ShownText("&Browse..."), "Browse...");
  EXPECT_EQ(platform::ShownText("Fish && &Chips"), "Fish & Chips");
  EXPECT_EQ(platform::AccessKey("Fish && &chips"), 'C');
  EXPECT_EQ(platform::AccessKey("浏览(&B)..."), 'B');
  EXPECT_EQ(platform::AccessKey("OK"), '\0');
}

TEST_F(DialogRuntimeTest, TemplateFollowsTheResourceLanguageAndFallsBackToEnglish) {
  const HINSTANCE module = AfxGetResourceHandle();
  ASSERT_NE(platform::FindDialogTemplate(module, kSampleTemplate), nullptr);
  EXPECT_STREQ(platform::FindDialogTemplate(module, kSampleTemplate)->caption, "Sample");
  {
    // The language holds only as long as this object lives, hence the block around it.
    const platform::ScopedResourceLanguage chinese("zh-CN");
    EXPECT_STREQ(platform::FindDialogTemplate(module, kSampleTemplate)->caption, "样例");
  }
  // The sample has no German template, so the English one is found.
  const platform::ScopedResourceLanguage german("de");
  EXPECT_STREQ(platform::FindDialogTemplate(module, kSampleTemplate)->caption, "Sample");
  // No template has the number 901 in any language; the tests below use it as the missing dialog.
  EXPECT_EQ(platform::FindDialogTemplate(module, 901), nullptr);
}

TEST_F(DialogRuntimeTest, MissingTemplateGivesMinusOneWithoutAskingTheFrontEnd) {
  auto& script = Script("press OK\n");
  CDialog dialog(901);
  EXPECT_EQ(dialog.DoModal(), -1);
  // The script's line is still unused, which shows that the front end was never asked to run a
  // dialog.
  EXPECT_EQ(script.Leftover().value_or(""), "test.ui:1: no dialog is open for this line");
}

// The script first checks what the members put into the controls and then changes them; OK carries
// the values back. "type" replaces the text of a box, and the blanks around the 7 do not keep it
// from being read as a number.
TEST_F(DialogRuntimeTest, OkExchangesTheDataAndEndsWithOne) {
  Script(
      "dialog 900\n"
      "expect text 30 \"5\"\n"
      "expect checked 20\n"
      "click 10\n"
      "type 30 \"12.5\"\n"
      "type 31 \" 7 \"\n"
      "press OK\n");
  SampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(Failure(), "");
  EXPECT_EQ(dialog.keep, 1);
  EXPECT_EQ(dialog.number, 12.5);
  EXPECT_EQ(dialog.whole, 7);
}

TEST_F(DialogRuntimeTest, CancelEndsWithTwoAndLeavesTheMembers) {
  Script("type 30 \"12.5\"\npress Cancel\n");
  SampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // The box held "12.5" when the dialog closed, but without OK nothing is copied back to the
  // member.
  EXPECT_EQ(dialog.number, 5.0);
}

// Choosing 21 clears 20 and the other way round, while 10 lies outside their group and flips with
// each click. Two clicks therefore leave it unchecked again.
TEST_F(DialogRuntimeTest, RadioButtonsSwitchWithinTheirGroupAndCheckBoxesToggle) {
  Script(
      "click 21\nexpect checked 21\nexpect unchecked 20\nexpect unchecked 10\n"
      "click 20\nexpect checked 20\nexpect unchecked 21\n"
      "click 10\nclick 10\nexpect unchecked 10\n"
      "press Cancel\n");
  SampleDialog dialog;
  dialog.DoModal();
  EXPECT_EQ(Failure(), "");
  // Only the bound clicks reach handlers, in order.
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"click 20", "click 10", "click 10"}));
}

// Typing puts the focus into 30, so the click on 10 first takes it away: the loss is heard before
// the click. Moving from 30 to 31 gives the second loss, and leaving 10 or 31 is not recorded, as
// the sample dialog binds nothing to it.
TEST_F(DialogRuntimeTest, LeavingABoxSendsItsFocusLossBeforeTheClickThatMovedTheFocus) {
  Script("type 30 \"7\"\nclick 10\nfocus 30\nfocus 31\npress Cancel\n");
  SampleDialog dialog;
  dialog.DoModal();
  EXPECT_EQ(Failure(), "");
  EXPECT_EQ(dialog.events, (std::vector<std::string>{"leave 30 \"7\"", "click 10", "leave 30 \"7\""}));
}

// The sample dialog with one more entry: leaving any control from 31 to 39.
class RangeDialog : public SampleDialog {
 public:
  // Chains to the sample dialog's map, so that the entries for 30 and 10 still work beside the new
  // one. The map is handed out by pointer and has to outlive the call, hence the statics.
  const DialogMessageMap* GetMessageMap() const override {
    static const DialogMessageMapEntry entries[] = {OnKillFocusRange(31, 39, &RangeDialog::OnLeaveRange)};
    static const DialogMessageMap map{SampleDialog::GetMessageMap(), entries, std::size(entries)};
    return &map;
  }

 private:
  void OnLeaveRange(int id) { events.push_back("leave range " + std::to_string(id)); }
};

// The focus starts on 10, so the first line of the script leaves a control outside the range and
// records nothing. Each later move leaves 31, 30 and 31 in turn.
TEST_F(DialogRuntimeTest, ARangeEntryHearsEveryControlOfItsRangeAndTellsWhichOne) {
  Script("focus 31\nfocus 30\nfocus 31\nclick 10\npress Cancel\n");
  RangeDialog dialog;
  dialog.DoModal();
  EXPECT_EQ(Failure(), "");
  // 30 lies before the range and has its own entry; 31 is in it.
  EXPECT_EQ(dialog.events,
            (std::vector<std::string>{"leave range 31", "leave 30 \"5\"", "leave range 31", "click 10"}));
}

TEST_F(DialogRuntimeTest, FirstFocusGoesToTheFirstTabStopAndFocusSelectsAnEditBoxsText) {
  Script("expect focus 10\nfocus 30\nexpect selected 30 \"5\"\npress Cancel\n");
  SampleDialog dialog;
  dialog.DoModal();
  EXPECT_EQ(Failure(), "");
}

// Box 30 takes six characters. Typing seven keeps the first six, and appending "3456789" to "12"
// has room for four more, so both ways end at "123456".
TEST_F(DialogRuntimeTest, TypingStopsAtTheLimitWhileCodeMaySetLongerTexts) {
  Script(
      "type 30 \"1234567\"\nexpect text 30 \"123456\"\n"
      "type 30 \"12\"\nappend 30 \"3456789\"\nexpect text 30 \"123456\"\n"
      "press Cancel\n");
  SampleDialog dialog;
  dialog.DoModal();
  EXPECT_EQ(Failure(), "");
}

// The framework's checks on OK: the message, the focus back in the box with
// its text selected, the dialog still open; a later OK can still succeed.
struct ExchangeFailure {
  // One refused entry: the language the dialog is shown in, the control's number as the script
  // writes it, the text typed there, and the message expected in that language.
  const char* language;
  const char* box;
  const char* text;
  const char* message;
};

void PrintTo(const ExchangeFailure& c, std::ostream* os) {
  *os << c.language << " box " << c.box << " " << ::testing::PrintToString(std::string(c.text));
}

class DataExchangeFailureTest : public DialogTest, public ::testing::WithParamInterface<ExchangeFailure> {};

// The final "4" lies within both ranges, 0 to 50 for box 30 and 1 to 9 for box 31, so one
// correction lets the second OK succeed in every case.
TEST_P(DataExchangeFailureTest, ShowsTheMessageAndKeepsTheDialogOpenWithTheFocusInTheBox) {
  const ExchangeFailure& c = GetParam();
  const platform::ScopedResourceLanguage inLanguage(c.language);
  const std::string caption = std::string(c.language) == "en" ? "Sample" : "样例";
  // The message box is answered before the script looks at anything, since the dialog goes on only
  // after that. The checks that follow then see the state in which the user gets the dialog back.
  auto& script = Script(std::string("type ") + c.box + " \"" + c.text +
                        "\"\n"
                        "press OK\n"
                        "message OK\n"
                        "expect message \"" + caption + "\" \"" + c.message +
                        "\"\n"
                        "expect focus " + c.box + "\n" + "expect selected " + c.box + " \"" + c.text +
                        "\"\n"
                        "type " + c.box + " \"4\"\n"
                        "press OK\n");
  SampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(Failure(), "");
  ASSERT_EQ(script.messageBoxes().size(), 1u);
  // The box must belong to the open dialog and not to the main window or to nothing.
  EXPECT_EQ(script.messageBoxes()[0].owner, dialog.shownAs);
  EXPECT_EQ(script.messageBoxes()[0].icon, MB_ICONWARNING);
}

// Covers text that is no number, an empty box, a value too large for a double (1e999), values just
// beyond either end of a range, and a fraction in the box for whole numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataExchangeFailureTest,
    ::testing::Values(ExchangeFailure{"en", "30", "abc", "Enter a number."},
                      ExchangeFailure{"en", "30", "", "Enter a number."},
                      ExchangeFailure{"en", "30", "1e999", "Enter a number."},
                      ExchangeFailure{"en", "30", "50.5", "Enter a number from 0 to 50."},
                      ExchangeFailure{"en", "30", "-1", "Enter a number from 0 to 50."},
                      ExchangeFailure{"en", "31", "2.5", "Enter a number."},
                      ExchangeFailure{"en", "31", "10", "Enter a number from 1 to 9."},
                      ExchangeFailure{"zh-CN", "30", "x", "请输入一个数字。"},
                      ExchangeFailure{"zh-CN", "30", "51", "请输入 0 到 50 之间的数字。"}));

// Pressing 40 makes the dialog ask its question from within the handler; the script's next line
// answers it, and the answer comes back as the return value the handler stores.
TEST_F(DialogRuntimeTest, MessageBoxIsOwnedByTheDialogAndGivesTheButtonPressed) {
  auto& script = Script("press 40\nmessage No\nexpect message \"Question\" \"Keep going?\"\npress Cancel\n");
  SampleDialog dialog;
  dialog.DoModal();
  EXPECT_EQ(Failure(), "");
  // Without this last check the comparison of owners above could hold with both sides null.
  EXPECT_EQ(dialog.askAnswer, IDNO);
  ASSERT_EQ(script.messageBoxes().size(), 1u);
  EXPECT_EQ(script.messageBoxes()[0].buttons, MB_YESNO);
  EXPECT_EQ(script.messageBoxes()[0].icon, MB_ICONQUESTION);
  EXPECT_EQ(script.messageBoxes()[0].owner, dialog.shownAs);
  EXPECT_NE(dialog.shownAs, nullptr);
}

TEST_F(DialogRuntimeTest, MessageBoxWithoutKnownButtonsIsNotShown) {
  auto& script = Script("");
  // The buttons asked for match no known set, so the call returns 0, which is no button's number.
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", 0x000E), 0);
  EXPECT_TRUE(script.messageBoxes().empty());
}

// A front end fails only while it answers, so who watches for its failures
// may skip the look while the count of questions has not moved: each
// question put to it counts once, and what never reaches it not at all.
TEST_F(DialogRuntimeTest, EveryQuestionPutToTheFrontEndIsCounted) {
  Script("dialog 900\npress OK\nmessage OK\nfile \"/data/x.svx\"\n");
  const std::uint64_t start = platform::DialogQuestions();
  CDialog missing(901);
  EXPECT_EQ(missing.DoModal(), -1);
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", 0x000E), 0);
  // Neither the dialog without a template nor the box with unknown buttons reached the front end,
  // so the count has not moved. Below, the dialog, the message box and the file choice each add
  // one, up to start + 3.
  EXPECT_EQ(platform::DialogQuestions(), start);
  SampleDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(platform::DialogQuestions(), start + 1);
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK), IDOK);
  EXPECT_EQ(platform::DialogQuestions(), start + 2);
  char buffer[260] = "";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFile = buffer;
  ofn.nMaxFile = sizeof buffer;
  EXPECT_EQ(GetOpenFileNameA(&ofn), 1);
  EXPECT_EQ(platform::DialogQuestions(), start + 3);
  EXPECT_EQ(Failure(), "");
}

// A dialog that records where it stood when it started and after centring.
class PlacedDialog : public SampleDialog {
 public:
  using SampleDialog::SampleDialog;
  RECT atStart{};
  RECT centred{};
  // Centring comes before the sample's own start-up, which still has to run to fill the controls.
  // The first rectangle is taken before it, to show where the template alone puts the window.
  BOOL OnInitDialog() override {
    atStart = window()->windowRect();
    CenterWindow();
    centred = window()->windowRect();
    return SampleDialog::OnInitDialog();
  }
};

TEST_F(DialogRuntimeTest, CentresOverItsOwnerAndFallsBackToTheMainWindow) {
  // An invented handle with no window behind it; PlaceWindow gives it a rectangle, and the
  // centring needs nothing more of its owner.
  const HWND owner = reinterpret_cast<HWND>(std::uintptr_t{0x5150});
  platform::PlaceWindow(owner, RECT{100, 200, 900, 800});
  Script("press Cancel\npress Cancel\n");
  PlacedDialog owned(owner);
  owned.DoModal();
  // 184 x 100 dialog units at 6 x 13 base units, with frame and caption.
  const LONG width = 184 * 6 / 4 + 6;
  // Whole-number division makes 100 * 13 / 8 come to 162, so the window is 190 high, and its width
  // is 276 + 6 = 282. Centred over the 800 by 600 owner at (100, 200) it stands at (359, 405).
  const LONG height = 100 * 13 / 8 + 6 + 22;
  // Before centring, the template's 20 units from the left are 30 pixels, counted from the owner's
  // left edge: 130.
  EXPECT_EQ(owned.atStart.left, 100 + 20 * 6 / 4);
  EXPECT_EQ(owned.centred.right - owned.centred.left, width);
  EXPECT_EQ(owned.centred.bottom - owned.centred.top, height);
  EXPECT_EQ(owned.centred.left, 100 + (800 - width) / 2);
  EXPECT_EQ(owned.centred.top, 200 + (600 - height) / 2);

  const HWND main = reinterpret_cast<HWND>(std::uintptr_t{0x5151});
  platform::PlaceWindow(main, RECT{0, 0, 400, 300});
  platform::SetMainWindow(main);
  // Made without an owner, so the main window takes its place: centred in 400 by 300, the dialog
  // stands at (59, 55).
  PlacedDialog unowned;
  unowned.DoModal();
  EXPECT_EQ(unowned.centred.left, (400 - width) / 2);
  EXPECT_EQ(unowned.centred.top, (300 - height) / 2);
  // The main window and the placed rectangles outlive the dialogs, so they are taken back before
  // another test can meet them.
  platform::SetMainWindow(nullptr);
  platform::ForgetWindow(owner);
  platform::ForgetWindow(main);
  EXPECT_EQ(Failure(), "");
}

// Width and height from a PNG file's header.
std::pair<std::uint32_t, std::uint32_t> PngSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  // The numbers in a PNG are stored with the highest byte first. Width and height follow the 8
  // bytes of signature and the 8 of the first chunk's length and type, hence 16 and 20. A file
  // that cannot be read leaves zeros, so the size comes out as 0 by 0.
  const auto word = [&](int at) {
    return (std::uint32_t{header[at]} << 24) | (std::uint32_t{header[at + 1]} << 16) |
           (std::uint32_t{header[at + 2]} << 8) | std::uint32_t{header[at + 3]};
  };
  return {word(16), word(20)};
}

TEST_F(DialogRuntimeTest, APictureShowsTheWholeDialogAtItsScale) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("quillet-dialog-" + std::to_string(getpid()) + ".png")).string();
  Script("picture \"" + path + "\"\npicture \"/no/such/folder/x.png\"\n");
  SampleDialog dialog;
  dialog.DoModal();
  EXPECT_EQ(Failure(), "test.ui:2: the picture /no/such/folder/x.png cannot be written: the folder /no/such/folder does not exist");
  const LONG width = 184 * 6 / 4 + 6;
  const LONG height = 100 * 13 / 8 + 6 + 22;
  EXPECT_EQ(PngSize(path), std::make_pair(std::uint32_t(width * 2), std::uint32_t(height * 2)));
  std::filesystem::remove(path);
}

// A picture that cannot be written whole keeps the earlier one byte for
// byte, leaves nothing beside it, and the script says why.
TEST_F(DialogRuntimeTest, APictureNotWrittenKeepsTheEarlierOne) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quillet-dialog-pictures-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "dialog.png").string();
  std::ofstream(path, std::ios::binary) << "an earlier picture";
  // Makes the write to this one path fail as on a full disk; it stays armed until Reset.
  platform::faults::FailCallWithArgument("platform.write-file", path);
  Script("picture \"" + path + "\"\n");
  SampleDialog dialog;
  dialog.DoModal();
  // Reset before the checks, so that the fault does not reach a later test even if one of them
  // fails.
  platform::faults::Reset();
  EXPECT_EQ(Failure(), "test.ui:1: the picture " + path + " cannot be written: disk full (No space left on device)");
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "an earlier picture");
  // The one entry is the earlier picture itself; a temporary file left by the failed write would
  // make two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
  std::filesystem::remove_all(folder);
}

// The front end outlives both dialogs and remembers that it has spoken, so the second OK adds no
// line to the notes.
TEST_F(DialogRuntimeTest, ImmediateOkPressesOkAndAnnouncesOnce) {
  std::ostringstream notes;
  platform::ImmediateFrontEnd ok(platform::ImmediateFrontEnd::Press::Ok, notes, "host: ", "answered with OK");
  // Puts the front end in charge until the end of the test.
  const platform::ScopedDialogFrontEnd answering(&ok);
  SampleDialog first;
  SampleDialog second;
  EXPECT_EQ(first.DoModal(), IDOK);
  EXPECT_EQ(second.DoModal(), IDOK);
  EXPECT_EQ(notes.str(), "host: answered with OK\n");
}

// A dialog whose number box holds a value out of range when it opens.
class RefusingDialog : public SampleDialog {
 public:
  // The number box accepts 0 to 50, so pressing OK on this dialog as it opens is refused.
  RefusingDialog() { number = 80.0; }
};

// Nobody is there to correct the value, so pressing OK again would be refused for ever. The front
// end notes the message it was shown and closes the dialog with Cancel, which the caller sees as
// IDCANCEL. No announcement was given, so only these two lines appear, each with the prefix.
TEST_F(DialogRuntimeTest, ImmediateOkThatIsRefusedSaysWhyAndCancels) {
  std::ostringstream notes;
  platform::ImmediateFrontEnd ok(platform::ImmediateFrontEnd::Press::Ok, notes, "host: ");
  const platform::ScopedDialogFrontEnd answering(&ok);
  RefusingDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(notes.str(),
            "host: dialog 900 \"Sample\" refused OK: Sample: Enter a number from 0 to 50.\n"
            "host: dialog 900 \"Sample\" closed with Cancel\n");
}

// Cancel does not check the boxes, so even the value out of range closes without a message and
// stays in the member. Nothing is noted, as the front end did just what it was set up to do.
TEST_F(DialogRuntimeTest, ImmediateCancelCancelsAtOnce) {
  std::ostringstream notes;
  platform::ImmediateFrontEnd cancel(platform::ImmediateFrontEnd::Press::Cancel, notes);
  const platform::ScopedDialogFrontEnd answering(&cancel);
  RefusingDialog dialog;
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.number, 80.0);
  EXPECT_EQ(notes.str(), "");
}

}  // namespace
}  // namespace dialog_test
