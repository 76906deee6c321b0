// LCMSSetPkAlign: six alignment values and a number that asks for the
// dialog, each of which may be left out (its field then stays). Negative
// alignment peaks and windows are ignored; the stretch peaks are stored as
// given, a negative one meaning "not set". The command never fails.
#include "options/dialog_result.hpp"
#include "options/peak_alignment_dialog.hpp"
#include "options/show_options_dialog.hpp"
#include "server/command_arguments.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/instance_data.hpp"

namespace quillet {
namespace {

// `given` when it is 0 or more, else `current` (NaN is not 0 or more).
double UnlessNegative(double given, double current) { return given >= 0.0 ? given : current; }

}  // namespace
}  // namespace quillet

QUILLET_EXPORT hostapi::Status LCMS_SetPkAlign(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  using namespace quillet;
  EntryGuard guard;
  const CommandArguments in(client, args);
  PeakAlignment& align = InstanceOf(client)->peakAlignment;

  align.alignMsPeak = UnlessNegative(in.OptNumber(1, align.alignMsPeak), align.alignMsPeak);
  align.alignLcPeak = UnlessNegative(in.OptNumber(2, align.alignLcPeak), align.alignLcPeak);
  align.alignRtWindow = UnlessNegative(in.OptNumber(3, align.alignRtWindow), align.alignRtWindow);
  align.stretchMsPeak = in.OptNumber(4, align.stretchMsPeak);
  align.stretchLcPeak = in.OptNumber(5, align.stretchLcPeak);
  align.stretchRtWindow = UnlessNegative(in.OptNumber(6, align.stretchRtWindow), align.stretchRtWindow);

  const bool showDialog = in.OptFlag(7, 1) != 0;
  if (showDialog) {
    WriteDialogResult(client, ShowOptionsDialog<CPeakAlignmentDialog>(client));
  }
  return hostapi::kOk;
}
