#pragma once
// The insertion merges, quadratic in the worst case. Runs are inclusive: lo..mid and
// mid+1..hi. Each tests AbortRequested between insertions only, so an element that is
// held while the others shift is always put back.
//   ShiftInsertMerge  (82, 137)  the right run's head changes places with each greater
//                     left element, which is shifted into the right run; unstable
//   PairwiseFixMerge  (83)       compare-exchanges along both runs with repairs of the
//                     right run's head, then an insertion pass by exchanges that
//                     finishes what they leave; unstable
//   InsertionMerge    (84, 138)  each right element smaller than the left element it
//                     meets is inserted before it; stable

#include <span>

#include "engine/types.h"
#include "sorts/merge/merge_table.h"

namespace ord {

void ShiftInsertMerge(Word lo, Word mid, Word hi);
void PairwiseFixMerge(Word lo, Word mid, Word hi);
void InsertionMerge(Word lo, Word mid, Word mid1, Word hi);

// The merges of entries 82, 83 and 84 for the mergesort drivers.
std::span<const MergeRunner> InsertionMerges();

}  // namespace ord
