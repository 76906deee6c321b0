// The run options dialog. The Chinese set gives the Run Sorvex check
// box less width and the Browse button more room for its longer text.
#include "platform/dialog_calls.hpp"
#include "resources/bilingual_dialog.hpp"
#include "resources/dialog_ids.hpp"
#include "resources/dialog_templates.hpp"

namespace quillet::resources {
namespace {

using platform::ControlKind;
using namespace quillet::dialog_ids;
namespace flags = platform::control_flags;
// In this file kNone is a control id, while the empty flag set is written flags::kNone. The other
// two dialogs use plain kNone for the flags and kNoId for the id, so a row copied between the
// files must have both fields adapted.
constexpr int kNone = platform::kUnaddressedControl;
constexpr DWORD kTab = flags::kTabStop;
// For a control that both opens a group and takes the Tab key, such as the first radio button of a
// pair.
constexpr DWORD kGroupTab = flags::kGroupStart | flags::kTabStop;
constexpr DWORD kEdit = flags::kTabStop | flags::kHorizontalScroll;

// Relative and Absolute form one radio group, closed by the group start on "Align chromatograms";
// the two Spectrum buttons form another, closed by the "Reportable ion abundance" label. A row
// added between a pair and its closing row joins that group unless it has kGroupStart itself. The
// "Peak Matching" box has an id while the "Spectrum" box has none, so only the first can be
// addressed by number.
constexpr BilingualControl kRows[] = {
    // clang-format off
    {kSmoothMsChromatogram, ControlKind::CheckBox, "Sm&ooth MS chromatogram", "平滑 MS 色谱图(&O)", {8, 8, 118, 10}, kGroupTab},
    {kUseLcAndMs, ControlKind::CheckBox, "Use &LC and MS chromatograms", "使用 LC 和 MS 色谱图(&L)", {8, 22, 122, 10}, kTab},
    {kPeakMatchingGroup, ControlKind::GroupBox, "Peak Matching", "峰匹配", {18, 34, 108, 56}, flags::kNone},
    {kRtWindowLabel, ControlKind::Label, "&RT Window", "RT 窗口(&R)", {24, 48, 50, 8}, flags::kNone},
    {kRtWindow, ControlKind::EditBox, "", "", {84, 46, 28, 12}, kEdit},
    {kRelative, ControlKind::RadioButton, "Relative (&percent)", "相对 (百分比)(&P)", {34, 60, 84, 10}, kGroupTab},
    {kAbsolute, ControlKind::RadioButton, "Absolute (&minutes)", "绝对 (分钟)(&M)", {34, 74, 84, 10}, flags::kNone},
    {kAlignChromatograms, ControlKind::CheckBox, "Align &chromatograms", "分配色谱图(&C)", {8, 94, 90, 10}, kGroupTab},
    {kTextReportToScreen, ControlKind::CheckBox, "&Send text report to screen", "向画面发送文字报告(&S)", {8, 108, 104, 10}, kTab},
    {kNone, ControlKind::GroupBox, "Spectrum", "质谱图", {138, 8, 130, 42}, flags::kNone},
    {kAverageAtHalfHeight, ControlKind::RadioButton, "&Average peak at half height", "在半峰高平均峰(&A)", {144, 22, 108, 10}, kGroupTab},
    {kPeakTop, ControlKind::RadioButton, "Peak &top", "峰顶点(&T)", {144, 36, 106, 10}, flags::kNone},
    {kNone, ControlKind::Label, "Reportable &ion abundance", "可报告的离子丰度(&I)", {138, 58, 96, 8}, flags::kGroupStart},
    {kIonAbundance, ControlKind::EditBox, "", "", {236, 56, 22, 12}, kEdit},
    {kNone, ControlKind::Label, "%", "%", {260, 58, 12, 8}, flags::kNone},
    {kFilteredRawData, ControlKind::CheckBox, "&Filtered raw data", "过滤的原始数据(&F)", {138, 71, 106, 10}, kTab},
    {kRunDeconvolution, ControlKind::CheckBox, "Run &deconvolution", "运行解卷积(&D)", {148, 83, 84, 10}, kTab},
    {kRunSorvex, ControlKind::CheckBox, "R&un Sorvex with file:", "使用文件运行Sorvex(&U)：", {148, 95, 127, 10}, kTab, {148, 95, 122, 10}},
    {kSorvexFile, ControlKind::EditBox, "", "", {158, 107, 76, 12}, kEdit},
    {kBrowse, ControlKind::PushButton, "&Browse...", "浏览(&B)...", {240, 107, 40, 12}, kTab, {240, 107, 45, 15}},
    {IDOK, ControlKind::DefaultPushButton, "OK", "确定", {38, 129, 48, 14}, kGroupTab},
    {IDCANCEL, ControlKind::PushButton, "Cancel", "取消", {118, 129, 48, 14}, kTab},
    {kRunOptionsHelp, ControlKind::PushButton, "&Help", "帮助(&H)", {200, 129, 48, 14}, kTab},
    // clang-format on
};

// The frame must hold the wider of the two layouts: Browse ends at 240 + 40 = 280 in English but
// at 240 + 45 = 285 in Chinese, 3 units short of the width of 288.
constexpr BilingualFrame kFrame{kRunOptionsTemplate, "Run Options", "运行选项", {46, 20, 288, 151}, kModalDialogStyle};

using Templates = BilingualTemplates<kRows, kFrame>;

}  // namespace

// The reference stays valid for the whole run, since it names a static constexpr member whose
// control list is a static array too.
const platform::DialogResource& EnglishRunOptionsTemplate() { return Templates::english; }
// Browse is 15 units high here instead of 12 and so ends at 107 + 15 = 122, still above the button
// row at 129. Rows without a second box keep their English place.
const platform::DialogResource& SimplifiedChineseRunOptionsTemplate() { return Templates::chinese; }

}  // namespace quillet::resources
