// Quicksort with the half-stable Lomuto partition (entry 184).

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/quick/quicksorts.h"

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

// Defers the right part of each partition and continues with the left one; positions
// are ints, so p - 1 below lo does not wrap.
void HalfStableLomutoQuicksort(Word lo, Word hi) {
  TStackemulator stack(2);
  int low = lo, high = hi;
  do {
    const int p = LomutoPartition(Word(low), Word(high));
    if (Aborted()) return;
    if (p + 1 < high) {
      stack.Push2(Word(p + 1), Word(high));
      if (Ctl.CheckBox20.Active()) StabilizeRange(Word(p + 1), Word(high));
    }
    if (low < p - 1) {
      high = p - 1;
    } else {
      Word a, b;
      stack.Pop2(a, b);
      low = a;
      high = b;
    }
  } while (!Aborted() && !stack.IsEmpty(true));
}

}  // namespace ord
