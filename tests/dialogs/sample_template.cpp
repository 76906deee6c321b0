/*
 * Defines one table of controls and two dialog resources built over it. Both carry the same
 * template number, position, size and style, and differ only in caption and font, so a change to
 * the table shows in both.
 */
#include "sample_template.hpp"

#include <iterator>

#include "platform/dialog_calls.hpp"

namespace dialog_test {
namespace {

using platform::ControlKind;
namespace flags = platform::control_flags;
namespace styles = platform::dialog_styles;
constexpr int kNone = platform::kUnaddressedControl;

constexpr DWORD kTab = flags::kTabStop;
constexpr DWORD kGroupTab = flags::kGroupStart | flags::kTabStop;

// A group runs from one kGroupStart to the next: radio 20 starts one, 21 joins it by having no
// such flag, and the label after it ends it.
const platform::DialogControlResource kControls[] = {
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

constexpr DWORD kStyle = styles::kPopup | styles::kCaption | styles::kModalFrame;

}  // namespace

// The header's extern declaration gives this const object external linkage; without it the name
// would be local to this file.
const platform::DialogResource kSampleEnglish{
    kSampleTemplate, "Sample", 20, 20, 184, 100, kStyle, "MS Sans Serif", 8, kControls, std::size(kControls)};
const platform::DialogResource kSampleChinese{
    kSampleTemplate, "样例", 20, 20, 184, 100, kStyle, "SimSun", 9, kControls, std::size(kControls)};

}  // namespace dialog_test
