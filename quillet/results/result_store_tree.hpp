#pragma once
// The ordered map behind RetResultStore: a binary search tree on the result
// key in which every node also counts the entries of its subtree. The counts
// find the n-th entry of the walk in one descent, and they keep the tree
// weight-balanced (no subtree more than three times as heavy as its
// sibling), so a descent is O(log n) whatever the order of insertion. Each
// entry is a node of its own, which stays where it is for the life of the
// tree: a pointer to a stored record holds until the tree is destroyed.
#include <cstddef>
#include <iterator>
#include <utility>

#include "results/result_key.hpp"
#include "results/result_records.hpp"

namespace quillet {

class ResultTree {
 public:
  using value_type = std::pair<const ResultKey, RetResult>;

 private:
  struct Node {
    Node* parent;
    Node* left;
    Node* right;
    std::size_t size;  // entries in the subtree rooted here, this one included
    value_type entry;
  };

 public:
  // The walk in ascending key order.
  class const_iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = ResultTree::value_type;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    const_iterator() = default;
    reference operator*() const { return node_->entry; }
    pointer operator->() const { return &node_->entry; }
    const_iterator& operator++();
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    friend bool operator==(const const_iterator&, const const_iterator&) = default;

   private:
    friend class ResultTree;
    explicit const_iterator(const Node* node) : node_(node) {}
    const Node* node_ = nullptr;  // null: past the end
  };

  ResultTree() = default;
  ResultTree(const ResultTree&) = delete;
  ResultTree& operator=(const ResultTree&) = delete;
  ~ResultTree();

  // The record stored under `key`, or null.
  const RetResult* Find(ResultKey key) const;

  // Stores `record` under `key`, replacing the record of an existing entry in
  // place. A new entry's node comes from operator new; when that throws
  // (std::bad_alloc), the tree is exactly as before.
  RetResult& Put(ResultKey key, const RetResult& record);

  // The n-th entry of the walk, counted from 1; null when n is 0 or above Size().
  const RetResult* Nth(std::size_t n) const;

  std::size_t Size() const { return SizeOf(root_); }

  // Levels from the root to the deepest leaf (0 for an empty tree).
  std::size_t Height() const;

  const_iterator begin() const;
  const_iterator end() const { return const_iterator(); }

  // Every entry's record in turn, in key order, to let go of what it holds.
  template <typename Visit>
  void ForEachRecord(Visit&& visit) {
    for (Node* n = Leftmost(root_); n != nullptr; n = Next(n)) visit(n->entry.second);
  }

 private:
  static std::size_t SizeOf(const Node* n) { return n != nullptr ? n->size : 0; }
  static Node* Leftmost(Node* n);
  static const Node* Leftmost(const Node* n);
  static Node* Next(Node* n);
  static const Node* Next(const Node* n);

  // The pointer that holds `n`: its parent's left or right link, or the root.
  Node*& LinkTo(Node* n);
  // Turns the subtree at `n` so that its left (right) child takes its place;
  // gives that child.
  Node* RotateRight(Node* n);
  Node* RotateLeft(Node* n);
  // Counts the new entry in every subtree above it and restores the weight
  // balance on the way to the root.
  void RebalanceFrom(Node* n);

  Node* root_ = nullptr;
};

}  // namespace quillet
