// GETRETRESULT: the n-th result in ascending retention time into up to four
// macro variables. It raises its failures but always returns 0, so that the
// macro goes on.
#include "hostapi/processor.hpp"
#include "platform/faults.hpp"
#include "results/argument_values.hpp"
#include "results/chromatogram_label.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/host_objects.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"

namespace quillet {
namespace {

// The first argument position that receives a value.
constexpr int kFirstVariable = 2;
constexpr int kVariableCount = 4;

void ReadResult(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  if (args[0] == nullptr) {
    Report(cp, msg::kExpectedChromatogramParam1);
    return;
  }
  if (args[1] == nullptr) {
    Report(cp, msg::kExpectedResultNumberParam2);
    return;
  }
  const std::optional<std::int32_t> number = WholeNumber(NumberValue(args[1]));
  if (!number) {
    Report(cp, msg::kInvalidResultNumber);
    return;
  }
  const ChromatogramLabel* label = FindChromatogramLabel(client, args[0]);
  if (label == nullptr || label->store == nullptr) {
    Report(cp, msg::kNoResults);
    return;
  }
  const RetResult* result = label->store->Nth(static_cast<std::size_t>(*number));
  if (result == nullptr) {
    Report(cp, msg::kInvalidResultNumber);
    return;
  }
  const double values[kVariableCount] = {result->retentionTime, result->abundance,
                                         static_cast<double>(result->mwCount),
                                         static_cast<double>(result->ionCount)};
  for (int i = 0; i < kVariableCount; ++i) {
    const hostapi::OBJ_BASECLASS* variable = args[kFirstVariable + i];
    if (variable == nullptr) continue;
    if (cp->SetNumericVariable(TextOf(variable), values[i]) != hostapi::kOk) return;
  }
}

}  // namespace
}  // namespace quillet

QUILLET_EXPORT hostapi::Status GetRetResult(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  quillet::EntryGuard guard;
  // Every failure is raised for the macro and none ends it.
  platform::faults::BenignFailures raisedNotReturned;
  quillet::ReadResult(client, args);
  return hostapi::kOk;
}
