#pragma once
// The plain out-of-place merge of two adjacent sorted runs through AuxElements: the
// merge of the classic mergesort, also the small-case merge of several in-place merges.

#include <span>

#include "engine/types.h"
#include "sorts/merge/merge_table.h"

namespace ord {

// Merges the sorted runs lo..mid and mid+1..hi (inclusive ends) into lo..hi, stably.
// Every element goes to AuxElements[p] for its final position p and is written back;
// an empty left run (mid = lo - 1) or right run (mid = hi) is copied through the
// buffer. Never stops on an abort: a merge always completes.
void SimpleMerge(int lo, int mid, int hi);

// {entry, SimpleMerge} for the top-down entries that merge out of place.
std::span<const MergeRunner> SimpleMergeTable();

}  // namespace ord
