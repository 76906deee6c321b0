// LCMSGetPkAlign: up to six variables receive the alignment values in the
// order of LCMSSetPkAlign; a stretch peak that is not set comes out as its
// stored negative value. The first refused write ends the command.
#include "hostapi/processor.hpp"
#include "server/command_arguments.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/instance_data.hpp"

QUILLET_EXPORT hostapi::Status LCMS_GetPkAlign(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  using namespace quillet;
  EntryGuard guard;
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  const CommandArguments in(client, args);
  const PeakAlignment& align = InstanceOf(client)->peakAlignment;

  const double values[] = {align.alignMsPeak,   align.alignLcPeak,   align.alignRtWindow,
                           align.stretchMsPeak, align.stretchLcPeak, align.stretchRtWindow};
  for (int position = 1; position <= static_cast<int>(std::size(values)); ++position) {
    const char* variable = in.OptVariable(position);
    if (variable == nullptr) continue;
    if (const hostapi::Status status = cp->SetNumericVariable(variable, values[position - 1]); status != hostapi::kOk)
      return status;
  }
  return hostapi::kOk;
}
