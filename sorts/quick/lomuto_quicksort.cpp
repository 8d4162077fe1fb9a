// Quicksort with the half-stable Lomuto partition (entry 184).

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "sorts/quick/quicksorts.h"
#include "sorts/quick/stack_quicksort.h"

namespace ord {

int LomutoPartition(Word lo, Word hi) {
  TSortElement pivot;
  ReadElement(hi, pivot);
  const bool stable = StableComparing();
  int s = lo;
  for (int j = lo; j < hi; ++j) {
    if (Aborted()) return s;
    const bool left = stable ? RecordLessEqualStable(Elements[j], pivot)
                             : KeyLessEqual(Elements[j].Key, pivot.Key);
    if (left) {
      SwapElements(Word(s), Word(j), kDraw);
      ++s;
    }
  }
  SwapElements(Word(s), hi, kDraw);
  return s;
}

namespace {

QuicksortSplit LomutoSplit(int low, int high) {
  const int p = LomutoPartition(Word(low), Word(high));
  return {p - 1, p + 1};
}

// With "lokal" each unsorted right part is stabilised as it is deferred.
void StabiliseDeferred(Word lo, Word hi) {
  if (Ctl.CheckBox20.Active()) StabilizeRange(lo, hi);
}

}  // namespace

void HalfStableLomutoQuicksort(Word lo, Word hi) { StackQuicksort(lo, hi, LomutoSplit, StabiliseDeferred); }

}  // namespace ord
