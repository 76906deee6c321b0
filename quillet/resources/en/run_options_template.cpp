// Dialog 104, the run options, English.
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
// This is a control id, not a flag. The flag of the same name has to be written flags::kNone;
// mixing them up would put the id value into a row's flags.
constexpr int kNone = platform::kUnaddressedControl;
constexpr DWORD kTab = flags::kTabStop;
// Opens a new group at a control that also takes the Tab key. On Windows a group runs up to the
// next control with the group flag.
constexpr DWORD kGroupTab = flags::kGroupStart | flags::kTabStop;
// Sideways scrolling lets an entry be longer than its box is wide, which matters for a file name
// in a box of 76 units.
constexpr DWORD kEdit = flags::kTabStop | flags::kHorizontalScroll;

// kRelative and kAbsolute form one radio group, ended by kAlignChromatograms; kAverageAtHalfHeight
// and kPeakTop form another, ended by the ion abundance label. A row put between the two buttons
// of a pair must not carry the group flag, or it splits them. The x positions 138, 148 and 158
// indent deconvolution and Sorvex under the raw data box, and the file name under Sorvex.
const platform::DialogControlResource kControls[] = {
    {kSmoothMsChromatogram, ControlKind::CheckBox, "Sm&ooth MS chromatogram", 8, 8, 118, 10, kGroupTab},
    {kUseLcAndMs, ControlKind::CheckBox, "Use &LC and MS chromatograms", 8, 22, 122, 10, kTab},
    {kPeakMatchingGroup, ControlKind::GroupBox, "Peak Matching", 18, 34, 108, 56, flags::kNone},
    {kRtWindowLabel, ControlKind::Label, "&RT Window", 24, 48, 50, 8, flags::kNone},
    {kRtWindow, ControlKind::EditBox, "", 84, 46, 28, 12, kEdit},
    {kRelative, ControlKind::RadioButton, "Relative (&percent)", 34, 60, 84, 10, kGroupTab},
    {kAbsolute, ControlKind::RadioButton, "Absolute (&minutes)", 34, 74, 84, 10, flags::kNone},
    {kAlignChromatograms, ControlKind::CheckBox, "Align &chromatograms", 8, 94, 90, 10, kGroupTab},
    {kTextReportToScreen, ControlKind::CheckBox, "&Send text report to screen", 8, 108, 104, 10, kTab},
    {kNone, ControlKind::GroupBox, "Spectrum", 138, 8, 130, 42, flags::kNone},
    {kAverageAtHalfHeight, ControlKind::RadioButton, "&Average peak at half height", 144, 22, 108, 10, kGroupTab},
    {kPeakTop, ControlKind::RadioButton, "Peak &top", 144, 36, 106, 10, flags::kNone},
    {kNone, ControlKind::Label, "Reportable &ion abundance", 138, 58, 96, 8, flags::kGroupStart},
    {kIonAbundance, ControlKind::EditBox, "", 236, 56, 22, 12, kEdit},
    {kNone, ControlKind::Label, "%", 260, 58, 12, 8, flags::kNone},
    {kFilteredRawData, ControlKind::CheckBox, "&Filtered raw data", 138, 71, 106, 10, kTab},
    {kRunDeconvolution, ControlKind::CheckBox, "Run &deconvolution", 148, 83, 84, 10, kTab},
    {kRunSorvex, ControlKind::CheckBox, "R&un Sorvex with file:", 148, 95, 127, 10, kTab},
    {kSorvexFile, ControlKind::EditBox, "", 158, 107, 76, 12, kEdit},
    {kBrowse, ControlKind::PushButton, "&Browse...", 240, 107, 40, 12, kTab},
    {IDOK, ControlKind::DefaultPushButton, "OK", 38, 129, 48, 14, kGroupTab},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 118, 129, 48, 14, kTab},
    {kRunOptionsHelp, ControlKind::PushButton, "&Help", 200, 129, 48, 14, kTab},
};

// Takes its id from the shared dialog ids, so the code that opens the dialog and this template
// agree on one constant. The button row ends at 129 + 14 = 143 of 151 units.
const platform::DialogResource kTemplate{
    kRunOptionsTemplate, "Run Options", 46, 20, 288, 151,
    styles::kPopup | styles::kCaption | styles::kSystemMenu | styles::kModalFrame,
    "MS Sans Serif", 8, kControls, std::size(kControls)};

}  // namespace

// The template has static storage, so the reference stays valid after the call.
const platform::DialogResource& EnglishRunOptionsTemplate() { return kTemplate; }

}  // namespace quillet::resources
