// Red-Black-Sort (206): every element goes into a red-black tree under its composite
// key (Key * 65536 + StartPos, so all keys differ and the sort is stable) and is
// written back from the minimum node by in-order successors.

#include <cstdint>
#include <deque>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/tree/tree_sorts.h"
#include "sorts/tree/tree_support.h"

namespace ord {

namespace {
constexpr std::uint8_t kRed = 0;
constexpr std::uint8_t kBlack = 1;

struct TRBNode {
  CompositeKey Key = 0;
  TSortElement Record;
  TRBNode* Left = nullptr;
  TRBNode* Right = nullptr;
  TRBNode* Parent = nullptr;
  std::uint8_t Colour = kRed;
};

// A red-black tree that knows its minimum and maximum node.
class TRBTree {
 public:
  TRBNode* Root = nullptr;
  TRBNode* Minimum = nullptr;
  TRBNode* Maximum = nullptr;

  // Inserts (key, record); returns the node that holds the key (an existing node for a
  // key already present).
  TRBNode* Insert(CompositeKey key, const TSortElement& record) {
    TRBNode* z = &nodes_.emplace_back();
    CopyRecord(record, z->Record);
    z->Key = key;
    if (Root == nullptr) {
      Root = Minimum = Maximum = z;
      z->Colour = kBlack;
      return z;
    }
    if (CompositeLess(key, Minimum->Key)) Minimum = z;
    if (CompositeLess(Maximum->Key, key)) Maximum = z;
    TRBNode* parent = nullptr;
    for (TRBNode* x = Root; x != nullptr;) {
      parent = x;
      const int order = CompositeCompare(key, x->Key);
      if (order == 0) {
        nodes_.pop_back();
        return x;
      }
      x = order < 0 ? x->Left : x->Right;
    }
    z->Parent = parent;
    (CompositeLess(key, parent->Key) ? parent->Left : parent->Right) = z;
    Rebalance(z);
    return z;
  }

  static TRBNode* Successor(TRBNode* x) {
    if (x->Right != nullptr) {
      x = x->Right;
      while (x->Left != nullptr) x = x->Left;
      return x;
    }
    TRBNode* p = x->Parent;
    while (p != nullptr && x == p->Right) {
      x = p;
      p = p->Parent;
    }
    return p;
  }

 private:
  static bool IsRed(const TRBNode* x) { return x != nullptr && x->Colour == kRed; }

  void Replace(TRBNode* old, TRBNode* fresh) {
    fresh->Parent = old->Parent;
    if (old->Parent == nullptr)
      Root = fresh;
    else if (old == old->Parent->Left)
      old->Parent->Left = fresh;
    else
      old->Parent->Right = fresh;
    old->Parent = fresh;
  }
  void RotateLeft(TRBNode* x) {
    TRBNode* y = x->Right;
    x->Right = y->Left;
    if (y->Left != nullptr) y->Left->Parent = x;
    Replace(x, y);
    y->Left = x;
  }
  void RotateRight(TRBNode* x) {
    TRBNode* y = x->Left;
    x->Left = y->Right;
    if (y->Right != nullptr) y->Right->Parent = x;
    Replace(x, y);
    y->Right = x;
  }

  // Recolours while the parent is red; a black uncle calls for one or two rotations.
  void Rebalance(TRBNode* z) {
    while (IsRed(z->Parent)) {
      TRBNode* p = z->Parent;
      TRBNode* g = p->Parent;
      const bool parentIsLeft = p == g->Left;
      TRBNode* uncle = parentIsLeft ? g->Right : g->Left;
      if (IsRed(uncle)) {
        p->Colour = uncle->Colour = kBlack;
        g->Colour = kRed;
        z = g;
        continue;
      }
      if (z == (parentIsLeft ? p->Right : p->Left)) {
        z = p;
        parentIsLeft ? RotateLeft(z) : RotateRight(z);
        p = z->Parent;
      }
      p->Colour = kBlack;
      g->Colour = kRed;
      parentIsLeft ? RotateRight(g) : RotateLeft(g);
    }
    Root->Colour = kBlack;
  }

  std::deque<TRBNode> nodes_;
};

}  // namespace

void RedBlackSort() {
  const Word n = ColumnCount();
  TRBTree tree;
  TSortElement scratch;
  for (Word i = 0; i < n; ++i) {
    if (Aborted()) return;  // nothing written yet
    CopyRecord(Elements[i], scratch);
    tree.Insert(CompositeKeyOf(scratch), scratch);
  }
  // The tree holds copies: an abort before the first write leaves the set as it was;
  // once writing has begun every node is written.
  Word k = 0;
  for (TRBNode* node = tree.Minimum; node != tree.Maximum; node = TRBTree::Successor(node)) {
    CopyRecord(node->Record, scratch);
    if (k == 0 && Aborted()) return;
    WriteElement(k++, node->Record);
  }
  WriteElement(k, tree.Maximum->Record);
}

}  // namespace ord
