#include "results/result_store.hpp"

#include <iterator>
#include <new>

#include "platform/faults.hpp"
#include "results/item_lists.hpp"
#include "server/allocation.hpp"

namespace quillet {

std::optional<RetResult> RetResultStore::Find(ResultKey key) const {
  const auto it = entries_.find(key);
  if (it == entries_.end()) return std::nullopt;
  return it->second;
}

RetResult* RetResultStore::Put(ResultKey key, const RetResult& record) {
  try {
    // Every write of an entry passes the store-entry site, so that a caller's
    // "could not store" path can be driven even where a replacement would
    // not allocate. The site's own bookkeeping may allocate as well, so it
    // stands inside the handler of exhausted memory too.
    if (platform::faults::Enter(site::kStoreEntry)) return nullptr;
    const auto at = entries_.lower_bound(key);
    if (at != entries_.end() && at->first == key) {
      at->second = record;
      return &at->second;
    }
    const auto inserted = entries_.emplace_hint(at, key, record);
    // A new entry before the remembered position moves that position on by one.
    if (cachedIndex_ != 0 && key < cachedEntry_->first) ++cachedIndex_;
    return &inserted->second;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

const RetResult* RetResultStore::Nth(std::size_t n) const {
  const std::size_t count = entries_.size();
  if (n == 0 || n > count) return nullptr;

  // Start from whichever known place is nearest: the first entry, the last
  // one, or the one reached last time.
  auto at = entries_.begin();
  std::size_t index = 1;
  std::size_t distance = n - 1;
  if (count - n < distance) {
    at = std::prev(entries_.end());
    index = count;
    distance = count - n;
  }
  if (cachedIndex_ != 0) {
    const std::size_t fromCache = n >= cachedIndex_ ? n - cachedIndex_ : cachedIndex_ - n;
    if (fromCache < distance) {
      at = cachedEntry_;
      index = cachedIndex_;
    }
  }
  while (index < n) {
    ++at;
    ++index;
  }
  while (index > n) {
    --at;
    --index;
  }
  cachedIndex_ = n;
  cachedEntry_ = at;
  return &at->second;
}

RetResultStore* NewResultStore() { return TryNew<RetResultStore>(site::kResultStore); }

void FreeResultStore(RetResultStore* store) {
  if (store == nullptr) return;
  for (auto& entry : store->entries_) FreeItemLists(entry.second);
  delete store;
}

}  // namespace quillet
