#include "test_dialog.hpp"

#include <cstdio>
#include <iterator>

#include "platform/dialog_resources.hpp"
#include "platform/module.hpp"

namespace dialog_test {
namespace {

using platform::ControlKind;
namespace flags = platform::control_flags;
namespace styles = platform::dialog_styles;
constexpr int kNone = platform::kUnaddressedControl;

constexpr DWORD kTab = flags::kTabStop;
constexpr DWORD kGroupTab = flags::kGroupStart | flags::kTabStop;

const platform::DialogControlResource kEnglishControls[] = {
    {10, ControlKind::CheckBox, "&Keep", 8, 8, 60, 10, kGroupTab},
    {20, ControlKind::RadioButton, "&Near", 8, 22, 60, 10, kGroupTab},
    {21, ControlKind::RadioButton, "&Far", 8, 34, 60, 10, flags::kNone},
    {kNone, ControlKind::Label, "&Number", 80, 8, 40, 8, flags::kGroupStart},
    {30, ControlKind::EditBox, "", 124, 6, 40, 12, kTab | flags::kHorizontalScroll},
    {31, ControlKind::EditBox, "", 124, 22, 40, 12, kGroupTab | flags::kHorizontalScroll},
    {kNone, ControlKind::GroupBox, "Actions", 76, 40, 100, 30, flags::kGroupStart},
    {40, ControlKind::PushButton, "&Ask", 80, 52, 40, 14, kTab},
    {41, ControlKind::PushButton, "&Open...", 128, 52, 40, 14, kTab},
    {IDOK, ControlKind::DefaultPushButton, "OK", 40, 80, 48, 14, kGroupTab},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 100, 80, 48, 14, kTab},
};
const platform::DialogResource kEnglish{kSampleTemplate,  "Sample", 20, 20, 184, 100,
                                        styles::kPopup | styles::kCaption | styles::kModalFrame,
                                        "MS Sans Serif",  8,        kEnglishControls, std::size(kEnglishControls)};
const platform::DialogResource kChinese{kSampleTemplate,  "样例", 20, 20, 184, 100,
                                        styles::kPopup | styles::kCaption | styles::kModalFrame,
                                        "SimSun",         9,      kEnglishControls, std::size(kEnglishControls)};

HINSTANCE TestModule() { return platform::ModuleHandleOf(reinterpret_cast<const void*>(&RegisterSampleTemplates)); }

}  // namespace

void RegisterSampleTemplates() {
  platform::RegisterDialogTemplate(TestModule(), "en", kEnglish);
  platform::RegisterDialogTemplate(TestModule(), "zh-CN", kChinese);
}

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

void SampleDialog::OnLeaveNumber() { events.push_back("leave 30 \"" + GetDlgItemText(30) + "\""); }

void SampleDialog::OnAsk() {
  events.push_back("click 40");
  askAnswer = MessageBox("Keep going?", "Question", MB_YESNO | MB_ICONQUESTION);
}

void SampleDialog::OnOpen() {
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
  if (GetOpenFileNameA(&ofn) != 0) opened = std::string(file);
}

DialogTest::DialogTest() : state_(AfxModuleStateOf(TestModule())) { RegisterSampleTemplates(); }

DialogTest::~DialogTest() = default;

platform::ScriptedFrontEnd& DialogTest::Script(const std::string& text) {
  std::string error;
  auto script = platform::ScriptedFrontEnd::FromText("test.ui", text, &error);
  EXPECT_TRUE(script) << error;
  if (!script) script = platform::ScriptedFrontEnd::FromText("test.ui", "", &error);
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
