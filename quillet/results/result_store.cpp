#include "results/result_store.hpp"

#include <new>

#include "platform/faults.hpp"
#include "results/item_lists.hpp"
#include "server/allocation.hpp"

namespace quillet {
namespace {
// What the entries' Put gives: the tree's stored record, or the array's
// (null when it is full).
[[maybe_unused]] RetResult* StoredRecord(RetResult& stored) { return &stored; }
[[maybe_unused]] RetResult* StoredRecord(RetResult* stored) { return stored; }
// Only the array has a bound.
template <typename Entries>
bool EntriesFull(const Entries& entries) {
  if constexpr (requires { entries.Full(); }) {
    return entries.Full();
  } else {
    return false;
  }
}
}  // namespace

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
    if (platform::faults::Enter(Site::QuilletStoreEntry)) return nullptr;
    return StoredRecord(entries_.Put(key, record));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::optional<RetResult> RetResultStore::Fetch(std::size_t n) const {
  if (platform::faults::Enter(Site::QuilletStoreFetch)) return std::nullopt;
  const RetResult* stored = entries_.Nth(n);
  if (stored == nullptr) return std::nullopt;
  return *stored;
}

bool RetResultStore::Full() const { return EntriesFull(entries_); }

RetResultStore* NewResultStore() { return TryNew<RetResultStore>(Site::QuilletResultStore); }

void FreeResultStore(RetResultStore* store) {
  if (store == nullptr) return;
  store->entries_.ForEachRecord([](RetResult& record) { FreeItemLists(record); });
  delete store;
}

}  // namespace quillet
