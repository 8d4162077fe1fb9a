// AVL-Sort: the elements go into an AVL tree of their indices (equal keys to the right)
// and are read out in order, in place by exchanges with permutation tracking (0) or
// through AuxElements (1). Both are stable.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/tree/tree_sorts.h"
#include "sorts/tree/tree_support.h"

namespace ord {

namespace {

// A node of the AVL tree; keys are compared through the elements at the stored
// indices. Balance is height(right) - height(left): -1, 0 or +1 after each insertion.
class TAVLNode {
 public:
  explicit TAVLNode(std::int32_t index) : Index(index) {}
  std::int32_t Index;
  std::int32_t Balance = 0;
  TAVLNode* Left = nullptr;
  TAVLNode* Right = nullptr;
};

TAVLNode* RotateRight(TAVLNode* n) {
  TAVLNode* l = n->Left;
  n->Left = l->Right;
  l->Right = n;
  return l;
}

TAVLNode* RotateLeft(TAVLNode* n) {
  TAVLNode* r = n->Right;
  n->Right = r->Left;
  r->Left = n;
  return r;
}

// Repairs a node whose balance reached -2 or +2 after an insertion below it; returns
// the subtree's new root, whose balance is 0 (its height is as before the insertion).
TAVLNode* Rebalance(TAVLNode* n) {
  if (n->Balance < 0) {
    TAVLNode* l = n->Left;
    if (l->Balance < 0) {
      n->Balance = l->Balance = 0;
      return RotateRight(n);
    }
    TAVLNode* g = l->Right;
    n->Balance = g->Balance < 0 ? 1 : 0;
    l->Balance = g->Balance > 0 ? -1 : 0;
    g->Balance = 0;
    n->Left = RotateLeft(l);
    return RotateRight(n);
  }
  TAVLNode* r = n->Right;
  if (r->Balance > 0) {
    n->Balance = r->Balance = 0;
    return RotateLeft(n);
  }
  TAVLNode* g = r->Left;
  n->Balance = g->Balance > 0 ? -1 : 0;
  r->Balance = g->Balance < 0 ? 1 : 0;
  g->Balance = 0;
  n->Right = RotateRight(r);
  return RotateLeft(n);
}

class AvlTree {
 public:
  explicit AvlTree(Word n) { nodes_.reserve(n); }

  // Inserts the node of element i: left when Less(i, node), else right; the growth is
  // carried back up the path until a balance becomes 0 or a rotation absorbs it.
  void Insert(Word i) {
    TAVLNode* fresh = &nodes_.emplace_back(i);
    if (root_ == nullptr) {
      root_ = fresh;
      return;
    }
    path_.clear();
    TAVLNode* node = root_;
    while (node != nullptr) {
      const bool left = Less(i, Word(node->Index));
      path_.push_back({node, left});
      node = left ? node->Left : node->Right;
    }
    (path_.back().WentLeft ? path_.back().Node->Left : path_.back().Node->Right) = fresh;
    for (std::size_t k = path_.size(); k-- > 0;) {
      TAVLNode* n = path_[k].Node;
      n->Balance += path_[k].WentLeft ? -1 : 1;
      if (n->Balance == 0) return;
      if (std::abs(n->Balance) == 1) continue;
      TAVLNode* top = Rebalance(n);
      if (k == 0)
        root_ = top;
      else
        (path_[k - 1].WentLeft ? path_[k - 1].Node->Left : path_[k - 1].Node->Right) = top;
      return;
    }
  }

  // Calls visit(index) for the nodes in order; visit returns false to stop.
  template <typename Visit>
  void InOrder(Visit visit) const {
    std::vector<const TAVLNode*> pending;
    const TAVLNode* node = root_;
    while (node != nullptr || !pending.empty()) {
      for (; node != nullptr; node = node->Left) pending.push_back(node);
      node = pending.back();
      pending.pop_back();
      if (!visit(Word(node->Index))) return;
      node = node->Right;
    }
  }

 private:
  struct Step {
    TAVLNode* Node;
    bool WentLeft;
  };
  std::vector<TAVLNode> nodes_;
  std::vector<Step> path_;
  TAVLNode* root_ = nullptr;
};

// Builds the tree over all elements; false when an abort stopped the building (the set
// is untouched: building only compares).
bool BuildAvlTree(AvlTree& tree, Word n) {
  for (Word i = 0; i < n; ++i) {
    if (Aborted()) return false;
    tree.Insert(i);
  }
  return true;
}

}  // namespace

void AvlSortInPlace() {
  const Word n = ColumnCount();
  AvlTree tree(n);
  if (!BuildAvlTree(tree, n)) return;
  PlacementTracker placement(n);
  Word k = 0;
  tree.InOrder([&](Word index) {
    if (Aborted()) return false;
    placement.Place(k++, index);
    return true;
  });
}

void AvlSortOutOfPlace() {
  const Word n = ColumnCount();
  AvlTree tree(n);
  if (!BuildAvlTree(tree, n)) return;
  Word k = 0;
  tree.InOrder([&](Word index) {
    ReadElement(index, AuxElements[k++]);
    return true;
  });
  WriteBackBufferUnlessAborted(n);
}

}  // namespace ord
