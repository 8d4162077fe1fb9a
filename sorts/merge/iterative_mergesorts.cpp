// The mergesorts that merge bottom-up: entry 125 on the split tree of the slot table,
// and entry 163, the natural mergesort on a run stack that looks like the classic one.

#include <cstdint>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/slot_table.h"
#include "engine/stack_emulator.h"
#include "sorts/merge/merge_drivers.h"
#include "sorts/merge/simple_merge.h"

namespace ord {

void IterativeMergesort() {
  const int n = ColumnCount();
  if (n < 2) return;
  BuildSlotTree(0, Word(n - 1), 1);
  // G reaches 65536 for sets above 32768 elements: G, g and k are 32-bit.
  std::uint32_t G = 1;
  while (G < std::uint32_t(n)) G *= 2;
  for (std::uint32_t g = G; g > 1; g /= 2) {
    // The first node of each level (g/2) is merged again as the last node of the next
    // level's pass, which leaves it as it is.
    for (std::uint32_t k = g / 2; k <= g; ++k) {
      if (k < ThreadSlots.size() && ThreadSlots[k].State != SlotState::Empty) {
        const SlotRecord& node = ThreadSlots[k];
        SimpleMerge(node.Lo, node.Mid, node.Hi);
      }
      if (Aborted()) return;
    }
  }
}

void StackedNaturalMergesort() {
  const int n = ColumnCount();
  const int last = n - 1;
  // Entries: (run start, level), the level on top.
  TStackemulator stack;
  const auto topLevel = [&] { return int(stack.Peek()); };
  const auto topStart = [&] { return int(stack.PeekSecond()); };
  int lo = 0;
  for (;;) {
    int e = lo;
    while (e < last && LessEqualStable(Word(e), Word(e + 1))) ++e;
    if (lo == 0) {
      if (e >= last) return;
      stack.Push2(0, 0);
    } else {
      int level = 0;
      // A run after a merged one gets level 1 by a "merge" with the empty run before it.
      if (topLevel() != 0) stack.Push2(Word(lo), 0);
      while (!stack.IsEmpty()) {
        const bool sameLevel = topLevel() == level;
        const bool topNotLonger = lo - topStart() - 1 <= e - lo;
        if (!(sameLevel || topNotLonger || e == last)) break;
        Word start = 0, level0 = 0;
        stack.Pop2(start, level0);
        SimpleMerge(start, lo - 1, e);
        lo = start;
        ++level;
      }
      stack.Push2(Word(lo), Word(level));
    }
    lo = e + 1;
    if (Aborted() || e >= last) return;
  }
}

}  // namespace ord
