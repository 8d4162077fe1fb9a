#pragma once
// The in-place merges that split both runs by a search, exchange the two middle blocks
// (BlockSwap or SwapEqualBlocks) and go on with the two smaller merges on an emulated
// stack. All are stable. Half-open form (first, middle, last): left run
// first..middle-1, right run middle..last-1. Inclusive form (lo, mid, hi): left run
// lo..mid, right run mid+1..hi. An abort ends a merge at the end of its current step,
// with the range a permutation of what it held.

#include <span>

#include "engine/types.h"
#include "sorts/merge/merge_table.h"

namespace ord {

// Entries 88, 141: the median of the longer run is placed by a bound search in the
// other run and one rotation.
void SplitRotateMerge(int first, int middle, int last);
// Entries 90, 143: the symmetric search around the middle of the whole range.
void SymMerge(int first, int middle, int last);
// Entries 93, 146: both runs are bisected at once to find the rotation.
void BisectionMerge(int first, int middle, int last);
// Entries 100, 153: the left tail and the right head of equal length that are out of
// order (found by comparing mirror images) change places pairwise.
void DuelMerge(int lo, int mid, int hi);
// Entries 103, 155: blocks of about sqrt(left length) are carried behind the smaller
// right elements by one rotation each and merged there by SimpleMerge.
void MannilaUkkonenMerge(int lo, int mid, int hi);
// Entries 104, 156: one rotation per left element.
void SimplifiedMannilaUkkonenMerge(int lo, int mid, int hi);

// The searches of the rotation merges (visible comparisons).
int SymSearch(int lo, int hi, int mid, int middle);
int DuelSearch(int lo, int mid, int right);

// {top-down entry, merge} for 88, 90, 93, 100, 103, 104.
std::span<const MergeRunner> RotationMergeTable();

}  // namespace ord
