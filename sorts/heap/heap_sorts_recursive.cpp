// The binary heap sorts whose sift keeps its pending work or its return path on an
// emulated stack: pending subtrees (55), heapifying both subtrees (56) and one descent
// towards the largest of three (57). All of them move elements by exchanges.

#include <algorithm>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/heap/heap_sorts.h"

namespace ord {

namespace {

// Values per frame of the sift stacks below: (node, size) or (node, state).
constexpr int kFrameWords = 2;

// Return states of the frames of entries 56 and 57; the bottom frame carries 0.
constexpr Word kBottomFrame = 0;
constexpr Word kLeftChildDone = 1;
constexpr Word kRightChildDone = 2;

// Entry 57 reads the keys of a node and its children directly and counts this many
// comparisons for every node it visits.
constexpr int kComparisonsPerNode = 2;

// --- entry 55 ---

// Sifts c down the zero-based heap 0..size-1: where the larger child is exchanged with
// its parent, the child's subtree is pushed as (child, size) and taken up next.
void Sift55(Word c, Word size) {
  TStackemulator pending(kFrameWords);
  do {
    const int left = 2 * c + 1;
    if (left < size) {
      int larger = left;
      if (left + 1 < size && GreaterOrStable(Word(left + 1), Word(left))) larger = left + 1;
      if (CompareExchange(Word(larger), c, kAscending, kInteractive))
        pending.Push2(Word(larger), size);
    }
    pending.Pop2(c, size);
  } while (!Aborted() && !pending.IsEmpty());
}

// --- entry 56 ---

// Heapifies the zero-based heap 0..size-1 below c: a child above its parent is
// exchanged with it and its subtree heapified in turn, the left child first; frames
// (parent, kLeftChildDone / kRightChildDone) hold the way back.
void Sift56(Word c, Word size) {
  enum class Step { Left, Right, Return };
  TStackemulator path(kFrameWords);
  Step step = Step::Left;
  while (!Aborted()) {
    switch (step) {
      case Step::Left: {
        const int left = 2 * c + 1;
        if (left >= size) {
          step = Step::Return;
        } else if (LessOrStable(Word(left), c)) {
          step = Step::Right;
        } else {
          SwapElements(Word(left), c, kDraw);
          path.Push2(c, kLeftChildDone);
          c = Word(left);
        }
        break;
      }
      case Step::Right: {
        const int right = 2 * c + 2;
        if (right < size && !LessOrStable(Word(right), c)) {
          SwapElements(Word(right), c, kDraw);
          path.Push2(c, kRightChildDone);
          c = Word(right);
          step = Step::Left;
        } else {
          step = Step::Return;
        }
        break;
      }
      case Step::Return: {
        Word state;
        do {
          path.Pop2(c, state);
        } while (state == kRightChildDone);
        if (state == kBottomFrame) return;
        step = Step::Right;  // back from the left child: the right one is next
        break;
      }
    }
  }
}

// --- entry 57 ---

// Sifts c down the heap 0..size-1 (children of c are 2c and 2c+1, the root's only
// child is 1): the largest of a node and its children is found by direct key reads
// and exchanged up; the way down is kept as frames and unwound at the end.
void Sift57(int size, int c) {
  TStackemulator path(kFrameWords);
  for (;;) {
    const int left = 2 * c;
    const int right = 2 * c + 1;
    std::int32_t largest = Elements[c].Key;
    if (left < size) largest = std::max(largest, Elements[left].Key);
    if (right < size) largest = std::max(largest, Elements[right].Key);
    CompareCount.fetch_add(kComparisonsPerNode, std::memory_order_relaxed);
    if (Elements[c].Key == largest) break;
    const bool toLeft = Elements[left].Key == largest;
    const int child = toLeft ? left : right;
    SwapElementsAlways(Word(c), Word(child), kDraw);
    if (child > size / 2) break;
    path.Push2(Word(c), toLeft ? kLeftChildDone : kRightChildDone);
    c = child;
    if (Aborted()) break;
  }
  Word node, state;
  do {
    path.Pop2(node, state);
  } while (state == kLeftChildDone || state == kRightChildDone);
}

}  // namespace

void HeapsortStackedSift() {
  const int n = ColumnCount();
  for (int c = n / 2 - 1; c >= 0; --c) {
    if (Aborted()) return;
    Sift55(Word(c), Word(n));
  }
  for (int k = n - 1; k >= 1; --k) {
    if (Aborted()) return;
    SwapElementsAlways(0, Word(k), kDraw);
    Sift55(0, Word(k));
  }
}

void HeapsortHeapifyBoth() {
  const int n = ColumnCount();
  for (int c = n / 2; c >= 0; --c) {
    if (Aborted()) return;
    Sift56(Word(c), Word(n));
  }
  for (int k = n - 1; k >= 1; --k) {
    if (Aborted()) return;
    SwapElementsAlways(0, Word(k), kDraw);
    Sift56(0, Word(k));
  }
}

void HeapsortLargestOfThree() {
  const int n = ColumnCount();
  const int hi = n - 1;
  for (int c = hi / 2; c >= 0; --c) {
    if (Aborted()) return;
    Sift57(n, c);
  }
  for (int k = hi; k >= 0; --k) {
    if (Aborted()) return;
    SwapElementsAlways(0, Word(k), kDraw);
    if (k > 1) Sift57(k, 0);
  }
}

}  // namespace ord
