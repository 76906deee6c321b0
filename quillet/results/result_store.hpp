#pragma once
// The retention-time results of one chromatogram: an ordered map from result
// key to RetResult, walked in ascending key (ascending retention time). The
// current plug-in keeps it in a counted tree on the integer key; the
// older-host variant in a sorted array of at most 65535 results.
//
// The store owns the item blocks of the records stored in it only as far as
// FreeResultStore frees them; Put replaces records by value and never frees
// a block itself (the caller decides which blocks a replacement gives up).
#include <cstddef>
#include <optional>

#include "results/result_key.hpp"
#include "results/result_records.hpp"
#include "results/result_store_array.hpp"
#include "results/result_store_tree.hpp"
#include "server/variant.hpp"

namespace quillet {

class RetResultStore {
 public:
  using Entries = variant::Policy::ResultEntries;
  using const_iterator = Entries::const_iterator;

  RetResultStore() = default;
  RetResultStore(const RetResultStore&) = delete;
  RetResultStore& operator=(const RetResultStore&) = delete;

  // A copy of the record stored under `key`, or nothing.
  std::optional<RetResult> Find(ResultKey key) const;

  // Stores `record` under `key`: a new entry, or the stored record replaced
  // in place (the entry keeps its key and its position). Gives the stored
  // record, or null when the store could not take it (its memory is
  // exhausted, or the "quillet.store-entry" fault site made this call fail,
  // or it is Full()); the store is then exactly as before.
  RetResult* Put(ResultKey key, const RetResult& record);

  std::size_t Count() const { return entries_.Size(); }
  bool Empty() const { return entries_.Size() == 0; }
  // No new result fits: the older-host variant's count is 16-bit. The
  // current store is never full.
  bool Full() const;

  // The walk: ascending key order. Each element is a std::pair of the key
  // and the RetResult.
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  // The n-th result of the walk, counted from 1; null when n is 0 or above
  // Count(). O(log n) for any n, in whatever order the positions are read.
  const RetResult* Nth(std::size_t n) const { return entries_.Nth(n); }

  // A copy of the n-th result, read as the older-host variant reads its
  // array: by position, a read that can fail (fault site
  // "quillet.store-fetch"). Nothing when it failed or n is out of range.
  std::optional<RetResult> Fetch(std::size_t n) const;

 private:
  friend void FreeResultStore(RetResultStore* store);

  Entries entries_;
};

// A new empty store, or null when it cannot be had (fault site
// "quillet.result-store").
RetResultStore* NewResultStore();

// Frees every result's MW and ion block, then the store. Null is allowed.
void FreeResultStore(RetResultStore* store);

}  // namespace quillet
