#include "results/result_store_array.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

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
  bool found = false;
  const std::size_t at = Bisect(key, &found);
  return found ? &At(at).second : nullptr;
}

RetResult* ResultArray::Put(ResultKey key, const RetResult& record) {
  bool found = false;
  const std::size_t at = Bisect(key, &found);
  if (found) {
    // The entry keeps its place; it takes the new record's time.
    At(at) = value_type{key, record};
    return &At(at).second;
  }
  if (Full()) return nullptr;
  return &InsertAt(at, value_type{key, record}).second;
}

const RetResult* ResultArray::Nth(std::size_t n) const {
  if (n == 0 || n > size_) return nullptr;
  return &At(n - 1).second;
}

}  // namespace quillet
