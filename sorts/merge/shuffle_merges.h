#pragma once
// The shuffle merges: two equally long adjacent blocks change places by two perfect
// shuffles (the blocks interleaved, then the inner range unshuffled back into order).
//   ShuffleStackMerge     (85, 139)  the crossing blocks of the two runs, the merges
//                         they leave on a PStackemulator; stable
//   ShuffleDirectionMerge (86, 140)  fixes the front and the back of the range in
//                         turn with one exchange each, by shuffles where the blocks are
//                         equally long and BlockSwap otherwise; stable (with and
//                         without "stabil vergleichen")
// Runs are inclusive: lo..mid and mid+1..hi.

#include <span>

#include "engine/types.h"
#include "sorts/merge/merge_table.h"

namespace ord {

// Exchanges first..first+k-1 with the k elements behind it by perfect shuffles.
void ShuffleBlocks(int first, int k);

void ShuffleStackMerge(Word lo, Word mid, Word hi);
void ShuffleDirectionMerge(Word lo, Word mid, Word hi);

// The merges of entries 85 and 86 for the mergesort drivers.
std::span<const MergeRunner> ShuffleMerges();

}  // namespace ord
