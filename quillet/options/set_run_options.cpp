// LCMSSetRunOptions: eleven numbers, a Sorvex file and a number, each of
// which may be left out (its field then stays). Values out of range are
// limited and choices the installation does not offer are switched off,
// silently; position 9 asks for the dialog. The command fails only when
// memory runs out before the new options are whole (11077, locator 25); the
// options then stay as they were.
#include <new>
#include <utility>

#include "options/dialog_result.hpp"
#include "options/run_options_dialog.hpp"
#include "options/run_options_limits.hpp"
#include "options/run_options_lookups.hpp"
#include "options/show_options_dialog.hpp"
#include "server/command_arguments.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"

QUILLET_EXPORT hostapi::Status LCMS_SetRunOptions(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  using namespace quillet;
  EntryGuard guard(kEveryVariant);
  const CommandArguments in(client, args);
  RunOptions& stored = InstanceOf(client)->runOptions;
  // The new options are made whole beside the stored ones and only then
  // take their place, so that running out of memory part-way (copying the
  // Sorvex file name, building the INI paths of the look-ups) changes
  // nothing.
  try {
    RunOptions run = stored;
    run.useLcAndMs = in.OptFlag(1, run.useLcAndMs);
    run.rtWindow = in.OptNumber(2, run.rtWindow);
    run.rtWindowRelative = in.OptFlag(3, run.rtWindowRelative);
    // On every call, so that a mode switch alone brings the window into range.
    run.rtWindow = LimitRtWindow(run.rtWindow, run.rtWindowRelative);

    run.alignChromatograms = in.OptFlag(4, run.alignChromatograms);
    run.runDeconvolution = in.OptFlag(5, run.runDeconvolution);
    if (!IsDeconvolutionOffered(client)) run.runDeconvolution = 0;

    run.textReportToScreen = in.OptFlag(6, run.textReportToScreen);
    run.averageAtHalfHeight = in.OptFlag(7, run.averageAtHalfHeight);
    run.ionAbundancePercent = LimitIonAbundance(in.OptNumber(8, run.ionAbundancePercent));
    run.smoothMsChromatogram = in.OptFlag(10, run.smoothMsChromatogram);
    run.runSorvex = in.OptFlag(11, run.runSorvex);
    run.sorvexFile = std::string(in.OptText(12, run.sorvexFile));

    char sorvexFolder[kPathBufferSize];
    GetSorvexFolder(client, sorvexFolder);
    if (sorvexFolder[0] == '\0') {
      run.runSorvex = 0;
      run.sorvexFile.clear();
    }

    run.filteredRawData = in.OptFlag(13, run.filteredRawData);
    stored = std::move(run);
  } catch (const std::bad_alloc&) {
    return ReportAllocationFailure(ProcessorOf(client), locator::kRunOptionsSetUp);
  }

  const bool showDialog = in.OptFlag(9, 1) != 0;
  if (showDialog) {
    WriteDialogResult(client, ShowOptionsDialog<CLCMSRunDlg>(client));
  }
  return hostapi::kOk;
}
