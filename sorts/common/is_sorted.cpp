/*
 * Walks neighbouring pairs from position 0; fewer than two columns pass without a comparison.
 */
#include "sorts/common/is_sorted.h"

#include "engine/primitives.h"
#include "engine/run_state.h"

namespace ord {

bool IsSorted() {
  const int n = ColumnCount();
  for (int i = 0; i + 1 < n; ++i) {
    if (Greater(Word(i), Word(i + 1))) return false;
  }
  return true;
}

}  // namespace ord
