// ADDRETRESULT: a fresh result (abundance, no items) at a retention time;
// the first one on a chromatogram also makes its store and label.
#include "hostapi/processor.hpp"
#include "results/argument_values.hpp"
#include "results/chromatogram_label.hpp"
#include "results/item_lists.hpp"
#include "server/command_arguments.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/host_objects.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"

namespace quillet {
namespace {

hostapi::Status PutIntoExistingStore(hostapi::CCommandProcessor* cp, RetResultStore& store, ResultKey key,
                                     const RetResult& record) {
  const std::optional<RetResult> replaced = store.Find(key);
  // A store that holds as many results as its count can say takes no new
  // one: said plainly rather than as a memory failure.
  if (!replaced && store.Full()) return Report(cp, msg::kCannotAddResult);
  if (store.Put(key, record) == nullptr) return ReportAllocationFailure(cp, locator::kAddRetResultExistingStore);
  // The fresh record has empty lists: the old ones are given up only once
  // the new record stands in their place.
  if (replaced) {
    RetResult old = *replaced;
    FreeItemLists(old);
  }
  return hostapi::kOk;
}

hostapi::Status StartResults(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS* chromatogram, ResultKey key,
                             const RetResult& record) {
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  RetResultStore* store = NewResultStore();
  if (store == nullptr || store->Put(key, record) == nullptr) {
    FreeResultStore(store);
    return ReportAllocationFailure(cp, locator::kAddRetResultNewStore);
  }
  ChromatogramLabel* label = nullptr;
  CreateChromatogramLabel(client, store, &label);
  if (label == nullptr) {
    FreeResultStore(store);
    return Report(cp, msg::kCannotAddResult);
  }
  if (cp->ObjectOperation(chromatogram, hostapi::kOpAttach, reinterpret_cast<std::intptr_t>(label), 0) !=
      hostapi::kOk) {
    // Releasing the label reaches its destroy operator, which frees the
    // store. A host that refuses even that has not taken the label, so it
    // is freed here instead of being lost.
    if (cp->ObjectOperation(label, hostapi::kOpRelease, 0, 0) != hostapi::kOk) DestroyChromatogramLabel(label);
    return Report(cp, msg::kCannotAddResult);
  }
  return hostapi::kOk;
}

}  // namespace
}  // namespace quillet

QUILLET_EXPORT hostapi::Status AddRetResult(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  using namespace quillet;
  EntryGuard guard;
  hostapi::CCommandProcessor* cp = ProcessorOf(client);

  const CommandArguments in(client, args);
  hostapi::OBJ_BASECLASS* chromatogram = nullptr;
  if (hostapi::Status s = in.CheckObject(1, msg::kExpectedChromatogramParam1, chromatogram)) return s;
  RetResult record;
  if (hostapi::Status s = in.CheckNumber(2, msg::kExpectedRetentionTimeParam2, record.retentionTime)) return s;
  double abundance = 0.0;
  if (hostapi::Status s = in.CheckNumber(3, msg::kExpectedAbundance, abundance)) return s;
  record.abundance = ResultAbundance(abundance);
  const ResultKey key = MakeResultKey(record.retentionTime);

  bool refused = false;
  if (ChromatogramLabel* label = FindChromatogramLabel(client, chromatogram, &refused); label != nullptr) {
    if (label->store == nullptr) return Report(cp, msg::kCannotAddResult);
    return PutIntoExistingStore(cp, *label->store, key, record);
  }
  // The host would not say what is attached: a label may be there, and a
  // second one beside it would hold this result where no command finds it.
  if (refused) return Report(cp, msg::kCannotAddResult);
  return StartResults(client, chromatogram, key, record);
}
