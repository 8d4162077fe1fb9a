// Comb sort with the shrink factor 6/5.

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/exchange/exchange_sorts.h"

namespace ord {

namespace {
// The gap shrinks to gap * 5 / 6 before every pass, the first one included.
constexpr int kShrinkNumerator = 5;
constexpr int kShrinkDenominator = 6;
}  // namespace

// Exchange passes over pairs gap apart on 0..ColumnCount-1; ends after a pass with
// gap 1 that exchanged nothing. Equal keys are never exchanged, yet may be passed over.
void CombSort() {
  const int hi = ColumnCount() - 1;
  int gap = hi;
  if (gap == 0) return;
  bool exchanged;
  do {
    if (gap > 1) gap = gap * kShrinkNumerator / kShrinkDenominator;
    exchanged = false;
    for (int i = 0; i + gap <= hi; ++i) {
      if (Aborted()) return;
      if (CompareExchange(Word(i), Word(i + gap), kAscending, kInteractive)) exchanged = true;
    }
  } while (gap > 1 || exchanged);
}

}  // namespace ord
