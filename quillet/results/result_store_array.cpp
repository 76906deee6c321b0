/*
 * Keeps results in one sorted vector; reading and storing share the same bisection and so agree on
 * which times match. Returned pointers lead into the vector and can dangle after an insertion.
 */
#include "results/result_store_array.hpp"

#include <cmath>

namespace quillet {

std::size_t ResultArray::Bisect(ResultKey key, bool* found) const {
  const double time = static_cast<double>(key);
  std::size_t low = 0;
  std::size_t high = entries_.size();
  while (low < high) {
    // For times 1, 2, 3 and key 2.5, the middle 1 moves low to 2, then the middle 2 moves high to
    // 2: not found, insert at 2.
    const std::size_t middle = low + (high - low) / 2;
    const double difference = time - static_cast<double>(entries_[middle].first);
    if (std::fabs(difference) < kSameResultMinutes) {
      *found = true;
      return middle;
    }
    if (difference < 0.0) {
      high = middle;
    } else {
      low = middle + 1;  // also where a NaN goes: past every result
    }
  }
  *found = false;
  return low;
}

const RetResult* ResultArray::Find(ResultKey key) const {
  bool found = false;
  const std::size_t at = Bisect(key, &found);
  return found ? &entries_[at].second : nullptr;
}

RetResult* ResultArray::Put(ResultKey key, const RetResult& record) {
  bool found = false;
  const std::size_t at = Bisect(key, &found);
  if (found) {
    // The entry keeps its place; it takes the new record's time.
    entries_[at] = value_type{key, record};
    return &entries_[at].second;
  }
  // Checked after the replacement, so a full array still accepts new data for a result it holds.
  if (Full()) return nullptr;
  entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), value_type{key, record});
  return &entries_[at].second;
}

const RetResult* ResultArray::Nth(std::size_t n) const {
  if (n == 0 || n > entries_.size()) return nullptr;
  return &entries_[n - 1].second;
}

}  // namespace quillet
