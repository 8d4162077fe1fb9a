// Gnome sort in one loop.

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/exchange/exchange_sorts.h"

namespace ord {

// Walks right while neighbours are in order and one step back after each exchange
// (staying at 0); ends when the walk reaches the last position, read at every test.
// One exchange per inversion. Stable.
void GnomeSortOneLoop() {
  Word i = 0;
  while (i + 1 < ColumnCount()) {
    if (Aborted()) return;
    if (CompareExchange(i, Word(i + 1), kAscending, kInteractive)) {
      if (i > 0) --i;
    } else {
      ++i;
    }
  }
}

}  // namespace ord
