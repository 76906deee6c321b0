// Template 101, Peak Alignment, in Simplified Chinese: the places and sizes of the
// English template, the access keys kept.
#include "resources/dialog_templates.hpp"

namespace quillet::resources {
namespace {
using platform::ControlKind;
using namespace platform::control_flags;
// Marks the rows that code cannot pick out by id: the two group boxes, the field labels and the
// units.
constexpr int kNoId = platform::kUnaddressedControl;

// The ids, kinds, flags and row order match the English template, and a change to one has to be
// made in the other, because the same code works with both. Chinese text has no letter to
// underline, so the access key follows in brackets: &MS Peak becomes a caption ending in (&M), and
// M&S Peak one ending in (&S). The letter tells the two MS fields apart, as their texts are
// otherwise equal.
constexpr platform::DialogControlResource kControls[] = {
    // clang-format off
    {kNoId, ControlKind::GroupBox, "对齐", 8, 4, 128, 62, kGroupStart},
    {kNoId, ControlKind::Label, "MS 峰(&M)", 14, 18, 36, 8, kNone},
    {600, ControlKind::EditBox, "", 60, 16, 32, 12, kHorizontalScroll | kTabStop | kGroupStart},
    {kNoId, ControlKind::Label, "分钟", 98, 18, 28, 8, kNone},
    {kNoId, ControlKind::Label, "LC 峰(&L)", 14, 34, 36, 8, kNone},
    {610, ControlKind::EditBox, "", 60, 32, 32, 12, kHorizontalScroll | kTabStop},
    {kNoId, ControlKind::Label, "分钟", 98, 34, 28, 8, kNone},
    {kNoId, ControlKind::Label, "时间窗(&R)", 14, 50, 44, 8, kNone},
    {620, ControlKind::EditBox, "", 60, 48, 32, 12, kHorizontalScroll | kTabStop},
    {kNoId, ControlKind::Label, "分钟", 98, 50, 28, 8, kNone},
    {kNoId, ControlKind::GroupBox, "拉伸", 8, 72, 128, 62, kGroupStart},
    {kNoId, ControlKind::Label, "MS 峰(&S)", 14, 86, 36, 8, kNone},
    {630, ControlKind::EditBox, "", 60, 84, 32, 12, kHorizontalScroll | kTabStop},
    {kNoId, ControlKind::Label, "分钟", 98, 86, 28, 8, kNone},
    {kNoId, ControlKind::Label, "LC 峰(&C)", 14, 102, 36, 8, kNone},
    {640, ControlKind::EditBox, "", 60, 100, 32, 12, kHorizontalScroll | kTabStop},
    {kNoId, ControlKind::Label, "分钟", 98, 102, 28, 8, kNone},
    {kNoId, ControlKind::Label, "时间窗(&T)", 14, 118, 44, 8, kNone},
    {650, ControlKind::EditBox, "", 60, 116, 32, 12, kHorizontalScroll | kTabStop},
    {kNoId, ControlKind::Label, "分钟", 98, 118, 28, 8, kNone},
    {1, ControlKind::DefaultPushButton, "确定", 8, 138, 40, 14, kTabStop | kGroupStart},
    {2, ControlKind::PushButton, "取消", 52, 138, 40, 14, kTabStop},
    {660, ControlKind::PushButton, "帮助(&H)", 96, 138, 40, 14, kTabStop},
    // clang-format on
};

// The size is in dialog units, which Windows derives from the font. The same 142 by 158 units
// therefore give another size in pixels with SimSun 9 than with the English MS Sans Serif 8, and
// the controls scale along with the frame.
constexpr platform::DialogResource kDialog{101, "峰对齐", 78, 44, 142, 158,
    platform::dialog_styles::kPopup | platform::dialog_styles::kCaption | platform::dialog_styles::kSystemMenu |
        platform::dialog_styles::kModalFrame,
    "SimSun", 9, kControls, std::size(kControls)};
}  // namespace

const platform::DialogResource& SimplifiedChinesePeakAlignmentDialog() { return kDialog; }

}  // namespace quillet::resources
