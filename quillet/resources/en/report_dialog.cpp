// Template 102, Print Options, in English.
#include "resources/dialog_templates.hpp"

namespace quillet::resources {
namespace {
using platform::ControlKind;
using namespace platform::control_flags;
// Used by the first two group boxes. The third one and the labels have numbers (770, 810, 820,
// 840), so code can address them one by one.
constexpr int kNoId = platform::kUnaddressedControl;

// The group flags keep the two radio pairs apart: 750 opens a group that 770 ends, and 780 opens
// one that 810 ends. Without the flags on 770 and 780 the four buttons would form one group, and
// the arrow keys would run from the orientation into the page choice. Label 810 comes before box
// 800 despite its higher number, because its access key N moves the focus to the next control that
// can take it.
constexpr platform::DialogControlResource kControls[] = {
    // clang-format off
    {kNoId, ControlKind::GroupBox, "Printed Report Contents ", 8, 2, 132, 104, kGroupStart},
    {700, ControlKind::CheckBox, "&Results for each peak", 16, 16, 104, 10, kTabStop | kGroupStart},
    {710, ControlKind::CheckBox, "L&C chromatogram", 16, 34, 106, 10, kTabStop},
    {720, ControlKind::CheckBox, "&MS chromatogram", 16, 52, 98, 10, kTabStop},
    {730, ControlKind::CheckBox, "&Text report", 16, 70, 110, 10, kTabStop},
    {740, ControlKind::CheckBox, "P&arameters", 16, 88, 96, 10, kTabStop},
    {kNoId, ControlKind::GroupBox, "Graphics page orientation", 152, 2, 132, 28, kGroupStart},
    {750, ControlKind::RadioButton, "&Portrait", 160, 16, 54, 10, kTabStop | kGroupStart},
    {760, ControlKind::RadioButton, "&Landscape", 226, 16, 52, 10, kNone},
    {770, ControlKind::GroupBox, "Chromatogram Output", 152, 32, 132, 74, kGroupStart},
    {780, ControlKind::RadioButton, "S&ingle page", 158, 44, 86, 10, kTabStop | kGroupStart},
    {790, ControlKind::RadioButton, "M&ultiple pages", 158, 58, 88, 10, kNone},
    {810, ControlKind::Label, "Mi&nutes per page", 168, 72, 64, 8, kGroupStart},
    {800, ControlKind::EditBox, "", 232, 70, 30, 12, kHorizontalScroll | kTabStop},
    {820, ControlKind::Label, "&Start time", 168, 88, 44, 8, kNone},
    {830, ControlKind::EditBox, "", 232, 86, 30, 12, kHorizontalScroll | kTabStop},
    {840, ControlKind::Label, "min", 266, 88, 16, 8, kNone},
    {1, ControlKind::DefaultPushButton, "OK", 30, 116, 52, 14, kTabStop | kGroupStart},
    {2, ControlKind::PushButton, "Cancel", 118, 116, 52, 14, kTabStop},
    {850, ControlKind::PushButton, "&Help", 206, 116, 52, 14, kTabStop},
    // clang-format on
};

// The size follows from the rows: the right column ends at 152 + 132 = 284 of 292 units and the
// buttons at 116 + 14 = 130 of 138, so eight units stay free at both edges.
constexpr platform::DialogResource kDialog{102, "Print Options", 22, 26, 292, 138,
    platform::dialog_styles::kPopup | platform::dialog_styles::kCaption | platform::dialog_styles::kSystemMenu |
        platform::dialog_styles::kModalFrame,
    "MS Sans Serif", 8, kControls, std::size(kControls)};
}  // namespace

const platform::DialogResource& EnglishReportDialog() { return kDialog; }

}  // namespace quillet::resources
