// Batcher's odd-even merge sort (118) on a power-of-two column count.

#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/network/network_merges.h"
#include "sorts/network/sorting_networks.h"

namespace ord {

void OddEvenMergeSort(Word lo, Word hi) {
  if (hi <= lo) return;
  // A frame (lo, mid, state, hi) remembers which half of lo..hi is sorted.
  constexpr Word kEnter = 0;
  constexpr Word kFirstHalfDone = 1;
  constexpr Word kSecondHalfDone = 2;
  TStackemulator stack(4);  // bottom frame of zeros
  Word state = kEnter;
  for (;;) {
    if (Aborted()) return;
    Word mid = Word((lo + hi) / 2);
    if (state == kEnter) {
      if (mid - lo + 1 >= 2) {
        stack.Push4(lo, mid, kFirstHalfDone, hi);
        hi = mid;
        continue;
      }
      state = kFirstHalfDone;
    }
    if (state == kFirstHalfDone && hi - mid >= 2) {
      stack.Push4(lo, mid, kSecondHalfDone, hi);
      lo = Word(mid + 1);
      state = kEnter;
      continue;
    }
    OddEvenMerge(lo, hi, 1);
    stack.Pop4(lo, mid, state, hi);
    if (stack.IsEmpty(true)) return;
  }
}

void OddEvenMergeSortEntry() { OddEvenMergeSort(0, Word(ColumnCount() - 1)); }

}  // namespace ord
