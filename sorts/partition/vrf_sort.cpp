// VRF-Sort (256): a pass of compare-exchanges from both ends towards the middle, then
// passes that bubble forward from the front and backward from the back at once.

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/partition/partition_sorts.h"

namespace ord {

void VrfSort() {
  const int hi = ColumnCount() - 1;
  if (hi < 1) return;
  for (int i = 0; i <= hi / 2; ++i) {
    if (Aborted()) return;
    CompareExchange(Word(i), Word(hi - i), kAscending, kInteractive);
  }
  for (int h = 0; h <= hi / 2; ++h) {
    for (int c = 0; c <= hi - h; ++c) {
      if (Aborted()) return;
      if (c + 1 <= hi) CompareExchange(Word(c), Word(c + 1), kAscending, kInteractive);
      const int b = hi - c;
      if (b + 1 <= hi && Greater(Word(b), Word(b + 1))) {
        // The pair trades places through a held record: three counted moves.
        TSortElement saved;
        ReadElement(Word(b), saved);
        MoveElement(Word(b), Word(b + 1));
        WriteElement(Word(b + 1), saved);
      }
    }
  }
}

}  // namespace ord
