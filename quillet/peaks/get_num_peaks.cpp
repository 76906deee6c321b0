// GETNUMPEAKS, a method of both spectra and chromatograms: the number of
// integrated peaks as a new number object.
#include "hostapi/processor.hpp"
#include "server/command_arguments.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/host_objects.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"

namespace {

hostapi::Status NumPeaks(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args,
                         hostapi::OBJ_BASECLASS** result) {
  using namespace quillet;
  EntryGuard guard;
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  const CommandArguments in(client, args);
  hostapi::CDataObject* data = nullptr;
  // The same message for either owner type.
  if (hostapi::Status s = in.CheckData(1, msg::kExpectedSpectrumParam1, data)) return s;
  const double count = data->GetPeakCount();
  return cp->CreateValueObject(hostapi::kNumberTypeId, hostapi::kValueObjectMode, &count, result);
}

}  // namespace

QUILLET_EXPORT hostapi::Status ms_GetNumPeaks(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args,
                                              hostapi::OBJ_BASECLASS** result) {
  return NumPeaks(client, args, result);
}

QUILLET_EXPORT hostapi::Status chro_GetNumPeaks(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args,
                                                hostapi::OBJ_BASECLASS** result) {
  return NumPeaks(client, args, result);
}
