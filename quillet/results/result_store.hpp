#pragma once
// The retention-time results of one chromatogram: an ordered map from result
// key to RetResult, walked in ascending key (ascending retention time).
//
// The store owns the item blocks of the records stored in it only as far as
// FreeResultStore frees them; Put replaces records by value and never frees
// a block itself (the caller decides which blocks a replacement gives up).
#include <cstddef>
#include <map>
#include <optional>

#include "results/result_key.hpp"
#include "results/result_records.hpp"

namespace quillet {

class RetResultStore {
 public:
  using Map = std::map<ResultKey, RetResult>;
  using const_iterator = Map::const_iterator;

  RetResultStore() = default;
  RetResultStore(const RetResultStore&) = delete;
  RetResultStore& operator=(const RetResultStore&) = delete;

  // A copy of the record stored under `key`, or nothing.
  std::optional<RetResult> Find(ResultKey key) const;

  // Stores `record` under `key`: a new entry, or the stored record replaced
  // in place (the entry keeps its key and its position). Gives the stored
  // record, or null when the store could not take it (its memory is
  // exhausted, or the "quillet.store-entry" fault site made this call fail);
  // the store is then exactly as before.
  RetResult* Put(ResultKey key, const RetResult& record);

  std::size_t Count() const { return entries_.size(); }
  bool Empty() const { return entries_.empty(); }

  // The walk: ascending key order. Each element is a
  // std::pair<const ResultKey, RetResult>.
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  // The n-th result of the walk, counted from 1; null when n is 0 or above
  // Count(). Reading n = 1, 2, ... N in turn costs O(1) per step: the last
  // position reached is remembered and kept right by Put.
  const RetResult* Nth(std::size_t n) const;

 private:
  friend void FreeResultStore(RetResultStore* store);

  Map entries_;
  // The position last reached by Nth: 1-based index and its entry.
  mutable std::size_t cachedIndex_ = 0;  // 0: nothing cached
  mutable const_iterator cachedEntry_{};
};

// A new empty store, or null when it cannot be had (fault site
// "quillet.result-store").
RetResultStore* NewResultStore();

// Frees every result's MW and ion block, then the store. Null is allowed.
void FreeResultStore(RetResultStore* store);

}  // namespace quillet
