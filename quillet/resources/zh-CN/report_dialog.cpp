// Template 102, Print Options, in Simplified Chinese: the places and sizes of the
// English template, the access keys kept.
#include "resources/dialog_templates.hpp"

namespace quillet::resources {
namespace {
using platform::ControlKind;
using namespace platform::control_flags;
// Not an address: the two group boxes that carry it share the value. Controls that code reads or
// sets have numbers from 700 up.
constexpr int kNoId = platform::kUnaddressedControl;

// Numbers and flags have to stay equal to those of the English template, so that one handler
// serves both. The sequence of rows, not the ids, sets the tab order: 800 comes after 810 and
// before 820. The minutes label starts at 168 and ends at 168 + 64 = 232, exactly where its edit
// box begins, so a longer text there has no room to grow.
constexpr platform::DialogControlResource kControls[] = {
    // clang-format off
    {kNoId, ControlKind::GroupBox, "打印报告内容", 8, 2, 132, 104, kGroupStart},
    {700, ControlKind::CheckBox, "每个峰的结果(&R)", 16, 16, 104, 10, kTabStop | kGroupStart},
    {710, ControlKind::CheckBox, "LC 色谱图(&C)", 16, 34, 106, 10, kTabStop},
    {720, ControlKind::CheckBox, "MS 色谱图(&M)", 16, 52, 98, 10, kTabStop},
    {730, ControlKind::CheckBox, "文本报告(&T)", 16, 70, 110, 10, kTabStop},
    {740, ControlKind::CheckBox, "参数(&A)", 16, 88, 96, 10, kTabStop},
    {kNoId, ControlKind::GroupBox, "图形页面方向", 152, 2, 132, 28, kGroupStart},
    {750, ControlKind::RadioButton, "纵向(&P)", 160, 16, 54, 10, kTabStop | kGroupStart},
    {760, ControlKind::RadioButton, "横向(&L)", 226, 16, 52, 10, kNone},
    {770, ControlKind::GroupBox, "色谱图输出", 152, 32, 132, 74, kGroupStart},
    {780, ControlKind::RadioButton, "单页(&I)", 158, 44, 86, 10, kTabStop | kGroupStart},
    {790, ControlKind::RadioButton, "多页(&U)", 158, 58, 88, 10, kNone},
    {810, ControlKind::Label, "每页分钟数(&N)", 168, 72, 64, 8, kGroupStart},
    {800, ControlKind::EditBox, "", 232, 70, 30, 12, kHorizontalScroll | kTabStop},
    {820, ControlKind::Label, "开始(&S)", 168, 88, 44, 8, kNone},
    {830, ControlKind::EditBox, "", 232, 86, 30, 12, kHorizontalScroll | kTabStop},
    {840, ControlKind::Label, "分钟", 266, 88, 16, 8, kNone},
    {1, ControlKind::DefaultPushButton, "确定", 30, 116, 52, 14, kTabStop | kGroupStart},
    {2, ControlKind::PushButton, "取消", 118, 116, 52, 14, kTabStop},
    {850, ControlKind::PushButton, "帮助(&H)", 206, 116, 52, 14, kTabStop},
    // clang-format on
};

// Changing the font rescales the whole dialog, since Windows measures dialog units by it; the
// texts must then be checked against the widths again.
constexpr platform::DialogResource kDialog{102, "打印选项", 22, 26, 292, 138,
    platform::dialog_styles::kPopup | platform::dialog_styles::kCaption | platform::dialog_styles::kSystemMenu |
        platform::dialog_styles::kModalFrame,
    "SimSun", 9, kControls, std::size(kControls)};
}  // namespace

const platform::DialogResource& SimplifiedChineseReportDialog() { return kDialog; }

}  // namespace quillet::resources
