#include "results/result_store.hpp"

#include <new>

#include "platform/faults.hpp"
#include "results/item_lists.hpp"
#include "server/allocation.hpp"

namespace quillet {

std::optional<RetResult> RetResultStore::Find(ResultKey key) const {
  const RetResult* stored = entries_.Find(key);
  if (stored == nullptr) return std::nullopt;
  return *stored;
}

RetResult* RetResultStore::Put(ResultKey key, const RetResult& record) {
  try {
    // Every write of an entry passes the store-entry site, so that a caller's
    // "could not store" path can be driven even where a replacement would
    // not allocate. The site's own bookkeeping may allocate as well, so it
    // stands inside the handler of exhausted memory too.
    if (platform::faults::Enter(site::kStoreEntry)) return nullptr;
    return &entries_.Put(key, record);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

RetResultStore* NewResultStore() { return TryNew<RetResultStore>(site::kResultStore); }

void FreeResultStore(RetResultStore* store) {
  if (store == nullptr) return;
  store->entries_.ForEachRecord([](RetResult& record) { FreeItemLists(record); });
  delete store;
}

}  // namespace quillet
