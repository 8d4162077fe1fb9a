#pragma once
// The frames the merge sorts run in: the top-down mergesort (entries 75..115), its
// iterative form on the slot table (125), the natural mergesort (129..160, 172, 173)
// and the natural mergesort on a run stack (163). Each takes its merge by entry from
// the merge table.

#include "engine/types.h"
#include "sorts/merge/merge_table.h"

namespace ord {

// The top-down entries that choose by run length: runs of equal length get the entry's
// own merge, any other pair SimpleMerge.
constexpr bool ChoosesMergeByRunLength(int topDownEntry) {
  return topDownEntry == 87 || topDownEntry == 105;
}

// Top-down mergesort of 0..ColumnCount-1 for a top-down entry (75..115): the split
// rule, the order of the halves, the pre-step of 76 and the merge come from the entry.
// Stops after the current merge or descent on an abort.
void TopDownMergesort(int entry);

// The pre-step of entry 76 on lo..hi: orders each pair (lo, lo+1), (lo+2, lo+3), ...
// and gathers the smaller ones in lo..mid and the larger ones in mid+1..hi,
// mid = (lo + hi) div 2. Not stable. An abort stops it between the pair comparisons;
// once the gathering has begun it is finished.
void PairwiseDeal(int lo, int hi);

// Entry 125: the split tree of 0..n-1 written to the slot table, merged level by level
// from the deepest one up with SimpleMerge. Stable.
void IterativeMergesort();

// Natural mergesort of 0..ColumnCount-1: passes that merge neighbouring ascending runs
// until one is left. 130 reverses strictly descending stretches first, 172 and 173 lay
// the set out in patience piles first. Stops after the current merge on an abort.
void NaturalMergesort(int entry);
// The same passes with a merge of the caller's (the parallel twin, 161, hands each
// merge to a worker); settle, when given, is called before each "lokal" stabilization
// and at the end of each pass, so that the merges started by then have ended.
void NaturalMergesortWith(MergeFunction merge, void (*settle)());

// Merges lo..mid with mid+1..hi through the working room Elements[n ..] behind the set
// (n = ColumnCount): the shorter run is copied there, forward when the left run is not
// longer, backward otherwise. Stable. An abort stops the copy; the merge proper is
// always finished.
void ScratchMerge(int lo, int mid, int hi);

// The patience pile layouts of 172 and 173 (Mark ends, respectively starts, a pile).
void BuildPilesLeft();
void BuildPilesRight();

// Entry 163: runs found left to right are kept on a stack and merged with SimpleMerge
// while the top run is of the same level, not longer, or the last run has come. Stable.
void StackedNaturalMergesort();

}  // namespace ord
