#pragma once
// Grailsort, the stable in-place block merge sort (entries 49, 50, 51), and its two
// merges that serve inside the mergesort drivers: the merge by rotations without a
// buffer (98, 151) and the merge by three-way splitting (99, 152). Every rotation goes
// through BlockSwap; the sort swaps only, so an abort at any call leaves a permutation.

#include <cstdint>
#include <span>

#include "engine/types.h"
#include "sorts/merge/merge_table.h"

namespace ord {

// The three-way comparison of the low 16 bits of two keys as unsigned numbers: -1, 0
// or 1. Neither counted nor drawn (the block merges with a buffer or scratch area).
int CompareWords(std::int32_t x, std::int32_t y);

// Merges the sorted runs a..a+len1-1 and a+len1..a+len1+len2-1 in place by searches
// and rotations. Stable. An abort ends it between two steps.
void GrailMergeWithoutBuffer(int a, int len1, int len2);

// The same merge by splitting both runs around a pivot into below / equal / above and
// going on with the outer parts on an emulated stack. Stable. Stops on an abort.
void GrailRecursiveMerge(int a, int len1, int len2);

// Entries 49 (last merge by GrailMergeWithoutBuffer), 50 (GrailRecursiveMerge) and 51
// (SimpleMerge) on 0..ColumnCount-1.
void Grailsort(int entry);

// {top-down entry, merge} for 98 and 99.
std::span<const MergeRunner> GrailMerges();

}  // namespace ord
