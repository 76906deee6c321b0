#include "results/store_copy.hpp"

#include "results/item_lists.hpp"
#include "server/messages.hpp"

namespace quillet {

hostapi::Status CopyResultStore(hostapi::CCommandProcessor* cp, const RetResultStore* source, RetResultStore** copy) {
  *copy = nullptr;
  if (source == nullptr) return Report(cp, msg::kNoResults);

  RetResultStore* target = NewResultStore();
  if (target == nullptr) return ReportAllocationFailure(cp, locator::kCopyStoreResult);

  for (const auto& [key, result] : *source) {
    RetResult twin = result;
    twin.mwItems = nullptr;
    twin.ionItems = nullptr;
    hostapi::Status status = CopyItemList(ItemList::MW, result.mwCount, result.mwItems, cp, &twin.mwItems);
    if (status == hostapi::kOk)
      status = CopyItemList(ItemList::Ion, result.ionCount, result.ionItems, cp, &twin.ionItems);
    if (status == hostapi::kOk && target->Put(MakeResultKey(twin.retentionTime), twin) == nullptr)
      status = ReportAllocationFailure(cp, locator::kCopyStoreResult);
    if (status != hostapi::kOk) {
      // The lists of this result are not in the copy yet; those before it are.
      FreeItemLists(twin);
      FreeResultStore(target);
      return status;
    }
  }
  *copy = target;
  return hostapi::kOk;
}

}  // namespace quillet
