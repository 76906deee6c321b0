#pragma once
// The store of the older-host variant: the results in one array sorted by
// ascending retention time, searched by bisection. Two retention times are
// the same result when they differ by less than 0.01 minute; the key is the
// retention time itself. The count is 16-bit: a full array takes no further
// result (Put fails) instead of letting the count wrap.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "results/result_key.hpp"
#include "results/result_records.hpp"

namespace quillet {

class ResultArray {
 public:
  using value_type = std::pair<ResultKey, RetResult>;
  using const_iterator = std::vector<value_type>::const_iterator;

  // Retention times closer than this are one result.
  static constexpr double kSameResultMinutes = 0.01;
  static constexpr std::size_t kMaxCount = std::numeric_limits<std::uint16_t>::max();

  ResultArray() = default;
  ResultArray(const ResultArray&) = delete;
  ResultArray& operator=(const ResultArray&) = delete;

  const RetResult* Find(ResultKey key) const;
  // Replaces the record of the same result in place, or inserts it at its
  // place in the order. Throws std::bad_alloc when the array cannot grow
  // (the array is then as before); gives null when it is full.
  RetResult* Put(ResultKey key, const RetResult& record);
  const RetResult* Nth(std::size_t n) const;
  std::size_t Size() const { return entries_.size(); }
  bool Full() const { return entries_.size() >= kMaxCount; }

  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  template <typename Visit>
  void ForEachRecord(Visit&& visit) {
    for (value_type& entry : entries_) visit(entry.second);
  }

 private:
  // The index of the same result, or where a new one goes; `found` says which.
  std::size_t Bisect(ResultKey key, bool* found) const;

  std::vector<value_type> entries_;
};

}  // namespace quillet
