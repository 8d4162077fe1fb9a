#pragma once
// The block and partition merges of entries 107, 108 (and their natural twins 158,
// 159): in-place merges on square-root blocks that extract a small block at a time and
// merge it through SimpleMerge's buffer.

#include "engine/types.h"

namespace ord {

enum class BlockPartitionMode : int {
  Block = 1,      // entries 107, 158
  Partition = 2,  // entries 108, 159
};

// The block length for a range of len elements: ⌊√len⌋; the partition merge adds
// "Param_pardo" (at most len).
int BlockPartitionLength(int len, BlockPartitionMode mode);

// Merges lo..mid with mid+1..hi, stably.
// Block: the s smallest remaining elements (a head of each run, chosen by s stable
// comparisons) are gathered at the front by one rotation and merged there through
// SimpleMerge; the front moves on by s until a run is used up.
// Partition: the median of the longer run and its bound in the other one split the
// pair by one rotation into two smaller pairs, until a pair holds at most s elements
// and is merged through SimpleMerge.
// Stops after the current step on an abort; SimpleMerge is always completed.
void BlockPartitionMerge(int lo, int mid, int hi, BlockPartitionMode mode);

}  // namespace ord
