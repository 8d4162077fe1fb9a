/*
 * Sizes, clears and fills the shared range records; ResetSlotTable has to run before
 * BuildSlotTree, which writes into existing records and never grows the table.
 */
#include "engine/slot_table.h"

#include <cassert>
#include <cmath>

#include "engine/run_state.h"
#include "engine/stack_emulator.h"

namespace ord {

std::vector<SlotRecord> ThreadSlots;
Word SlotIndex = 0;

std::uint32_t SlotPowerOfTwo(Word n) {
  // Needs n >= 2. For n = 9, Log2(7) is about 2.8, so the exponent is 3 and the result 8; for n =
  // 2, Log2(0) = -1 gives exponent 0.
  const double exponent = std::floor(Log2(Word(n - 2))) + 1;
  return std::uint32_t(std::lround(std::exp(exponent * Ln2)));
}

void ClearSlots(Word first) {
  SlotIndex = first;
  for (SlotRecord& s : ThreadSlots) {
    s.State = SlotState::Empty;
    s.Lo = s.Mid = s.Hi = 0;
  }
}

void ResetSlotTable(Word n) {
  const std::size_t length = 2 * std::size_t(SlotPowerOfTwo(n)) + 1;
  if (ThreadSlots.size() != length) ThreadSlots.resize(length);
  ClearSlots(1);
  ThreadSlots[1].Lo = 0;
  ThreadSlots[1].Hi = Word(n - 1);
}

void ClearSlotTable() {
  ThreadSlots.clear();
  SlotIndex = 0;
}

void BuildSlotTree(Word lo, Word hi, Word root) {
  constexpr Word kLeftSide = 1;
  constexpr Word kRightSide = 0;
  // Four zeros form the bottom frame; popping it empties the stack and ends the loop. A
  // one-element half gets no node: 0..2 at node 1 adds only node 2 for 0..1.
  TStackemulator stack(4);
  Word node = root;
  Word side = kLeftSide;
  for (;;) {
    const Word mid = Word((lo + hi) / 2);
    if (lo < mid) stack.Push4(lo, mid, kLeftSide, Word(2 * node));
    if (mid + 1 < hi) stack.Push4(Word(mid + 1), hi, kRightSide, Word(2 * node + 1));
    assert(node < ThreadSlots.size());
    SlotRecord& s = ThreadSlots[node];
    s.State = SlotState::SetUp;
    s.Lo = lo;
    s.Mid = mid;
    s.Hi = hi;
    s.Leaf = mid == lo && mid + 1 >= hi;
    s.Ascending = side == kLeftSide;
    stack.Pop4(lo, hi, side, node);
    if (stack.IsEmpty(true)) return;
  }
}

}  // namespace ord
