// The peak alignment dialog. Each box has its unit to the right, level
// with the box; the Chinese set sets the one after the LC peak box lower.
#include "platform/dialog_calls.hpp"
#include "resources/bilingual_dialog.hpp"
#include "resources/dialog_ids.hpp"
#include "resources/dialog_templates.hpp"

namespace quillet::resources {
namespace {

using platform::ControlKind;
using namespace quillet::dialog_ids;
using namespace platform::control_flags;
// Rows with this id have no number of their own in dialog_ids.hpp, so code cannot pick one of them
// out by id. A control that must be read or changed at run time needs its own number there.
constexpr int kNoId = platform::kUnaddressedControl;
constexpr DWORD kBox = kHorizontalScroll | kTabStop;

// Row order is behaviour: Windows tabs through the controls in this order, and a label's access
// key moves the focus to the control after it, so a caption must stay directly before its edit
// box. The Stretch block repeats the Alignment block 68 units lower, as from 16 to 84 for the
// first edit box. An access key should occur once per dialog: M, L and R serve the first block, S,
// C and T the second.
constexpr BilingualControl kRows[] = {
    // clang-format off
    {kNoId, ControlKind::GroupBox, "Alignment", "分配", {8, 4, 128, 62}, kGroupStart},
    {kNoId, ControlKind::Label, "&MS Peak", "MS 峰(&M)", {14, 18, 36, 8}, kNone},
    {kAlignMsPeak, ControlKind::EditBox, "", "", {60, 16, 32, 12}, kBox | kGroupStart},
    {kNoId, ControlKind::Label, "minutes", "分钟", {98, 16, 28, 8}, kNone},
    {kNoId, ControlKind::Label, "&LC Peak", "LC 峰(&L)", {14, 34, 36, 8}, kNone},
    {kAlignLcPeak, ControlKind::EditBox, "", "", {60, 32, 32, 12}, kBox},
    {kNoId, ControlKind::Label, "minutes", "分钟", {98, 32, 28, 8}, kNone, {98, 34, 28, 8}},
    {kNoId, ControlKind::Label, "&RT Window", "RT 窗口(&R)", {14, 50, 44, 8}, kNone},
    {kAlignRtWindow, ControlKind::EditBox, "", "", {60, 48, 32, 12}, kBox},
    {kNoId, ControlKind::Label, "minutes", "分钟", {98, 48, 28, 8}, kNone},
    {kNoId, ControlKind::GroupBox, "Stretch", "伸展", {8, 72, 128, 62}, kGroupStart},
    {kNoId, ControlKind::Label, "M&S Peak", "MS 峰(&S)", {14, 86, 36, 8}, kNone},
    {kStretchMsPeak, ControlKind::EditBox, "", "", {60, 84, 32, 12}, kBox},
    {kNoId, ControlKind::Label, "minutes", "分钟", {98, 84, 28, 8}, kNone},
    {kNoId, ControlKind::Label, "L&C Peak", "LC 峰(&C)", {14, 102, 36, 8}, kNone},
    {kStretchLcPeak, ControlKind::EditBox, "", "", {60, 100, 32, 12}, kBox},
    {kNoId, ControlKind::Label, "minutes", "分钟", {98, 100, 28, 8}, kNone},
    {kNoId, ControlKind::Label, "R&T Window", "RT 窗口(&T)", {14, 118, 44, 8}, kNone},
    {kStretchRtWindow, ControlKind::EditBox, "", "", {60, 116, 32, 12}, kBox},
    {kNoId, ControlKind::Label, "minutes", "分钟", {98, 116, 28, 8}, kNone},
    {IDOK, ControlKind::DefaultPushButton, "OK", "确定", {8, 138, 40, 14}, kTabStop | kGroupStart},
    {IDCANCEL, ControlKind::PushButton, "Cancel", "取消", {52, 138, 40, 14}, kTabStop},
    {kPeakAlignmentHelp, ControlKind::PushButton, "&Help", "帮助(&H)", {96, 138, 40, 14}, kTabStop},
    // clang-format on
};

// Windows scales dialog units by the dialog's font, so these numbers can give different pixel
// sizes in the two languages. The button row ends at 138 + 14 = 152, inside the height of 158.
constexpr BilingualFrame kFrame{kPeakAlignmentTemplate, "Peak Alignment", "峰分配", {78, 44, 142, 158}, kModalDialogStyle};

using Templates = BilingualTemplates<kRows, kFrame>;

}  // namespace

const platform::DialogResource& EnglishPeakAlignmentDialog() { return Templates::english; }
// The one row with a second box is placed by that box alone: its y of 34 replaces 32, and x, width
// and height are repeated because the boxes are not merged.
const platform::DialogResource& SimplifiedChinesePeakAlignmentDialog() { return Templates::chinese; }

}  // namespace quillet::resources
