// The print options dialog.
#include "platform/dialog_calls.hpp"
#include "resources/bilingual_dialog.hpp"
#include "resources/dialog_ids.hpp"
#include "resources/dialog_templates.hpp"

namespace quillet::resources {
namespace {

using platform::ControlKind;
using namespace quillet::dialog_ids;
using namespace platform::control_flags;
constexpr int kNoId = platform::kUnaddressedControl;
// Shared by the two edit boxes; the tab stop lets the Tab key reach them.
constexpr DWORD kBox = kHorizontalScroll | kTabStop;

// A radio group runs from a row with kGroupStart to the next row that has it, and the arrow keys
// move within it. Portrait and Landscape are closed by the Chromatogram Output box, Single page
// and Multiple pages by the flag on the "Minutes per page" label; without that flag the second
// group would run on into the controls below. The labels around the two edit boxes have ids, so
// code can address them. Their place in the list counts, not their number: label 810 stands before
// box 800 so that its access key leads there.
constexpr BilingualControl kRows[] = {
    // clang-format off
    // (The trailing blank of the first caption is the template's own.)
    {kNoId, ControlKind::GroupBox, "Printed Report Contents ", "打印的报告内容", {8, 2, 132, 104}, kGroupStart},
    {kResultsForEachPeak, ControlKind::CheckBox, "&Results for each peak", "每个峰的结果(&R)", {16, 16, 104, 10}, kTabStop | kGroupStart},
    {kLcChromatogram, ControlKind::CheckBox, "L&C chromatogram", "LC 色谱图(&C)", {16, 34, 106, 10}, kTabStop},
    {kMsChromatogram, ControlKind::CheckBox, "&MS chromatogram", "MS 色谱图(&M)", {16, 52, 98, 10}, kTabStop},
    {kTextReport, ControlKind::CheckBox, "&Text report", "文本报告(&T)", {16, 70, 110, 10}, kTabStop},
    {kParameters, ControlKind::CheckBox, "P&arameters", "参数(&A)", {16, 88, 96, 10}, kTabStop},
    {kNoId, ControlKind::GroupBox, "Graphics page orientation", "图形页面定位", {152, 2, 132, 28}, kGroupStart},
    {kPortrait, ControlKind::RadioButton, "&Portrait", "纵向(&P)", {160, 16, 54, 10}, kTabStop | kGroupStart},
    {kLandscape, ControlKind::RadioButton, "&Landscape", "横向(&L)", {226, 16, 52, 10}, kNone},
    {kChromatogramOutputGroup, ControlKind::GroupBox, "Chromatogram Output", "色谱图输出", {152, 32, 132, 74}, kGroupStart},
    {kSinglePage, ControlKind::RadioButton, "S&ingle page", "单页(&I)", {158, 44, 86, 10}, kTabStop | kGroupStart},
    {kMultiplePages, ControlKind::RadioButton, "M&ultiple pages", "多页(&U)", {158, 58, 88, 10}, kNone},
    {kMinutesPerPageLabel, ControlKind::Label, "Mi&nutes per page", "每页分钟数(&N)", {168, 72, 64, 8}, kGroupStart},
    {kMinutesPerPage, ControlKind::EditBox, "", "", {232, 70, 30, 12}, kBox},
    {kStartTimeLabel, ControlKind::Label, "&Start time", "开始时间(&S)", {168, 88, 44, 8}, kNone},
    {kStartTime, ControlKind::EditBox, "", "", {232, 86, 30, 12}, kBox},
    {kStartTimeUnitLabel, ControlKind::Label, "min", "分钟", {266, 88, 16, 8}, kNone},
    {IDOK, ControlKind::DefaultPushButton, "OK", "确定", {30, 116, 52, 14}, kTabStop | kGroupStart},
    {IDCANCEL, ControlKind::PushButton, "Cancel", "取消", {118, 116, 52, 14}, kTabStop},
    {kReportHelp, ControlKind::PushButton, "&Help", "帮助(&H)", {206, 116, 52, 14}, kTabStop},
    // clang-format on
};

// The right-hand group boxes end at 152 + 132 = 284 of 292 units, and the buttons at 116 + 14 =
// 130 of 138. A wider or lower control needs a larger frame, which both languages share.
constexpr BilingualFrame kFrame{kReportTemplate, "Print Options", "打印选项", {22, 26, 292, 138}, kModalDialogStyle};

using Templates = BilingualTemplates<kRows, kFrame>;

}  // namespace

const platform::DialogResource& EnglishReportDialog() { return Templates::english; }
// No row here gives a Chinese box, so ControlsIn uses the English place for each control, and the
// two templates differ only in texts and font.
const platform::DialogResource& SimplifiedChineseReportDialog() { return Templates::chinese; }

}  // namespace quillet::resources
