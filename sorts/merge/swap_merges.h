#pragma once
// The swap merges: they find how many elements cross the boundary of the two runs
// (CrossSearch), exchange those two equally long blocks and go on with the two smaller
// merges that the exchange leaves, on an emulated stack.
//   SimpleSwapMerge    (77, 132)  exchanges by pairwise swaps; stable
//   ModifiedSimpleSwapMerge (78, 133)  rotations through BlockSwap; stable with
//                      "stabil vergleichen"
//   ShiftSwapMerge     (79, 134)  up to NUMBER crossing elements by one cyclic shift
//                      along a position table, the rest by swaps; stable
//   EqualRunMerge      (87)       rotations through BlockSwap with stable comparisons;
//                      the drivers call it for runs of equal length only
// Runs are inclusive: lo1..hi1 and lo2..hi2 with lo2 = hi1 + 1, both non-empty.

#include <span>

#include "engine/types.h"
#include "sorts/merge/merge_table.h"

namespace ord {

// How many elements to exchange across the boundary: the largest k <= the shorter
// run's length with the k-th last left element greater than the k-th right element
// (LessEqualStable). 0 when the runs are in order.
int CrossSearch(int lo1, int hi1, int lo2, int hi2);

void SimpleSwapMerge(Word lo1, Word hi1, Word lo2, Word hi2);
void ModifiedSimpleSwapMerge(Word lo1, Word hi1, Word lo2, Word hi2);
void ShiftSwapMerge(Word lo1, Word hi1, Word lo2, Word hi2);
void EqualRunMerge(Word lo1, Word hi1, Word lo2, Word hi2);

// The merges of entries 77, 78, 79 and 87 for the mergesort drivers.
std::span<const MergeRunner> SwapMerges();

}  // namespace ord
