// Heap-list sorts (entries 62 and 240): the unsorted part is a list of complete binary
// min-heaps in pre-order layout, and the smallest element is taken at the left end.
// A heap with its root at p and half-size s (s = 2^m - 1, the size of each subtree)
// has its left subtree at p+1 .. p+s and its right subtree at p+s+1 .. p+2s;
// positions at or beyond n do not exist (only the rightmost heap is cut off so).

#include <cassert>
#include <cmath>
#include <vector>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/smooth/smoothsorts.h"

namespace ord {

namespace {

// The heaps, as a stack: the last entry in use is the leftmost heap, whose root is the
// smallest remaining element; entry 0 is the rightmost heap. Roots do not fall from
// left to right. Code is the path of a subtree from the first heap: 2c for the left
// and 2c + 1 for the right subtree of a heap with code c.
struct HeapList {
  std::vector<Word> HeapStart, HeapHalf, HeapCode;
  int Used = 0;

  explicit HeapList(int capacity)
      : HeapStart(std::size_t(capacity)), HeapHalf(std::size_t(capacity)),
        HeapCode(std::size_t(capacity)) {}
  void Set(int k, int start, int half, int code) {
    assert(k < int(HeapStart.size()));
    HeapStart[k] = Word(start);
    HeapHalf[k] = Word(half);
    HeapCode[k] = Word(code);
  }
};

int SubtreeHalf(int s) { return (s - 1) / 2; }

// A node of a heap: position, half-size, path code (its low bit: right child).
struct HeapNode {
  int Pos;
  int Half;
  int Code;
};

// The last element, in position order, of the run of keys equal to node's that hangs
// below node in its own heap: on to an equal right child, else to an equal left child.
HeapNode LastEqual(int n, HeapNode node) {
  while (node.Half > 0) {
    const int right = node.Pos + node.Half + 1;
    const int half = SubtreeHalf(node.Half);
    if (right < n && Equal(Word(node.Pos), Word(right))) {
      node = {right, half, 2 * node.Code + 1};
    } else if (node.Pos + 1 < n && Equal(Word(node.Pos), Word(node.Pos + 1))) {
      node = {node.Pos + 1, half, 2 * node.Code};
    } else {
      break;
    }
  }
  return node;
}

// The element before node in the run of equal keys: for a left child its parent; for
// a right child the last of the run below its left sibling when that sibling equals
// the parent, otherwise the parent. Looks only at positions before node.
HeapNode PrecedingEqual(int n, HeapNode node) {
  const HeapNode parent = {node.Code % 2 == 0 ? node.Pos - 1 : node.Pos - 2 * node.Half - 2,
                           2 * node.Half + 1, node.Code / 2};
  if (node.Code % 2 == 0) return parent;
  const HeapNode leftSibling = {parent.Pos + 1, node.Half, 2 * parent.Code};
  if (Equal(Word(leftSibling.Pos), Word(parent.Pos))) return LastEqual(n, leftSibling);
  return parent;
}

// Before the element at pos is exchanged downwards past its subtree (pos, s, code):
// the last element of the run of keys equal to it reaches pos and every other element
// of the run moves one place along the run, so equal keys keep their order. The run
// stays inside pos's heap. An abort ends the walk; the taken element fills the gap.
void RotateEqualChain(int n, int pos, int s, int code) {
  HeapNode gap = LastEqual(n, {pos, s, code});
  TSortElement taken;
  ReadElement(Word(gap.Pos), taken);
  while (gap.Pos != pos && !Aborted()) {
    const HeapNode before = PrecedingEqual(n, gap);
    MoveElement(Word(gap.Pos), Word(before.Pos));
    gap = before;
  }
  WriteElement(Word(gap.Pos), taken);
}

// Frame states of the stable sift's return stack (pos, s, state, k, code).
constexpr Word kSiftFinished = 0;  // the bottom frame
constexpr Word kLeftChildDone = 1;
constexpr Word kRightChildDone = 2;
constexpr Word kRightHeapDone = 3;

// Sinks the element at pos, root of the subtree (pos, s, code) of heap k (k = 0: no
// heap to the right is looked at), child by child: first below the left child, then
// the right child, then the root of the heap to the right, each time after the run
// of keys equal to it was rotated. Keeps equal keys in start order.
void StableSift62(int n, int pos, int s, int code, int k, const HeapList& list) {
  TStackemulator stack(5);
  enum class Step { LeftChild, RightChild, RightHeap, Return } step = Step::LeftChild;
  for (;;) {
    switch (step) {
      case Step::LeftChild:
        if (s > 0 && pos + 1 < n &&
            CompareExchange(Word(pos), Word(pos + 1), kAscending, kInteractive)) {
          stack.Push5(Word(pos), Word(s), kLeftChildDone, Word(k), Word(code));
          pos = pos + 1;
          s = SubtreeHalf(s);
          code = 2 * code;
        } else {
          step = Step::RightChild;
        }
        break;
      case Step::RightChild:
        if (s > 0 && pos + s + 1 < n && Greater(Word(pos), Word(pos + s + 1))) {
          if (Equal(Word(pos), Word(pos + 1))) RotateEqualChain(n, pos, s, code);
          SwapElements(Word(pos), Word(pos + s + 1), kDraw);
          if (Aborted()) return;
          stack.Push5(Word(pos), Word(s), kRightChildDone, Word(k), Word(code));
          pos = pos + s + 1;
          s = SubtreeHalf(s);
          code = 2 * code + 1;
          step = Step::LeftChild;
        } else {
          step = Step::RightHeap;
        }
        break;
      case Step::RightHeap:
        if (k > 0 && pos == list.HeapStart[k] && Greater(Word(pos), list.HeapStart[k - 1])) {
          if (s > 0 && ((pos + 1 < n && Equal(Word(pos), Word(pos + 1))) ||
                        (pos + s + 1 < n && Equal(Word(pos), Word(pos + s + 1)))))
            RotateEqualChain(n, pos, s, code);
          SwapElements(Word(pos), list.HeapStart[k - 1], kDraw);
          if (Aborted()) return;
          stack.Push5(Word(pos), Word(s), kRightHeapDone, Word(k), Word(code));
          --k;
          pos = list.HeapStart[k];
          s = list.HeapHalf[k];
          code = list.HeapCode[k];
          step = Step::LeftChild;
        } else {
          step = Step::Return;
        }
        break;
      case Step::Return: {
        Word framePos, frameHalf, state, frameHeap, frameCode;
        stack.Pop5(framePos, frameHalf, state, frameHeap, frameCode);
        pos = framePos;
        s = frameHalf;
        k = frameHeap;
        code = frameCode;
        if (state == kLeftChildDone)
          step = Step::RightChild;
        else if (state == kRightChildDone)
          step = Step::RightHeap;
        else if (state == kSiftFinished)
          return;
        break;  // kRightHeapDone: return once more
      }
    }
  }
}

// Sinks the element at pos, root of a subtree of half-size s in heap k, by exchanges
// with the smallest of its children and, at a heap root, the root of the heap to the
// right. Not stable.
void Sift240(int n, int pos, int s, int k, const HeapList& list) {
  for (;;) {
    int best = pos, bestHalf = s, bestHeap = k;
    if (s > 0) {
      if (pos + 1 < n && Greater(Word(best), Word(pos + 1))) {
        best = pos + 1;
        bestHalf = SubtreeHalf(s);
      }
      if (pos + s + 1 < n && Greater(Word(best), Word(pos + s + 1))) {
        best = pos + s + 1;
        bestHalf = SubtreeHalf(s);
      }
    }
    if (k > 0 && pos == list.HeapStart[k] && Greater(Word(best), list.HeapStart[k - 1])) {
      best = list.HeapStart[k - 1];
      bestHalf = list.HeapHalf[k - 1];
      bestHeap = k - 1;
    }
    if (best == pos) return;
    SwapElements(Word(pos), Word(best), kDraw);
    if (Aborted()) return;
    pos = best;
    s = bestHalf;
    k = bestHeap;
  }
}

// Frame states of the build's post-order walk (pos, s, state).
constexpr Word kBuildFinished = 0;  // the bottom frame
constexpr Word kLeftSubtreeBuilt = 1;
constexpr Word kRightSubtreeBuilt = 2;

// Turns the heap (pos, s) into a min-heap, subtrees before their roots. Every node is
// sunk by the stable sift, so equal keys keep their start order.
void BuildHeapList(int n, int pos, int s) {
  const HeapList noList(0);
  TStackemulator stack(3);
  for (;;) {
    while (s >= 3 && pos + 2 < n) {
      stack.Push3(Word(pos), Word(s), kLeftSubtreeBuilt);
      pos = pos + 1;
      s = SubtreeHalf(s);
    }
    for (;;) {  // sink this node, then go up until a right subtree is pending
      StableSift62(n, pos, s, 0, 0, noList);  // a right subtree outside the set sinks nothing
      if (Aborted()) return;
      Word framePos, frameHalf, state;
      stack.Pop3(framePos, frameHalf, state);
      pos = framePos;
      s = frameHalf;
      if (state == kLeftSubtreeBuilt) break;
      if (state != kRightSubtreeBuilt) return;  // kBuildFinished
    }
    stack.Push3(Word(pos), Word(s), kRightSubtreeBuilt);
    pos = pos + s + 1;
    s = SubtreeHalf(s);
  }
}

enum class Extraction { Stable, Plain };

// Builds the single heap over 0..n-1, then takes roots off at the left end: a root
// with two subtrees leaves them as two heaps, which are sunk among the roots to their
// right (the right one first).
void HeapListSort(Extraction extraction) {
  const int n = ColumnCount();
  const double levels = Log2(Word(n));
  const int top = int(std::lround(std::exp(std::floor(levels) * Ln2))) - 1;  // 2^m - 1
  HeapList list(int(levels) + 1);
  list.Set(0, 0, top, 0);
  list.Used = 1;
  BuildHeapList(n, 0, top);
  auto sift = [&](int pos, int s, int code, int k) {
    if (extraction == Extraction::Stable)
      StableSift62(n, pos, s, code, k, list);
    else
      Sift240(n, pos, s, k, list);
  };
  while (!Aborted() && list.Used > 0) {
    const int t = list.Used - 1;  // the leftmost heap
    const int p = list.HeapStart[t], s = list.HeapHalf[t], code = list.HeapCode[t];
    const int half = SubtreeHalf(s);
    if (s == 0) {
      --list.Used;
    } else if (p + s + 1 < n) {
      list.Set(t, p + s + 1, half, 2 * code + 1);
      list.Set(t + 1, p + 1, half, 2 * code);
      ++list.Used;
      if (t >= 1) sift(p + s + 1, half, 2 * code + 1, t);
      sift(p + 1, half, 2 * code, t + 1);
    } else if (p + 1 < n) {
      list.Set(t, p + 1, half, 2 * code);  // only the left subtree exists (t = 0)
    } else {
      --list.Used;
    }
  }
}

}  // namespace

void StableHeapsort() { HeapListSort(Extraction::Stable); }
void SmoothsortHeapList() { HeapListSort(Extraction::Plain); }

}  // namespace ord
