// LCMSGetRunOptions: up to twelve variables receive the run options, in the
// order of LCMSSetRunOptions without its dialog position. The first write
// the host refuses ends the command with its status.
#include "hostapi/processor.hpp"
#include "server/command_arguments.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/instance_data.hpp"

namespace quillet {
namespace {

// A null name means the argument was not given; it counts as success, so the caller goes on to the
// next variable.
hostapi::Status WriteNumber(hostapi::CCommandProcessor* cp, const char* variable, double value) {
  return variable != nullptr ? cp->SetNumericVariable(variable, value) : hostapi::kOk;
}

}  // namespace
}  // namespace quillet

QUILLET_EXPORT hostapi::Status LCMS_GetRunOptions(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  using namespace quillet;
  EntryGuard guard;
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  const CommandArguments in(client, args);
  const RunOptions& run = InstanceOf(client)->runOptions;

  // The order here is the argument order: entry 0 goes to argument 1, so rtWindow lands in
  // argument 2 and runSorvex in argument 10. Moving an entry changes what existing callers
  // receive.
  const double numbers[] = {
      static_cast<double>(run.useLcAndMs),          run.rtWindow,
      static_cast<double>(run.rtWindowRelative),    static_cast<double>(run.alignChromatograms),
      static_cast<double>(run.runDeconvolution),    static_cast<double>(run.textReportToScreen),
      static_cast<double>(run.averageAtHalfHeight), run.ionAbundancePercent,
      static_cast<double>(run.smoothMsChromatogram), static_cast<double>(run.runSorvex),
  };
  int position = 1;
  // The position advances even when a name is absent, so a skipped argument does not shift the
  // later ones. Variables written before a refusal keep their new values.
  for (const double value : numbers) {
    if (const hostapi::Status status = WriteNumber(cp, in.OptVariable(position++), value); status != hostapi::kOk)
      return status;
  }
  // The text sits between numbers in the argument list, so arguments 11 and 12 are handled outside
  // the loop.
  if (const char* variable = in.OptVariable(11)) {
    if (const hostapi::Status status = cp->SetStringVariable(variable, run.sorvexFile.c_str());
        status != hostapi::kOk)
      return status;
  }
  return WriteNumber(cp, in.OptVariable(12), static_cast<double>(run.filteredRawData));
}
