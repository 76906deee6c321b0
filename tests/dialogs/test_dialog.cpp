/*
 * Implements the sample dialog and the fixture that plays scripts against it. The fixture's
 * constructor registers both templates under this module, and Script then installs a scripted
 * front end that answers the dialogs a test opens. The dialog's handlers write what happened into
 * members such as events, askAnswer and opened, which tests read after DoModal returns.
 */
#include "test_dialog.hpp"

#include <cstdio>
#include <iterator>

#include "platform/dialog_resources.hpp"
#include "platform/module.hpp"

namespace dialog_test {
namespace {

// Finds the module by the address of a function inside it, so templates and module state are tied
// to the same handle.
HINSTANCE TestModule() { return platform::ModuleHandleOf(reinterpret_cast<const void*>(&RegisterSampleTemplates)); }

}  // namespace

void RegisterSampleTemplates() {
  platform::RegisterDialogTemplate(TestModule(), "en", kSampleEnglish);
  platform::RegisterDialogTemplate(TestModule(), "zh-CN", kSampleChinese);
}

// The entries and the map are static because the caller gets a pointer that must stay valid.
// Messages not listed here are left to the base class's map, linked as the first member.
const DialogMessageMap* SampleDialog::GetMessageMap() const {
  static const DialogMessageMapEntry entries[] = {
      OnClicked(10, &SampleDialog::OnKeep),       OnClicked(20, &SampleDialog::OnNear),
      OnKillFocus(30, &SampleDialog::OnLeaveNumber), OnClicked(40, &SampleDialog::OnAsk),
      OnClicked(41, &SampleDialog::OnOpen),
  };
  static const DialogMessageMap map{CDialog::GetMessageMap(), entries, std::size(entries)};
  return &map;
}

void SampleDialog::DoDataExchange(CDataExchange* dx) {
  DDX_Check(dx, 10, keep);
  // Each range check directly follows the transfer of its own value: 0 to 50 for control 30, 1 to
  // 9 for control 31.
  DDX_Text(dx, 30, number);
  DDV_MinMaxDouble(dx, number, 0.0, 50.0);
  DDX_Text(dx, 31, whole);
  DDV_MinMaxInt(dx, whole, 1, 9);
}

BOOL SampleDialog::OnInitDialog() {
  const BOOL focusFirst = CDialog::OnInitDialog();
  shownAs = GetSafeHwnd();
  GetDlgItem(30)->SetLimit(6);
  CheckRadioButton(20, 21, 20);
  return focusFirst;
}

// Reads the control rather than number, which changes only when data is exchanged.
void SampleDialog::OnLeaveNumber() { events.push_back("leave 30 \"" + GetDlgItemText(30) + "\""); }

void SampleDialog::OnAsk() {
  // Recorded before the message box opens, so the click is in the list whatever the answer.
  events.push_back("click 40");
  askAnswer = MessageBox("Keep going?", "Question", MB_YESNO | MB_ICONQUESTION);
}

void SampleDialog::OnOpen() {
  // The text already in the buffer is the proposed name, which the request carries as startName.
  char file[260] = "start.txt";
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = GetSafeHwnd();
  ofn.lpstrFilter = "Text (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrInitialDir = "/tmp";
  ofn.lpstrTitle = "Pick";
  ofn.lpstrDefExt = "txt";
  ofn.Flags = OFN_HIDEREADONLY;
  // On a cancel or refusal opened stays as it was, so the proposed name is not mistaken for a
  // choice.
  if (GetOpenFileNameA(&ofn) != 0) opened = std::string(file);
}

DialogTest::DialogTest() : state_(AfxModuleStateOf(TestModule())) { RegisterSampleTemplates(); }

DialogTest::~DialogTest() = default;

platform::ScriptedFrontEnd& DialogTest::Script(const std::string& text) {
  std::string error;
  auto script = platform::ScriptedFrontEnd::FromText("test.ui", text, &error);
  EXPECT_TRUE(script) << error;
  // Falls back to an empty script after a parse error, so that the reference returned below has an
  // object behind it.
  if (!script) script = platform::ScriptedFrontEnd::FromText("test.ui", "", &error);
  // The old guard goes before the script it was given is replaced; the order keeps it from
  // pointing at a destroyed front end. A reference from an earlier call ends here too.
  answering_.reset();
  script_ = std::move(script);
  answering_ = std::make_unique<platform::ScopedDialogFrontEnd>(script_.get());
  return *script_;
}

std::string DialogTest::Failure() {
  if (!script_) return "";
  return script_->TakeFailure().value_or("");
}

}  // namespace dialog_test
