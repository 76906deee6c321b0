#include "options/peak_alignment_dialog.hpp"

#include <string>

#include "hostapi/pellimar.hpp"
#include "options/dialog_numbers.hpp"
#include "server/help.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"

namespace quillet {
namespace {

using dialog_ids::kPeakAlignmentBoxes;

constexpr int kDecimals = 2;
constexpr double kDefaultWindow = 0.2;

enum class BoxKind { Peak, Window, StretchPeak };

// Indexes follow the fields of PeakAlignment: 0 and 1 are the alignment peaks, 2 and 5 the
// windows, 3 and 4 the stretch peaks.
BoxKind KindOf(int index) {
  switch (index) {
    case 2:
    case 5:
      return BoxKind::Window;
    case 3:
    case 4:
      return BoxKind::StretchPeak;
    default:
      return BoxKind::Peak;
  }
}

// What a box shows after it is left.
std::string Normalised(BoxKind kind, const std::string& text) {
  const std::optional<double> number = ReadBoxNumber(text);
  switch (kind) {
    case BoxKind::Peak:
      return FormatDecimals(number && *number >= 0.0 ? *number : 0.0, kDecimals);
    case BoxKind::Window:
      // Empty or negative text returns to the default, so "-1" becomes "0.20". Other text that
      // yields no number becomes "0.00" on the next line, and a typed 0 stays 0.
      if (text.empty() || (number && *number < 0.0)) return FormatDecimals(kDefaultWindow, kDecimals);
      return FormatDecimals(number.value_or(0.0), kDecimals);
    case BoxKind::StretchPeak:
      // Zero, negative or unreadable text empties the box, which OK then reads as not set.
      return number && *number > 0.0 ? FormatDecimals(*number, kDecimals) : std::string();
  }
  return text;
}

// The index of box `id` among the six, or -1 for another control.
int IndexOfBox(int id) {
  for (std::size_t i = 0; i < kPeakAlignmentBoxes.size(); ++i)
    if (kPeakAlignmentBoxes[i] == id) return static_cast<int>(i);
  return -1;
}

std::string MessageText(UINT id) {
  // The zeroed buffer makes the result an empty string if the load writes nothing.
  char buffer[256] = {};
  GetStringEx(ModuleInstance(), buffer, static_cast<int>(sizeof buffer), id);
  return buffer;
}

}  // namespace

CPeakAlignmentDialog::CPeakAlignmentDialog(hostapi::CCpClient* client, HWND owner)
    : COptionDialog(kTemplate, kHelpPeakAlignment, client, owner) {}

const DialogMessageMap* CPeakAlignmentDialog::GetMessageMap() const {
  static const DialogMessageMapEntry entries[] = {
      OnKillFocusRange(kPeakAlignmentBoxes.front(), kPeakAlignmentBoxes.back(), &CPeakAlignmentDialog::OnLeaveBox),
      OnClicked(dialog_ids::kPeakAlignmentHelp, &CPeakAlignmentDialog::OnHelp),
  };
  static const DialogMessageMap map{CDialog::GetMessageMap(), entries, std::size(entries)};
  return &map;
}

void CPeakAlignmentDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  for (std::size_t i = 0; i < boxes_.size(); ++i) boxes_[i] = GetDlgItem(kPeakAlignmentBoxes[i]);
}

BOOL CPeakAlignmentDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  const PeakAlignment& align = InstanceOf(client())->peakAlignment;
  const double values[kBoxes] = {align.alignMsPeak,   align.alignLcPeak,   align.alignRtWindow,
                                 align.stretchMsPeak, align.stretchLcPeak, align.stretchRtWindow};
  for (int i = 0; i < kBoxes; ++i) {
    const double v = values[i];
    const bool empty = KindOf(i) == BoxKind::StretchPeak && !(v > 0.0);
    SetDlgItemText(kPeakAlignmentBoxes[static_cast<std::size_t>(i)],
                   empty ? "" : FormatDecimals(v, kDecimals).c_str());
  }
  Centre();
  return TRUE_;
}

void CPeakAlignmentDialog::ApplyLeaveRule(int index) {
  platform::DialogControl* box = boxes_[static_cast<std::size_t>(index)];
  if (box == nullptr) return;
  box->SetText(Normalised(KindOf(index), box->text()));
}

void CPeakAlignmentDialog::OnLeaveBox(int id) {
  // The range holds ids of no control between the boxes' own.
  if (const int index = IndexOfBox(id); index >= 0) ApplyLeaveRule(index);
}

void CPeakAlignmentDialog::OnOK() {
  // OK given with Enter leaves the focus in its box: normalise that box first.
  if (window() != nullptr) OnLeaveBox(window()->focus());
  double values[kBoxes];
  for (int i = 0; i < kBoxes; ++i) {
    const std::string text = GetDlgItemText(kPeakAlignmentBoxes[static_cast<std::size_t>(i)]);
    values[i] = KindOf(i) == BoxKind::StretchPeak && text.empty() ? -1.0 : ReadBoxNumber(text).value_or(0.0);
  }
  if ((values[3] < 0.0) != (values[4] < 0.0)) {
    MessageBox(MessageText(msg::kStretchPairIncomplete).c_str(), MessageText(msg::kErrorCaption).c_str(),
               MB_OK | MB_ICONERROR);
    return;
  }
  PeakAlignment& align = InstanceOf(client())->peakAlignment;
  align = PeakAlignment{values[0], values[1], values[2], values[3], values[4], values[5]};
  EndDialog(IDOK);
}

}  // namespace quillet
