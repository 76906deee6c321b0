// LCMSSetRptOptions: the page orientation, the report options array and a
// number that asks for the dialog, each of which may be left out. Values out
// of range are ignored or limited silently; an array too short for what it
// must give ends the command with message 11021 naming the missing element,
// after the elements before it, and without the dialog.
#include "options/dialog_result.hpp"
#include "options/report_dialog.hpp"
#include "options/report_options_array.hpp"
#include "options/show_options_dialog.hpp"
#include "server/command_arguments.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"

QUILLET_EXPORT hostapi::Status LCMS_SetRptOptions(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  using namespace quillet;
  EntryGuard guard;
  const CommandArguments in(client, args);
  ReportOptions& report = InstanceOf(client)->reportOptions;

  // Exactly 1 (portrait) or 2 (landscape); anything else leaves it.
  if (const double orientation = in.OptNumber(1, 0.0); orientation == 1.0 || orientation == 2.0)
    report.orientation = static_cast<std::int32_t>(orientation);

  if (const hostapi::ArrayObject* array = in.OptArray(2)) {
    if (const std::uint32_t missing = ApplyReportArray(*array, report); missing != 0)
      return ReportNumber(ProcessorOf(client), msg::kReportArrayTooShort, static_cast<std::int32_t>(missing));
  }

  const bool showDialog = in.OptFlag(3, 1) != 0;
  if (showDialog) {
    WriteDialogResult(client, ShowOptionsDialog<CReportDialog>(client));
  }
  return hostapi::kOk;
}
