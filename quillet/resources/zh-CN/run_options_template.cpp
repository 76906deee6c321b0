// Dialog 104, the run options, Simplified Chinese: the English places and
// sizes, apart from the wider Run Sorvex box and the larger Browse button.
#include <iterator>

#include "platform/dialog_calls.hpp"
#include "resources/dialog_ids.hpp"
#include "resources/dialog_templates.hpp"

namespace quillet::resources {
namespace {

using platform::ControlKind;
using namespace quillet::dialog_ids;
namespace flags = platform::control_flags;
namespace styles = platform::dialog_styles;
// Stands for a missing id, not for missing flags, which are written flags::kNone in the rows
// below.
constexpr int kNone = platform::kUnaddressedControl;
constexpr DWORD kTab = flags::kTabStop;
// Without the group part on the control after a radio pair, the arrow keys would not stop at the
// end of that pair.
constexpr DWORD kGroupTab = flags::kGroupStart | flags::kTabStop;
// An edit box can be tabbed to and scrolls its text, so a file name may exceed the visible width.
constexpr DWORD kEdit = flags::kTabStop | flags::kHorizontalScroll;

// Two rows differ from the English ones in size. Run Sorvex is 122 units wide against 127, and
// Browse is 45 by 15 against 40 by 12. Browse starts at 240, six units after the file box, which
// ends at 158 + 76 = 234, so it can grow to the right and downwards without touching that box. The
// full-width colon after (&U) is part of the caption and stands outside the access key's brackets.
const platform::DialogControlResource kControls[] = {
    {kSmoothMsChromatogram, ControlKind::CheckBox, "平滑 MS 色谱图(&O)", 8, 8, 118, 10, kGroupTab},
    {kUseLcAndMs, ControlKind::CheckBox, "使用 LC 和 MS 色谱图(&L)", 8, 22, 122, 10, kTab},
    {kPeakMatchingGroup, ControlKind::GroupBox, "峰匹配", 18, 34, 108, 56, flags::kNone},
    {kRtWindowLabel, ControlKind::Label, "RT 窗口(&R)", 24, 48, 50, 8, flags::kNone},
    {kRtWindow, ControlKind::EditBox, "", 84, 46, 28, 12, kEdit},
    {kRelative, ControlKind::RadioButton, "相对 (百分比)(&P)", 34, 60, 84, 10, kGroupTab},
    {kAbsolute, ControlKind::RadioButton, "绝对 (分钟)(&M)", 34, 74, 84, 10, flags::kNone},
    {kAlignChromatograms, ControlKind::CheckBox, "分配色谱图(&C)", 8, 94, 90, 10, kGroupTab},
    {kTextReportToScreen, ControlKind::CheckBox, "向画面发送文字报告(&S)", 8, 108, 104, 10, kTab},
    {kNone, ControlKind::GroupBox, "质谱图", 138, 8, 130, 42, flags::kNone},
    {kAverageAtHalfHeight, ControlKind::RadioButton, "在半峰高平均峰(&A)", 144, 22, 108, 10, kGroupTab},
    {kPeakTop, ControlKind::RadioButton, "峰顶点(&T)", 144, 36, 106, 10, flags::kNone},
    {kNone, ControlKind::Label, "可报告的离子丰度(&I)", 138, 58, 96, 8, flags::kGroupStart},
    {kIonAbundance, ControlKind::EditBox, "", 236, 56, 22, 12, kEdit},
    {kNone, ControlKind::Label, "%", 260, 58, 12, 8, flags::kNone},
    {kFilteredRawData, ControlKind::CheckBox, "过滤的原始数据(&F)", 138, 71, 106, 10, kTab},
    {kRunDeconvolution, ControlKind::CheckBox, "运行解卷积(&D)", 148, 83, 84, 10, kTab},
    {kRunSorvex, ControlKind::CheckBox, "使用文件运行Sorvex(&U)：", 148, 95, 122, 10, kTab},
    {kSorvexFile, ControlKind::EditBox, "", 158, 107, 76, 12, kEdit},
    {kBrowse, ControlKind::PushButton, "浏览(&B)...", 240, 107, 45, 15, kTab},
    {IDOK, ControlKind::DefaultPushButton, "确定", 38, 129, 48, 14, kGroupTab},
    {IDCANCEL, ControlKind::PushButton, "取消", 118, 129, 48, 14, kTab},
    {kRunOptionsHelp, ControlKind::PushButton, "帮助(&H)", 200, 129, 48, 14, kTab},
};

// Has the same id as the English template; the language tag given at registration is what
// separates the two. The count comes from the array, so added rows are included.
const platform::DialogResource kTemplate{
    kRunOptionsTemplate, "运行选项", 46, 20, 288, 151,
    styles::kPopup | styles::kCaption | styles::kSystemMenu | styles::kModalFrame,
    "SimSun", 9, kControls, std::size(kControls)};

}  // namespace

// Returns the one static object, not a copy, so callers may keep the reference.
const platform::DialogResource& SimplifiedChineseRunOptionsTemplate() { return kTemplate; }

}  // namespace quillet::resources
