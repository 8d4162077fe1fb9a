// Splaysort (241): every element goes into a splay tree under its composite key
// (Key * 65536 + StartPos, all different, so the sort is stable); then the leftmost
// node is written out and deleted, again and again.

#include <deque>
#include <vector>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/tree/tree_sorts.h"
#include "sorts/tree/tree_support.h"

namespace ord {

namespace {

struct TSplayNode {
  CompositeKey Key = 0;
  TSplayNode* Left = nullptr;
  TSplayNode* Right = nullptr;
  TSplayNode* Parent = nullptr;
  TSortElement Record;
};

class TSPLAYTree {
 public:
  TSplayNode* Root = nullptr;
  TSplayNode* Spare = nullptr;  // a second link that stays empty

  // Inserts the composite key of element i and reads the element into its node. False
  // when an abort cut a splay short: element i is then not in the tree.
  bool Insert(Word i) {
    const CompositeKey key = CompositeKeyOf(Elements[i]);
    if (Root == nullptr) {
      Root = NewNode(key);
      ReadElement(i, Root->Record);
      return true;
    }
    TSplayNode* last = nullptr;
    for (TSplayNode* x = Root; x != nullptr;) {
      last = x;
      if (!CompositeNotEqual(key, x->Key)) break;
      x = CompositeGreater(key, x->Key) ? x->Right : x->Left;
    }
    if (!Splay(last)) return false;
    if (!CompositeNotEqual(Root->Key, key)) return true;
    TSplayNode* fresh = NewNode(key);
    TSplayNode* old = Root;
    if (CompositeGreater(key, old->Key)) {
      fresh->Left = old;
      fresh->Right = old->Right;
      old->Right = nullptr;
    } else {
      fresh->Right = old;
      fresh->Left = old->Left;
      old->Left = nullptr;
    }
    for (TSplayNode* child : {fresh->Left, fresh->Right})
      if (child != nullptr) child->Parent = fresh;
    Root = fresh;
    ReadElement(i, fresh->Record);
    return true;
  }

  TSplayNode* Leftmost() const {
    TSplayNode* x = Root;
    while (x->Left != nullptr) x = x->Left;
    return x;
  }

  // Deletes the leftmost node: splayed to the root and removed there. When an abort cut
  // the splay short, it is unlinked where it stands (it has no left child).
  void DeleteLeftmost(TSplayNode* node) {
    if (Splay(node) && CompositeEqual(Root->Key, node->Key)) {
      RemoveRoot();
      return;
    }
    TSplayNode* right = node->Right;
    if (right != nullptr) right->Parent = node->Parent;
    if (node->Parent == nullptr)
      Root = right;
    else
      node->Parent->Left = right;
  }

  // Calls visit(record) for the nodes in order, without comparisons.
  template <typename Visit>
  void InOrder(Visit visit) const {
    std::vector<const TSplayNode*> pending;
    const TSplayNode* x = Root;
    while (x != nullptr || !pending.empty()) {
      for (; x != nullptr; x = x->Left) pending.push_back(x);
      x = pending.back();
      pending.pop_back();
      visit(x->Record);
      x = x->Right;
    }
  }

 private:
  TSplayNode* NewNode(CompositeKey key) {
    TSplayNode* node = &nodes_.emplace_back();
    node->Key = key;
    return node;
  }

  // Turns x's parent link into a link to x, x rising one level.
  static void Rotate(TSplayNode* x) {
    TSplayNode* p = x->Parent;
    TSplayNode* g = p->Parent;
    if (x == p->Left) {
      p->Left = x->Right;
      if (x->Right != nullptr) x->Right->Parent = p;
      x->Right = p;
    } else {
      p->Right = x->Left;
      if (x->Left != nullptr) x->Left->Parent = p;
      x->Left = p;
    }
    p->Parent = x;
    x->Parent = g;
    if (g != nullptr) (g->Left == p ? g->Left : g->Right) = x;
  }

  // Brings x to the top of its tree by zig, zig-zig and zig-zag steps and makes it the
  // root; false when an abort stopped it on the way (the tree is still in order).
  bool Splay(TSplayNode* x) {
    while (x->Parent != nullptr) {
      if (Aborted()) return false;
      TSplayNode* p = x->Parent;
      TSplayNode* g = p->Parent;
      if (g == nullptr) {
        Rotate(x);
      } else if ((x == p->Left) == (p == g->Left)) {
        Rotate(p);
        Rotate(x);
      } else {
        Rotate(x);
        Rotate(x);
      }
    }
    Root = x;
    return true;
  }

  // The root goes: a left subtree gets its rightmost node splayed to its top, with the
  // right subtree hung there; otherwise the right child becomes the root.
  void RemoveRoot() {
    TSplayNode* left = Root->Left;
    TSplayNode* right = Root->Right;
    if (left == nullptr) {
      Root = right;
      if (right != nullptr) right->Parent = nullptr;
      return;
    }
    left->Parent = nullptr;
    TSplayNode* top = left;
    while (top->Right != nullptr) top = top->Right;
    Splay(top);
    // The rightmost node has no right child wherever an abort left it.
    top->Right = right;
    if (right != nullptr) right->Parent = top;
    while (top->Parent != nullptr) top = top->Parent;
    Root = top;
  }

  std::deque<TSplayNode> nodes_;
};

}  // namespace

void SplaySort() {
  const Word n = ColumnCount();
  TSPLAYTree tree;
  for (Word i = 0; i < n; ++i) {
    if (Aborted() || !tree.Insert(i)) return;  // nothing written yet
  }
  Word k = 0;
  while (!Aborted() && tree.Root != nullptr) {
    TSplayNode* node = tree.Leftmost();
    WriteElement(k++, node->Record);
    tree.DeleteLeftmost(node);
  }
  // An abort after the first write: the rest goes out in order, without comparisons.
  if (k > 0) tree.InOrder([&](const TSortElement& record) { WriteElement(k++, record); });
}

}  // namespace ord
