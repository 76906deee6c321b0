// Template 101, Peak Alignment, in English.
#include "resources/dialog_templates.hpp"

namespace quillet::resources {
namespace {
using platform::ControlKind;
using namespace platform::control_flags;
// The captions and unit labels share this value, so a lookup by id cannot tell them apart; a
// control that code must reach needs a number of its own.
constexpr int kNoId = platform::kUnaddressedControl;

// Row order matters: Windows tabs through a dialog in template order, and a label's access key
// moves the focus to the next control that can take it. So each edit box follows its label, as 610
// follows &LC Peak. The letters M, L, R, S, C, T and H are used once each. Labels start two units
// below their box to share its middle line: 18 + 8/2 and 16 + 12/2 both give 22.
constexpr platform::DialogControlResource kControls[] = {
    // clang-format off
    {kNoId, ControlKind::GroupBox, "Alignment", 8, 4, 128, 62, kGroupStart},
    {kNoId, ControlKind::Label, "&MS Peak", 14, 18, 36, 8, kNone},
    {600, ControlKind::EditBox, "", 60, 16, 32, 12, kHorizontalScroll | kTabStop | kGroupStart},
    {kNoId, ControlKind::Label, "minutes", 98, 18, 28, 8, kNone},
    {kNoId, ControlKind::Label, "&LC Peak", 14, 34, 36, 8, kNone},
    {610, ControlKind::EditBox, "", 60, 32, 32, 12, kHorizontalScroll | kTabStop},
    {kNoId, ControlKind::Label, "minutes", 98, 34, 28, 8, kNone},
    {kNoId, ControlKind::Label, "&RT Window", 14, 50, 44, 8, kNone},
    {620, ControlKind::EditBox, "", 60, 48, 32, 12, kHorizontalScroll | kTabStop},
    {kNoId, ControlKind::Label, "minutes", 98, 50, 28, 8, kNone},
    {kNoId, ControlKind::GroupBox, "Stretch", 8, 72, 128, 62, kGroupStart},
    {kNoId, ControlKind::Label, "M&S Peak", 14, 86, 36, 8, kNone},
    {630, ControlKind::EditBox, "", 60, 84, 32, 12, kHorizontalScroll | kTabStop},
    {kNoId, ControlKind::Label, "minutes", 98, 86, 28, 8, kNone},
    {kNoId, ControlKind::Label, "L&C Peak", 14, 102, 36, 8, kNone},
    {640, ControlKind::EditBox, "", 60, 100, 32, 12, kHorizontalScroll | kTabStop},
    {kNoId, ControlKind::Label, "minutes", 98, 102, 28, 8, kNone},
    {kNoId, ControlKind::Label, "R&T Window", 14, 118, 44, 8, kNone},
    {650, ControlKind::EditBox, "", 60, 116, 32, 12, kHorizontalScroll | kTabStop},
    {kNoId, ControlKind::Label, "minutes", 98, 118, 28, 8, kNone},
    {1, ControlKind::DefaultPushButton, "OK", 8, 138, 40, 14, kTabStop | kGroupStart},
    {2, ControlKind::PushButton, "Cancel", 52, 138, 40, 14, kTabStop},
    {660, ControlKind::PushButton, "&Help", 96, 138, 40, 14, kTabStop},
    // clang-format on
};

// std::size keeps the count in step with the rows. The group boxes end at 8 + 128 = 136 of 142
// units and the buttons at 138 + 14 = 152 of 158, which leaves a margin of six.
constexpr platform::DialogResource kDialog{101, "Peak Alignment", 78, 44, 142, 158,
    platform::dialog_styles::kPopup | platform::dialog_styles::kCaption | platform::dialog_styles::kSystemMenu |
        platform::dialog_styles::kModalFrame,
    "MS Sans Serif", 8, kControls, std::size(kControls)};
}  // namespace

const platform::DialogResource& EnglishPeakAlignmentDialog() { return kDialog; }

}  // namespace quillet::resources
