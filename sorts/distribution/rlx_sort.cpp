// rlx-Sort (207): an out-of-place selection. Each output position takes the first
// smallest of the elements not used yet; equal keys keep their start order.

#include <vector>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/distribution/distribution_sorts.h"

namespace ord {

// The selected copies gather in AuxElements2 and are written back at the end, so an
// abort during the selection leaves the set untouched; the write-back is never cut.
void RlxSort() {
  const Word n = ColumnCount();
  std::vector<bool> used(std::size_t(n) + 1, false);
  for (Word p = 0; p < n; ++p) {
    PumpMessages();  // a scan only compares, and comparisons draw nothing that pumps
    int candidate = -1;
    for (Word i = 0; i < n; ++i) {
      if (Aborted()) return;
      if (used[i]) continue;
      if (candidate < 0) candidate = i;
      if (Less(i, Word(candidate))) candidate = i;
    }
    used[std::size_t(candidate)] = true;
    ReadElement(Word(candidate), AuxElements2[p]);
  }
  for (Word p = 0; p < n; ++p) WriteElement(p, AuxElements2[p]);
}

}  // namespace ord
