#include "sorts/quick/stack_quicksort.h"

#include "engine/run_state.h"
#include "engine/stack_emulator.h"

namespace ord {

// Positions are ints, so a left part that ends before low does not wrap.
void StackQuicksort(Word lo, Word hi, QuicksortPartition partition, DeferredPart deferred) {
  TStackemulator stack(2);
  int low = lo, high = hi;
  do {
    const QuicksortSplit split = partition(low, high);
    if (Aborted()) return;
    if (split.RightLo < high) {
      stack.Push2(Word(split.RightLo), Word(high));
      if (deferred) deferred(Word(split.RightLo), Word(high));
    }
    if (low < split.LeftHi) {
      high = split.LeftHi;
    } else {
      Word a, b;
      stack.Pop2(a, b);
      low = a;
      high = b;
    }
  } while (!Aborted() && !stack.IsEmpty(true));
}

}  // namespace ord
