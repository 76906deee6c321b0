/*
 * Builds the copy result by result: each twin gets its own item blocks, then goes into the target
 * under a key made from its retention time. The first failure ends the walk and the partly filled
 * target is freed, so the caller's pointer is set only once every result is in.
 */
#include "results/store_copy.hpp"

#include "results/item_lists.hpp"
#include "server/messages.hpp"
#include "server/variant.hpp"

namespace quillet {

hostapi::Status CopyResultStore(hostapi::CCommandProcessor* cp, const RetResultStore* source, RetResultStore** copy) {
  *copy = nullptr;
  if (source == nullptr) return Report(cp, msg::kNoResults);

  RetResultStore* target = NewResultStore();
  if (target == nullptr) return ReportAllocationFailure(cp, locator::kCopyStoreResult);

  // Copies one result with lists of its own into the target.
  auto copyOne = [&](const RetResult& result) {
    // The plain copy shares the source's two block pointers; they are nulled before any step can
    // fail, or FreeItemLists(twin) could free blocks the source still owns.
    RetResult twin = result;
    twin.mwItems = nullptr;
    twin.ionItems = nullptr;
    hostapi::Status status = CopyItemList(ItemList::MW, result.mwCount, result.mwItems, cp, &twin.mwItems);
    if (status == hostapi::kOk)
      status = CopyItemList(ItemList::Ion, result.ionCount, result.ionItems, cp, &twin.ionItems);
    if (status == hostapi::kOk && target->Put(MakeResultKey(twin.retentionTime), twin) == nullptr)
      status = ReportAllocationFailure(cp, locator::kCopyStoreResult);
    // The lists of a result that failed are not in the copy; those before it are.
    if (status != hostapi::kOk) FreeItemLists(twin);
    return status;
  };

  hostapi::Status status = hostapi::kOk;
  if constexpr (variant::Policy::kReadsResultsByPosition) {
    // Positions run from 1 to Count() inclusive: three results are fetched as 1, 2, 3. An empty
    // source skips the loop and gives an empty store, not an error.
    for (std::size_t n = 1; n <= source->Count() && status == hostapi::kOk; ++n) {
      const std::optional<RetResult> result = source->Fetch(n);
      status = result ? copyOne(*result) : ReportAllocationFailure(cp, locator::kCopyStoreRead);
    }
  } else {
    for (const auto& entry : *source) {
      status = copyOne(entry.second);
      if (status != hostapi::kOk) break;
    }
  }
  if (status != hostapi::kOk) {
    FreeResultStore(target);
    return status;
  }
  *copy = target;
  return hostapi::kOk;
}

}  // namespace quillet
