// GETPEAKVAL spectrum, peak number, position variable, abundance variable:
// writes one peak's position (in m/z units) and abundance into two variables.
#include "hostapi/processor.hpp"
#include "server/command_arguments.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/host_objects.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"
#include "server/variant.hpp"

QUILLET_EXPORT hostapi::Status GetPeakVal(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  using namespace quillet;
  EntryGuard guard;
  hostapi::CCommandProcessor* cp = ProcessorOf(client);

  const CommandArguments in(client, args);
  hostapi::CDataObject* spectrum = nullptr;
  if (hostapi::Status s = in.CheckData(1, msg::kExpectedSpectrumParam1, spectrum)) return s;
  double requested = 0.0;
  if (hostapi::Status s = in.CheckNumber(2, msg::kExpectedScalarParam2, requested)) return s;
  // Strictly inside the 16-bit range; a NaN fails here too.
  if (!(requested > -32768.0 && requested < 32767.0)) return Report(cp, msg::kInvalidPeakNumber);
  const auto number = static_cast<int>(requested);  // toward zero
  const char* positionVariable = nullptr;
  if (hostapi::Status s = in.CheckVariable(3, msg::kExpectedVarNameParam3, positionVariable)) return s;
  const char* abundanceVariable = nullptr;
  if (hostapi::Status s = in.CheckVariable(4, msg::kExpectedVarNameParam4, abundanceVariable)) return s;

  const int count = spectrum->GetPeakCount();
  if (count == 0) return Report(cp, msg::kNoIntegrationResults);
  if (number < 1 || number > count) return Report(cp, msg::kInvalidPeakNumber);

  // Only the two fields read are cleared, so a host that answers kOk without
  // filling them gives zeros, never stale stack bytes; clearing all 128
  // bytes cost a tenth of a call.
  hostapi::PeakRecord peak;
  hostapi::SetPeakPosition(peak, 0);
  hostapi::SetPeakAbundance(peak, 0);
  if (const hostapi::Status status = spectrum->GetPeak(static_cast<std::uint16_t>(number), &peak);
      status != hostapi::kOk)
    return status;
  // A spectrum's peak positions are kept in twentieths of the m/z unit.
  const double position = variant::Policy::PositionInMz(hostapi::PeakPosition(peak));
  if (const hostapi::Status status = cp->SetNumericVariable(positionVariable, position); status != hostapi::kOk)
    return status;
  return cp->SetNumericVariable(abundanceVariable, hostapi::PeakAbundance(peak));
}
