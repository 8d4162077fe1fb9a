// The sequential bitonic sorts: recursive (5, 14, 16, 17, 18), iterative (8, 10, 11,
// 12), natural (6) and over the slot tree (20).

#include <cassert>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/slot_table.h"
#include "engine/stack_emulator.h"
#include "sorts/network/network_merges.h"
#include "sorts/network/sorting_networks.h"

namespace ord {

// The loop stands in for the recursion: a range sorts its halves, then merges itself. For 0..3 the
// merges run 0..1 ascending, 2..3 descending, 0..3 ascending.
void RecursiveBitonicSort(Word lo, Word hi, BitonicMerge merge) {
  // A frame (lo, mid, hi, direction, state) remembers which half of lo..hi is sorted.
  constexpr Word kEnter = 0;
  constexpr Word kFirstHalfDone = 1;
  constexpr Word kSecondHalfDone = 2;
  TStackemulator stack(5);  // bottom frame of zeros
  Word ascending = 1;
  Word state = kEnter;
  for (;;) {
    if (Aborted()) return;
    // Recomputed from lo and hi, which a pop restores, so it equals the mid saved in the frame.
    Word mid = Word((lo + hi) / 2);
    if (state == kEnter) {
      if (mid - lo + 1 >= 2) {
        stack.Push5(lo, mid, hi, ascending, kFirstHalfDone);
        hi = mid;
        // The first half ascends and the second descends whatever the parent's direction, which
        // gives the merge a rising, then falling range. The pushed direction is used only when the
        // parent itself is merged.
        ascending = 1;
        continue;
      }
      state = kFirstHalfDone;
    }
    if (state == kFirstHalfDone) {
      if (hi - mid >= 2) {
        stack.Push5(lo, mid, hi, ascending, kSecondHalfDone);
        lo = Word(mid + 1);
        ascending = 0;
        state = kEnter;
        continue;
      }
    }
    merge(lo, hi, ascending != 0);
    stack.Pop5(lo, mid, hi, ascending, state);
    if (stack.IsEmpty(true)) return;
  }
}

// Blocks of 2, 4, 8, ... are merged in alternating directions, so two neighbours form a bitonic
// block for the next pass. The flag needs no reset: a pass before the last has an even number of
// blocks, so the next one starts ascending again. With hi = 7 the passes have 4, 2 and 1 blocks.
void IterativeBitonicSort(Word hi, BitonicMerge merge) {
  bool ascending = true;
  for (int b = 2; b - 1 <= hi; b *= 2) {
    for (int start = 0; start < hi; start += b) {
      if (Aborted()) return;
      assert(start + b - 1 <= hi && "the column count is a power of two");
      merge(Word(start), Word(start + b - 1), ascending);
      ascending = !ascending;
    }
  }
}

namespace {

Word LastIndex() { return Word(ColumnCount() - 1); }

// The three adapters fix the half order, so that the recursive merge fits the BitonicMerge
// signature.
void RecursiveMergeFirstHalfFirst(Word lo, Word hi, bool ascending) {
  RecursiveHalfCleanerMerge(lo, hi, ascending, HalfOrder::FirstHalfFirst);
}
void RecursiveMergeSecondHalfFirst(Word lo, Word hi, bool ascending) {
  RecursiveHalfCleanerMerge(lo, hi, ascending, HalfOrder::SecondHalfFirst);
}
void RecursiveMergeRandomHalfFirst(Word lo, Word hi, bool ascending) {
  RecursiveHalfCleanerMerge(lo, hi, ascending, HalfOrder::Random);
}

}  // namespace

void BitonicSortSimpleMerge() { RecursiveBitonicSort(0, LastIndex(), SimpleBitonicMerge); }
void BitonicSortIterativeHalfCleaner() { IterativeBitonicSort(LastIndex(), HalfCleanerMergeSerial); }
void BitonicSortIterativeRecursiveMerge() {
  IterativeBitonicSort(LastIndex(), RecursiveMergeFirstHalfFirst);
}
void BitonicSortIterativeInverseMerge() {
  IterativeBitonicSort(LastIndex(), RecursiveMergeSecondHalfFirst);
}
void BitonicSortIterativeRandomMerge() {
  IterativeBitonicSort(LastIndex(), RecursiveMergeRandomHalfFirst);
}
void BitonicSortRecursiveHalfCleaner() { RecursiveBitonicSort(0, LastIndex(), HalfCleanerMergeSerial); }
void BitonicSortRecursiveRecursiveMerge() {
  RecursiveBitonicSort(0, LastIndex(), RecursiveMergeFirstHalfFirst);
}
void BitonicSortRecursiveInverseMerge() {
  RecursiveBitonicSort(0, LastIndex(), RecursiveMergeSecondHalfFirst);
}
void BitonicSortRecursiveRandomMerge() {
  RecursiveBitonicSort(0, LastIndex(), RecursiveMergeRandomHalfFirst);
}

// Each pass cuts the array into rising-then-falling sequences and merges them in alternating
// directions, so that neighbours join into one sequence in the next pass. Keys 3 5 4 1 2 6 give
// 0..3 and 4..5, merged to 1 3 4 5 and 6 2; the next pass finds a single sequence and sorts it.
void BitonicNaturalMergesort() {
  const int hi = LastIndex();
  for (;;) {
    bool ascending = true;
    int p = 0;
    while (p <= hi) {
      const int start = p;
      int q = start;  // end of the non-descending run
      while (q < hi && !Aborted() && LessEqualStable(Word(q), Word(q + 1))) ++q;
      int r = q + 1;  // first position after the descent that follows it
      while (r <= hi && !Aborted() && !Less(Word(r - 1), Word(r))) ++r;
      // An abort cuts the scans short, so r may be no real boundary and must not reach the merge.
      if (Aborted()) return;
      SimpleBitonicMerge(Word(start), Word(r - 1), ascending);
      // The first sequence of a pass is merged ascending, so one that spans the array leaves it
      // sorted.
      if (start == 0 && r - 1 >= hi) return;  // one sequence held the whole array
      ascending = !ascending;
      p = r;
    }
  }
}

void BitonicSortSlotTree() {
  const Word n = ColumnCount();
  if (n < 2) return;
  BuildSlotTree(0, Word(n - 1), 1);
  // Batch m merges the slots m/2 .. m: children come before their parents, and the
  // boundary slot of two batches is merged in both.
  for (std::uint32_t m = SlotPowerOfTwo(n);; m /= 2) {
    for (std::uint32_t s = m / 2; s <= m; ++s) {
      if (Aborted()) return;
      assert(s < ThreadSlots.size());
      const SlotRecord& slot = ThreadSlots[s];
      // This merge takes runs of any lengths, so a slot's range need not be a power of two long.
      if (slot.State != SlotState::Empty) SimpleBitonicMerge(slot.Lo, slot.Hi, slot.Ascending);
    }
    // A batch with m = 2 or 3 begins at slot 1, so no parent is left to merge.
    if (m <= 3) return;
  }
}

}  // namespace ord
