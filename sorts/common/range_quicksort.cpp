// The range quicksort on an emulated stack of (lo, hi) frames.

#include "sorts/common/range_quicksort.h"

#include <cassert>

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"

namespace ord {

namespace {

// A deferred part of three or more elements waits on the stack; two are settled at
// once; one or none need nothing.
void DeferPart(TStackemulator& stack, int a, int b, bool visual) {
  const int length = b - a + 1;
  if (length >= 3) {
    stack.Push2(Word(a), Word(b));
  } else if (length == 2) {
    CompareExchange(Word(a), Word(b), kAscending, visual);
  }
}

}  // namespace

void QuicksortRange(Word lo, Word hi, QuicksortMode mode, bool visual, Word stepLimit) {
  TStackemulator stack(2);
  int steps = 0;
  int low = lo, high = hi;
  for (;;) {
    if (stepLimit != kNoStepLimit && steps >= stepLimit) return;
    if (high - low <= 1) {
      if (high - low == 1) CompareExchange(Word(low), Word(high), kAscending, visual);
      Word a, b;
      stack.Pop2(a, b);
      low = a;
      high = b;
    } else {
      // The reference is whatever stands at `high`, compared by index.
      const Word reference = Word(high);
      int i = low, j = high;
      while (j > i) {
        if (Aborted()) return;
        while (Less(Word(i), reference)) ++i;
        while (Greater(Word(j), reference)) --j;
        assert(j >= low);
        if (j > i) CompareExchange(Word(i), Word(j), kAscending, visual);
        if (j >= i) {
          ++i;
          --j;
        }
      }
      if (visual && Ctl.CheckBox20.Checked()) StabilizeRange(Word(low), Word(high));
      if (Aborted()) return;
      const bool continueRight =
          mode == QuicksortMode::RightFirst ||
          (mode == QuicksortMode::SmallerFirst && high - i < j - low);
      if (continueRight) {
        DeferPart(stack, low, j, visual);
        low = i;
      } else {
        DeferPart(stack, i, high, visual);
        high = j;
      }
    }
    ++steps;
    if (Aborted() || stack.IsEmpty(true)) return;
  }
}

}  // namespace ord
