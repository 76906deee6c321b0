// GETCLOSESTPEAK, a method of chromatograms: the number of the peak nearest
// to a retention time given in minutes.
#include "hostapi/processor.hpp"
#include "peaks/closest_peak.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/host_objects.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"

namespace {
constexpr double kMillisecondsPerMinute = 60000.0;
}  // namespace

QUILLET_EXPORT hostapi::Status GetClosestPeak(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args,
                                              hostapi::OBJ_BASECLASS** result) {
  using namespace quillet;
  EntryGuard guard;
  hostapi::CCommandProcessor* cp = ProcessorOf(client);

  if (args[0] == nullptr) return Report(cp, msg::kExpectedChromatogramParam1);
  // A time of exactly 0 counts as no time.
  if (args[1] == nullptr || NumberValue(args[1]) == 0.0) return Report(cp, msg::kExpectedScalarParam2);
  const hostapi::CDataObject* chromatogram = DataOf(args[0]);
  if (chromatogram->GetPeakCount() == 0) return Report(cp, msg::kNoIntegrationResults);

  std::uint32_t number = 0;
  if (const hostapi::Status status =
          FindClosestPeak(*chromatogram, NumberValue(args[1]) * kMillisecondsPerMinute, number);
      status != hostapi::kOk)
    return status;
  const double value = number;
  return cp->CreateValueObject(hostapi::kNumberTypeId, hostapi::kValueObjectMode, &value, result);
}
