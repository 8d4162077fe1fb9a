// Shaker (cocktail) sort.

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/exchange/exchange_sorts.h"

namespace ord {

// HI/2 + 1 sweeps over 0..HI, each a forward exchange pass from 0 to HI-r and a
// backward one from HI down to r; sweep r settles positions r and HI-r. Both passes
// always start at the ends, so settled elements are compared again. Stable.
void ShakerSort() {
  const int hi = ColumnCount() - 1;
  for (int r = 0; r <= hi / 2; ++r) {
    for (int j = 0; j < hi - r; ++j) {
      if (Aborted()) return;
      CompareExchange(Word(j), Word(j + 1), kAscending, kInteractive);
    }
    for (int j = hi; j > r; --j) {
      if (Aborted()) return;
      CompareExchange(Word(j - 1), Word(j), kAscending, kInteractive);
    }
  }
}

}  // namespace ord
