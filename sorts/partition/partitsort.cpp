// Partitsort (169): its passes are in sorts/common/partition_passes.h.

#include "engine/run_state.h"
#include "sorts/common/partition_passes.h"
#include "sorts/partition/partition_sorts.h"

namespace ord {

// Splits each window in two, then sends the left part's minimum and the right part's maximum to
// the window's ends, so the next window can drop both positions.
void Partitsort() {
  const int n = ColumnCount();
  for (int k = 0; k <= n / 2 && !Aborted(); ++k) {
    const int last = n - 1 - k;
    const Word c = PartitsortPass(Word(k), Word(last), PartitsortMode::Split, kInteractive);
    if (Aborted()) return;
    if (c >= k) PartitsortPass(Word(k), c, PartitsortMode::MinimumToLo, kInteractive);
    // When c == last the right part is empty and this pass is skipped.
    if (c + 1 <= last) PartitsortPass(Word(c + 1), Word(last), PartitsortMode::MaximumToHi, kInteractive);
  }
}

}  // namespace ord
