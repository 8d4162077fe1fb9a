// Odd-even transposition (brick) sort.

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/exchange/exchange_sorts.h"

namespace ord {

// ceil(n/2) sweeps over 0..ColumnCount-1, each an exchange phase on the pairs
// (0,1), (2,3), ... and then on (1,2), (3,4), ...; no early stop. Stable.
void BrickSort() {
  const int hi = ColumnCount() - 1;
  const int sweeps = hi / 2 + 1;
  for (int sweep = 0; sweep < sweeps; ++sweep) {
    for (int firstRight : {1, 2}) {
      for (int i = firstRight; i <= hi; i += 2) {
        if (Aborted()) return;
        CompareExchange(Word(i - 1), Word(i), kAscending, kInteractive);
      }
    }
  }
}

}  // namespace ord
