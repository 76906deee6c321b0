#pragma once
// The store of the older-host variant: the results in one array sorted by
// ascending retention time, searched by bisection. Two retention times are
// the same result when they differ by less than 0.01 minute; the key is the
// retention time itself. The count is 16-bit: a full array takes no further
// result (Put fails) instead of letting the count wrap.
//
// The array is held in blocks of at most kBlock entries, in order, and a
// Fenwick tree of the blocks' sizes finds the block of a position in a few
// steps. So the bisection probes exactly the positions it would probe in
// one flat array (and meets the same result where two lie within 0.01
// minute of a time), and an insertion moves the entries of one block, not
// the whole array: the array grows in time in proportion to its size times
// a logarithm, whatever the order the results come in. A time beyond the
// last result, while that is the greatest, goes to the end unprobed: the
// bisection would have gone past every result.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

#include "results/result_key.hpp"
#include "results/result_records.hpp"

namespace quillet {

class ResultArray {
 public:
  using value_type = std::pair<ResultKey, RetResult>;

  // Retention times closer than this are one result.
  static constexpr double kSameResultMinutes = 0.01;
  static constexpr std::size_t kMaxCount = std::numeric_limits<std::uint16_t>::max();
  // Entries a block holds at most; a full block is split in two halves.
  static constexpr std::size_t kBlock = 256;

 private:
  using Block = std::vector<value_type>;

 public:
  // The walk in ascending retention time.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ResultArray::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    const_iterator() = default;
    reference operator*() const { return (*blocks_)[block_][entry_]; }
    pointer operator->() const { return &**this; }
    const_iterator& operator++() {
      if (++entry_ == (*blocks_)[block_].size()) ++block_, entry_ = 0;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const const_iterator&, const const_iterator&) = default;

   private:
    friend class ResultArray;
    const_iterator(const std::vector<Block>* blocks, std::size_t block) : blocks_(blocks), block_(block) {}
    const std::vector<Block>* blocks_ = nullptr;
    std::size_t block_ = 0;
    std::size_t entry_ = 0;
  };

  ResultArray() = default;
  ResultArray(const ResultArray&) = delete;
  ResultArray& operator=(const ResultArray&) = delete;

  const RetResult* Find(ResultKey key) const;
  // Replaces the record of the same result in place, or inserts it at its
  // place in the order. Throws std::bad_alloc when the array cannot grow
  // (the array is then as before); gives null when it is full.
  RetResult* Put(ResultKey key, const RetResult& record);
  const RetResult* Nth(std::size_t n) const;
  std::size_t Size() const { return size_; }
  bool Full() const { return size_ >= kMaxCount; }

  const_iterator begin() const { return const_iterator(&blocks_, 0); }
  const_iterator end() const { return const_iterator(&blocks_, blocks_.size()); }

  template <typename Visit>
  void ForEachRecord(Visit&& visit) {
    for (Block& block : blocks_)
      for (value_type& entry : block) visit(entry.second);
  }

 private:
  // The block holding position `i` (0 <= i < size_), and the place in it.
  std::pair<std::size_t, std::size_t> Locate(std::size_t i) const;
  // The tree made anew from the blocks' sizes, after a block was added.
  void RebuildSizes();
  const value_type& At(std::size_t i) const;
  value_type& At(std::size_t i);
  // The index of the same result, or where a new one goes; `found` says which.
  std::size_t Bisect(ResultKey key, bool* found) const;
  // Inserts at position `at` (0 <= at <= size_).
  value_type& InsertAt(std::size_t at, const value_type& entry);
  // Whether the bisection would go past every result without meeting one:
  // known without probing while the last entry is the greatest.
  bool PastTheGreatest(ResultKey key) const;
  // Keeps lastIsGreatest_ true only while it is known to hold, after `time`
  // was put at `at`; `before` is the time it replaced, or the last entry's
  // before an insertion.
  void NoteTheGreatest(double time, std::size_t at, double before);

  std::vector<Block> blocks_;       // none empty, each at most kBlock entries
  std::vector<std::size_t> sizes_;  // Fenwick tree of the block sizes, from index 1
  std::size_t size_ = 0;
  // No entry is NaN and none stands above the last one. Only a replacement
  // that moves a time towards a neighbour, or a NaN, can end it; it is
  // then not looked at again.
  bool lastIsGreatest_ = true;
};

}  // namespace quillet
