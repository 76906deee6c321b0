#include "results/result_store_array.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace quillet {

std::pair<std::size_t, std::size_t> ResultArray::Locate(std::size_t i) const {
  // The most blocks whose sizes add up to no more than i: i lies in the next.
  const std::size_t blocks = blocks_.size();
  std::size_t block = 0;
  for (std::size_t step = std::bit_floor(blocks); step != 0; step >>= 1) {
    if (block + step <= blocks && sizes_[block + step] <= i) {
      block += step;
      i -= sizes_[block];
    }
  }
  return {block, i};
}

void ResultArray::RebuildSizes() {
  sizes_.assign(blocks_.size() + 1, 0);
  for (std::size_t b = 1; b < sizes_.size(); ++b) {
    sizes_[b] += blocks_[b - 1].size();
    if (const std::size_t up = b + (b & (~b + 1)); up < sizes_.size()) sizes_[up] += sizes_[b];
  }
}

const ResultArray::value_type& ResultArray::At(std::size_t i) const {
  const auto [block, entry] = Locate(i);
  return blocks_[block][entry];
}

ResultArray::value_type& ResultArray::At(std::size_t i) {
  const auto [block, entry] = Locate(i);
  return blocks_[block][entry];
}

std::size_t ResultArray::Bisect(ResultKey key, bool* found) const {
  const double time = static_cast<double>(key);
  std::size_t low = 0;
  std::size_t high = size_;
  // The block of the last probe: once the range lies inside one block, the
  // probes need no look-up.
  std::size_t block = 0, blockStart = 0, blockEnd = 0;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (middle < blockStart || middle >= blockEnd) {
      const auto [b, place] = Locate(middle);
      block = b;
      blockStart = middle - place;
      blockEnd = blockStart + blocks_[b].size();
    }
    const double difference = time - static_cast<double>(blocks_[block][middle - blockStart].first);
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

namespace {

// Room for one element more, grown as a vector grows; may throw.
template <typename Vector>
void RoomForOneMore(Vector& v, std::size_t most) {
  if (v.size() == v.capacity()) v.reserve(std::min(most, std::max<std::size_t>(4, 2 * v.size())));
}

}  // namespace

ResultArray::value_type& ResultArray::InsertAt(std::size_t at, const value_type& entry) {
  // Every allocation comes first, so that a failing one leaves the array as
  // it was; what follows moves plain records and cannot fail.
  const std::size_t unbounded = blocks_.max_size();
  if (blocks_.empty()) {
    Block first;
    RoomForOneMore(first, kBlock);
    RoomForOneMore(blocks_, unbounded);
    sizes_.reserve(2);
    blocks_.push_back(std::move(first));
    RebuildSizes();
  }
  // Position size_ goes at the end of the last block.
  auto [block, place] = at < size_ ? Locate(at) : std::pair{blocks_.size() - 1, blocks_.back().size()};
  if (blocks_[block].size() < kBlock) {
    // A block grows as a vector does, up to kBlock: a small store stays small.
    RoomForOneMore(blocks_[block], kBlock);
  } else if (at == size_) {
    // Past a full last block a new one is begun rather than the last split:
    // results that come in ascending order then fill every block, where
    // splitting would leave each one half empty behind them.
    Block next;
    next.reserve(kBlock);
    RoomForOneMore(blocks_, unbounded);
    RoomForOneMore(sizes_, unbounded);
    blocks_.push_back(std::move(next));
    ++block, place = 0;
    RebuildSizes();
  } else {
    Block upper;
    upper.reserve(kBlock);
    RoomForOneMore(blocks_, unbounded);
    RoomForOneMore(sizes_, unbounded);
    Block& lower = blocks_[block];
    const auto half = lower.begin() + kBlock / 2;
    upper.assign(half, lower.end());
    lower.erase(half, lower.end());
    blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(block) + 1, std::move(upper));
    if (place > kBlock / 2) ++block, place -= kBlock / 2;
    RebuildSizes();
  }
  Block& into = blocks_[block];
  into.insert(into.begin() + static_cast<std::ptrdiff_t>(place), entry);
  for (std::size_t b = block + 1; b < sizes_.size(); b += b & (~b + 1)) ++sizes_[b];
  ++size_;
  return into[place];
}

const RetResult* ResultArray::Find(ResultKey key) const {
  if (PastTheGreatest(key)) return nullptr;
  bool found = false;
  const std::size_t at = Bisect(key, &found);
  return found ? &At(at).second : nullptr;
}

bool ResultArray::PastTheGreatest(ResultKey key) const {
  if (!lastIsGreatest_ || size_ == 0) return false;
  // Subtraction rounds monotonically: every entry, being at most the last,
  // is then at least as far below the key, as the bisection would find.
  const double difference = static_cast<double>(key) - static_cast<double>(blocks_.back().back().first);
  return difference >= kSameResultMinutes;
}

void ResultArray::NoteTheGreatest(double time, std::size_t at, double before) {
  // A NaN fails both comparisons, wherever it went.
  if (!lastIsGreatest_) return;
  if (at + 1 == size_) {
    // A new last entry is the greatest when it is at least the one it
    // replaced or followed, which was; coming down from it, the entries
    // before might now stand above it.
    lastIsGreatest_ = time >= before;
  } else {
    lastIsGreatest_ = time <= static_cast<double>(blocks_.back().back().first);
  }
}

RetResult* ResultArray::Put(ResultKey key, const RetResult& record) {
  if (PastTheGreatest(key)) {
    if (Full()) return nullptr;
    return &InsertAt(size_, value_type{key, record}).second;
  }
  bool found = false;
  const std::size_t at = Bisect(key, &found);
  if (found) {
    // The entry keeps its place; it takes the new record's time.
    value_type& entry = At(at);
    const double replaced = static_cast<double>(entry.first);
    entry = value_type{key, record};
    NoteTheGreatest(static_cast<double>(key), at, replaced);
    return &entry.second;
  }
  if (Full()) return nullptr;
  const double last =
      size_ == 0 ? -std::numeric_limits<double>::infinity() : static_cast<double>(blocks_.back().back().first);
  RetResult& stored = InsertAt(at, value_type{key, record}).second;
  NoteTheGreatest(static_cast<double>(key), at, last);
  return &stored;
}

const RetResult* ResultArray::Nth(std::size_t n) const {
  if (n == 0 || n > size_) return nullptr;
  return &At(n - 1).second;
}

}  // namespace quillet
