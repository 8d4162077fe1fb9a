// Entry 117: CutRotateMergesort and its merge. Positions are computed in int; frames
// hold 16-bit values.

#include "sorts/merge/cut_rotate_mergesort.h"

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/common/block_swap.h"
#include "sorts/common/partition_passes.h"

namespace ord {

namespace {

// A range of up to this many elements is left to the split sort.
constexpr int kSplitsortSpan = 3;  // hi - lo

// The driver's frame states: which half of the frame's range is done.
constexpr Word kBottom = 0;
constexpr Word kLeftDone = 1;
constexpr Word kBothDone = 2;

}  // namespace

int LowerBoundPos(int first, int last, int v) {
  int count = last - first;
  while (count > 0) {
    const int step = count / 2;
    const int it = first + step;
    if (Less(Word(it), Word(v))) {
      first = it + 1;
      count -= step + 1;
    } else {
      count = step;
    }
  }
  return first;
}

int UpperBoundPos(int first, int last, int v) {
  int count = last - first;
  while (count > 0) {
    const int step = count / 2;
    const int it = first + step;
    if (!Less(Word(v), Word(it))) {
      first = it + 1;
      count -= step + 1;
    } else {
      count = step;
    }
  }
  return first;
}

void CutRotateMerge(int first, int middle, int last) {
  TStackemulator stack(3);
  for (;;) {
    const int len1 = middle - first;
    const int len2 = last - middle;
    // A pair out of order is exchanged and done; one in order goes the general way,
    // which finds nothing to move.
    const bool pairDone =
        len1 + len2 == 2 && CompareExchange(Word(first), Word(middle), kAscending, kInteractive);
    if (!pairDone) {
      int c1 = 0, c2 = 0, len22 = 0;
      if (len2 < len1) {
        c1 = first + len1 / 2;
        c2 = LowerBoundPos(middle, last, c1);
        len22 = c2 - middle;
      } else {
        len22 = len2 / 2;
        c2 = middle + len22;
        c1 = UpperBoundPos(first, middle, c2);
      }
      BlockSwapInt(c1, middle, c2 - 1);
      const int nm = c1 + len22;
      if (nm < c2 && c2 < last) stack.Push3(Word(nm), Word(c2), Word(last));
      if (first < c1 && c1 < nm) {
        middle = c1;
        last = nm;
        if (Aborted()) return;
        continue;
      }
    }
    Word a = 0, b = 0, c = 0;
    stack.Pop3(a, b, c);
    if (stack.IsEmpty() || Aborted()) return;
    first = a;
    middle = b;
    last = c;
  }
}

void CutRotateMergesort() {
  TStackemulator stack(4);
  int lo = 0, hi = ColumnCount() - 1, mid = 0;
  enum class Step { Split, SecondHalf, Merge } step = Step::Split;
  // The half lo..hi to sort next, with the frame that waits for it.
  const auto descend = [&](Word state, int partLo, int partHi) {
    stack.Push4(Word(lo), Word(mid), Word(hi), state);
    lo = partLo;
    hi = partHi;
    step = Step::Split;
  };
  do {
    bool sorted = false;
    if (step == Step::Split) {
      if (hi - lo <= kSplitsortSpan) {
        SplitsortExSitu(Word(lo), Word(hi), SplitsortOrder::SmallerFirst);
        sorted = true;
      } else {
        mid = (lo + hi) / 2;
        descend(kLeftDone, lo, mid);  // mid - lo > 1 here
        continue;
      }
    }
    if (!sorted && step == Step::SecondHalf) {
      descend(kBothDone, mid, hi);  // hi - mid > 1 here
      continue;
    }
    if (!sorted) CutRotateMerge(lo, mid, hi);
    Word a = 0, b = 0, c = 0, state = 0;
    stack.Pop4(a, b, c, state);
    lo = a;
    mid = b;
    hi = c;
    step = state == kLeftDone ? Step::SecondHalf : Step::Merge;
    if (state == kBottom) return;
  } while (!Aborted() && !stack.IsEmpty());
}

}  // namespace ord
