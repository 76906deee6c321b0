// NUMRETRESULTS, a method of chromatograms, and CLEARRETRESULTS: how many
// results a chromatogram holds, and dropping all of them with its label.
#include "hostapi/processor.hpp"
#include "platform/faults.hpp"
#include "results/chromatogram_label.hpp"
#include "server/command_arguments.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"

QUILLET_EXPORT hostapi::Status NumRetResults(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args,
                                             hostapi::OBJ_BASECLASS** result) {
  using namespace quillet;
  EntryGuard guard;
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  const CommandArguments in(client, args);
  hostapi::OBJ_BASECLASS* chromatogram = nullptr;
  if (hostapi::Status s = in.CheckObject(1, msg::kExpectedChromatogramParam1, chromatogram)) return s;
  const ChromatogramLabel* label = FindChromatogramLabel(client, chromatogram);
  const double count =
      label != nullptr && label->store != nullptr ? static_cast<double>(label->store->Count()) : 0.0;
  return cp->CreateValueObject(hostapi::kNumberTypeId, hostapi::kValueObjectMode, &count, result);
}

QUILLET_EXPORT hostapi::Status ClearRetResults(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  using namespace quillet;
  EntryGuard guard;
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  const CommandArguments in(client, args);
  hostapi::OBJ_BASECLASS* chromatogram = nullptr;
  if (hostapi::Status s = in.CheckObject(1, msg::kExpectedChromatogramParam1, chromatogram)) return s;
  ChromatogramLabel* label = FindChromatogramLabel(client, chromatogram);
  if (label == nullptr) return hostapi::kOk;
  // Detaching hands the chromatogram's reference to the label back to us,
  // and releasing it makes the host destroy the label and its store. A
  // label the host would not detach is still held by the chromatogram:
  // releasing it then would leave the chromatogram pointing at a destroyed
  // object, so it is left attached with its results. Neither status ends
  // the command.
  platform::faults::BenignFailures notLookedAt;
  if (cp->ObjectOperation(chromatogram, hostapi::kOpDetach, reinterpret_cast<std::intptr_t>(label), 0) == hostapi::kOk)
    cp->ObjectOperation(label, hostapi::kOpRelease, 0, 0);
  return hostapi::kOk;
}
