#include "results/result_store_tree.hpp"

#include <algorithm>

namespace quillet {
namespace {

// The balance of a weight-balanced tree with the parameters (3, 2): a
// subtree of weight w (entries + 1) stays balanced while neither child
// weighs more than three times the other; a child out of balance is turned
// once when its outer grandchild is at least half as heavy as its inner one,
// else twice. With these two numbers one turn (single or double) per level
// restores the balance after an insertion.
constexpr std::size_t kDelta = 3;
constexpr std::size_t kGamma = 2;

}  // namespace

ResultTree::~ResultTree() {
  // Bottom-up without recursion: go down to a leaf, free it, climb back.
  Node* n = root_;
  while (n != nullptr) {
    if (n->left != nullptr) {
      n = n->left;
    } else if (n->right != nullptr) {
      n = n->right;
    } else {
      Node* parent = n->parent;
      if (parent != nullptr) (parent->left == n ? parent->left : parent->right) = nullptr;
      delete n;
      n = parent;
    }
  }
}

const RetResult* ResultTree::Find(ResultKey key) const {
  const Node* n = root_;
  while (n != nullptr) {
    if (key < n->entry.first) {
      n = n->left;
    } else if (n->entry.first < key) {
      n = n->right;
    } else {
      return &n->entry.second;
    }
  }
  return nullptr;
}

RetResult& ResultTree::Put(ResultKey key, const RetResult& record) {
  Node* parent = nullptr;
  Node** link = &root_;
  while (*link != nullptr) {
    parent = *link;
    if (key < parent->entry.first) {
      link = &parent->left;
    } else if (parent->entry.first < key) {
      link = &parent->right;
    } else {
      parent->entry.second = record;
      return parent->entry.second;
    }
  }
  // The only step that can fail comes before the tree is touched.
  Node* fresh = new Node{parent, nullptr, nullptr, 1, value_type(key, record)};
  *link = fresh;
  RebalanceFrom(parent);
  return fresh->entry.second;
}

const RetResult* ResultTree::Nth(std::size_t n) const {
  if (n == 0 || n > Size()) return nullptr;
  const Node* at = root_;
  while (true) {
    const std::size_t before = SizeOf(at->left);
    if (n <= before) {
      at = at->left;
    } else if (n == before + 1) {
      return &at->entry.second;
    } else {
      n -= before + 1;
      at = at->right;
    }
  }
}

std::size_t ResultTree::Height() const {
  auto height = [](auto& self, const Node* n) -> std::size_t {
    return n == nullptr ? 0 : 1 + std::max(self(self, n->left), self(self, n->right));
  };
  return height(height, root_);
}

ResultTree::const_iterator ResultTree::begin() const { return const_iterator(Leftmost(root_)); }

ResultTree::const_iterator& ResultTree::const_iterator::operator++() {
  node_ = Next(node_);
  return *this;
}

ResultTree::Node* ResultTree::Leftmost(Node* n) {
  if (n == nullptr) return nullptr;
  while (n->left != nullptr) n = n->left;
  return n;
}

const ResultTree::Node* ResultTree::Leftmost(const Node* n) { return Leftmost(const_cast<Node*>(n)); }

ResultTree::Node* ResultTree::Next(Node* n) {
  if (n->right != nullptr) return Leftmost(n->right);
  // Up to the first ancestor reached from its left side.
  Node* child = n;
  Node* up = n->parent;
  while (up != nullptr && up->right == child) {
    child = up;
    up = up->parent;
  }
  return up;
}

const ResultTree::Node* ResultTree::Next(const Node* n) { return Next(const_cast<Node*>(n)); }

ResultTree::Node*& ResultTree::LinkTo(Node* n) {
  if (n->parent == nullptr) return root_;
  return n->parent->left == n ? n->parent->left : n->parent->right;
}

ResultTree::Node* ResultTree::RotateRight(Node* n) {
  Node* top = n->left;
  Node*& link = LinkTo(n);
  n->left = top->right;
  if (n->left != nullptr) n->left->parent = n;
  top->right = n;
  top->parent = n->parent;
  n->parent = top;
  link = top;
  n->size = 1 + SizeOf(n->left) + SizeOf(n->right);
  top->size = 1 + SizeOf(top->left) + n->size;
  return top;
}

ResultTree::Node* ResultTree::RotateLeft(Node* n) {
  Node* top = n->right;
  Node*& link = LinkTo(n);
  n->right = top->left;
  if (n->right != nullptr) n->right->parent = n;
  top->left = n;
  top->parent = n->parent;
  n->parent = top;
  link = top;
  n->size = 1 + SizeOf(n->left) + SizeOf(n->right);
  top->size = 1 + SizeOf(top->right) + n->size;
  return top;
}

void ResultTree::RebalanceFrom(Node* n) {
  while (n != nullptr) {
    ++n->size;
    const std::size_t left = SizeOf(n->left) + 1;
    const std::size_t right = SizeOf(n->right) + 1;
    if (left > kDelta * right) {
      const Node* l = n->left;
      if (SizeOf(l->right) + 1 >= kGamma * (SizeOf(l->left) + 1)) RotateLeft(n->left);
      n = RotateRight(n);
    } else if (right > kDelta * left) {
      const Node* r = n->right;
      if (SizeOf(r->left) + 1 >= kGamma * (SizeOf(r->right) + 1)) RotateRight(n->right);
      n = RotateLeft(n);
    }
    n = n->parent;
  }
}

}  // namespace quillet
