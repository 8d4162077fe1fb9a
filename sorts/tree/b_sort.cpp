// B-Sort: a B-tree of at most two elements per node, built from linked lists, takes
// the elements from the last to the first (a new element goes before equal ones) and
// is read out in order, in place by exchanges with permutation tracking (2) or through
// AuxElements (3). Both are stable.

#include <cstdint>
#include <deque>
#include <vector>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/tree/tree_sorts.h"
#include "sorts/tree/tree_support.h"

namespace ord {

namespace {

// An entry of a node's list: the sibling after it and the child list below it.
class TBNode {
 public:
  TBNode* Next = nullptr;
  TBNode* Down = nullptr;
};

// An element in a node's list; its down link holds the keys between it and the next.
class TBNodeElement : public TBNode {
 public:
  explicit TBNodeElement(std::int32_t index) : Index(index) {}
  std::int32_t Index;
};

// The first entry of every node's list: its down link is the leftmost child, the
// count the number of elements in the list.
class TBNodeHead : public TBNode {
 public:
  std::int32_t Count = 0;
};

// Only the head opens a list; every entry after it is an element.
const TBNodeElement& AsElement(const TBNode* entry) { return *static_cast<const TBNodeElement*>(entry); }

constexpr std::int32_t kSplitCount = 3;  // a list of three elements is split

class BTree {
 public:
  BTree() : root_(&heads_.emplace_back()) {}

  // Walks each list from its head past the elements that x is greater than and goes
  // down from the entry reached; the new element is linked in the leaf list, and a full
  // list promotes its middle element into the list above.
  void Insert(Word x) {
    path_.clear();
    TBNodeHead* head = root_;
    while (true) {
      TBNode* reached = head;
      while (reached->Next != nullptr && Greater(x, Word(AsElement(reached->Next).Index)))
        reached = reached->Next;
      path_.push_back({head, reached});
      if (reached->Down == nullptr) break;
      head = static_cast<TBNodeHead*>(reached->Down);
    }
    TBNode* promoted = &elements_.emplace_back(x);
    for (std::size_t level = path_.size(); level-- > 0 && promoted != nullptr;) {
      promoted = LinkAfter(path_[level].Head, path_[level].Reached, promoted);
    }
    if (promoted != nullptr) {
      TBNodeHead* top = &heads_.emplace_back();
      top->Count = 1;
      top->Down = root_;
      top->Next = promoted;
      root_ = top;
    }
  }

  // Calls visit(index) for the elements in order; visit returns false to stop.
  template <typename Visit>
  void InOrder(Visit visit) const {
    // Entries whose child list has been read; the next element after each comes next.
    std::vector<const TBNode*> pending;
    const auto descend = [&](const TBNode* head) {
      for (; head != nullptr; head = head->Down) pending.push_back(head);
    };
    descend(root_);
    while (!pending.empty()) {
      const TBNode* entry = pending.back();
      pending.pop_back();
      const TBNode* next = entry->Next;
      if (next == nullptr) continue;
      if (!visit(Word(AsElement(next).Index))) return;
      pending.push_back(next);
      descend(next->Down);
    }
  }

 private:
  // Links `entry` after `reached` in the list of `head`; returns the element promoted
  // by a split, or nullptr.
  TBNode* LinkAfter(TBNodeHead* head, TBNode* reached, TBNode* entry) {
    entry->Next = reached->Next;
    reached->Next = entry;
    if (++head->Count < kSplitCount) return nullptr;
    TBNode* first = head->Next;
    TBNode* second = first->Next;
    TBNode* third = second->Next;
    TBNodeHead* right = &heads_.emplace_back();
    right->Count = 1;
    right->Down = second->Down;
    right->Next = third;
    second->Down = right;
    second->Next = nullptr;
    first->Next = nullptr;
    head->Count = 1;
    return second;
  }

  struct Step {
    TBNodeHead* Head;
    TBNode* Reached;
  };
  std::deque<TBNodeHead> heads_;
  std::deque<TBNodeElement> elements_;
  std::vector<Step> path_;
  TBNodeHead* root_;
};

// Inserts the elements from the last to the first; false when an abort stopped it (the
// set is untouched: building only compares).
bool BuildBTree(BTree& tree, Word n) {
  for (int i = n - 1; i >= 0; --i) {
    if (Aborted()) return false;
    tree.Insert(Word(i));
  }
  return true;
}

}  // namespace

void BSortInPlace() {
  const Word n = ColumnCount();
  BTree tree;
  if (!BuildBTree(tree, n)) return;
  PlacementTracker placement(n);
  Word k = 0;
  tree.InOrder([&](Word index) {
    if (Aborted()) return false;
    placement.Place(k++, index);
    return true;
  });
}

void BSortOutOfPlace() {
  const Word n = ColumnCount();
  BTree tree;
  if (!BuildBTree(tree, n)) return;
  Word k = 0;
  tree.InOrder([&](Word index) {
    AuxElements[k++] = Elements[index];  // a copy, not counted
    return true;
  });
  WriteBackBufferUnlessAborted(n);
}

}  // namespace ord
