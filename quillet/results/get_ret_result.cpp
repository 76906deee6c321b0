// GETRETRESULT: the n-th result in ascending retention time into up to four
// macro variables. It raises its failures but always returns 0, so that the
// macro goes on.
#include "hostapi/processor.hpp"
#include "platform/faults.hpp"
#include "results/argument_values.hpp"
#include "results/chromatogram_label.hpp"
#include "server/command_arguments.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/host_objects.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"

namespace quillet {
namespace {

// The first argument position that receives a value (counted from 1).
constexpr int kFirstVariable = 3;
// With kFirstVariable 2, the output arguments are args[2] to args[5]; raising this count makes the
// loop read further argument slots.
constexpr int kVariableCount = 4;

// Each failure is raised as it would be returned; the caller returns 0.
void ReadResult(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  const CommandArguments in(client, args);
  hostapi::OBJ_BASECLASS* chromatogram = nullptr;
  if (in.CheckObject(1, msg::kExpectedChromatogramParam1, chromatogram) != hostapi::kOk) return;
  double resultNumber = 0.0;
  if (in.CheckNumber(2, msg::kExpectedResultNumberParam2, resultNumber) != hostapi::kOk) return;
  const std::optional<std::int32_t> number = WholeNumber(resultNumber);
  if (!number) {
    Report(cp, msg::kInvalidResultNumber);
    return;
  }
  const ChromatogramLabel* label = FindChromatogramLabel(client, chromatogram);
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
    const char* variable = in.OptVariable(kFirstVariable + i);
    if (variable == nullptr) continue;
    if (cp->SetNumericVariable(variable, values[i]) != hostapi::kOk) return;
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
