// GETCLOSESTPEAK, a method of chromatograms: the number of the peak nearest
// to a retention time given in minutes.
#include "hostapi/processor.hpp"
#include "peaks/closest_peak.hpp"
#include "server/command_arguments.hpp"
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

  const CommandArguments in(client, args);
  hostapi::CDataObject* chromatogram = nullptr;
  if (hostapi::Status s = in.CheckData(1, msg::kExpectedChromatogramParam1, chromatogram)) return s;
  double minutes = 0.0;
  if (hostapi::Status s = in.CheckNumber(2, msg::kExpectedScalarParam2, minutes)) return s;
  // A time of exactly 0 counts as no time.
  if (minutes == 0.0) return Report(cp, msg::kExpectedScalarParam2);
  if (chromatogram->GetPeakCount() == 0) return Report(cp, msg::kNoIntegrationResults);

  std::uint32_t number = 0;
  if (hostapi::Status s = FindClosestPeak(*chromatogram, minutes * kMillisecondsPerMinute, number)) return s;
  const double value = number;
  return cp->CreateValueObject(hostapi::kNumberTypeId, hostapi::kValueObjectMode, &value, result);
}
