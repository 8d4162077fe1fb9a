#pragma once
// ThreadSlots: the run-wide table of range records. The parallel sorts use its records
// as their workers' parameter slots; entries 20 and 125 use it as a binary split tree
// of merge tasks (root 1, children 2k and 2k+1).

#include <cstdint>
#include <vector>

#include "engine/types.h"

namespace ord {

enum class SlotState : std::uint8_t { Empty = 0, SetUp = 1, Started = 2, Finished = 3 };

struct SlotRecord {
  SlotState State = SlotState::Empty;
  Word Lo = 0;
  Word Mid = 0;  // split tree: last position of the left half
  Word Hi = 0;
  bool Leaf = false;
  bool Ascending = false;
  std::uint32_t NotifyId = 0;
};

extern std::vector<SlotRecord> ThreadSlots;
extern Word SlotIndex;

// The smallest power of two greater than n - 2 (1 for n = 2).
std::uint32_t SlotPowerOfTwo(Word n);
// SlotIndex := first; state, lo, mid, hi of every record := 0.
void ClearSlots(Word first);
// Run start: size the table to 2P + 1 records, clear it, record 1 := 0..n-1.
void ResetSlotTable(Word n);
// As at program start: no records, SlotIndex 0.
void ClearSlotTable();
// Fills the split tree of lo..hi with the node of lo..hi numbered root.
void BuildSlotTree(Word lo, Word hi, Word root);

}  // namespace ord
