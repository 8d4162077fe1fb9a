#pragma once
// The square-root block merge of entries 89 and 142: an in-place merge that carries the
// left run forward in blocks of about the square root of the range length. Not stable.

#include "engine/types.h"

namespace ord {

// Merges lo..middle-1 with middle..hi (inclusive hi). For each block of s = ⌊√len⌋
// left elements, the right elements smaller than the block's last one are found by a
// scan and brought in front of the rest of the left run by one rotation; the block and
// those elements are then joined window by window: s carried elements at a time are
// sorted together with the block by QuicksortRange (which makes the merge unstable),
// fewer are inserted into it by held-element moves; each window settles as many
// elements as it took in. Every window holds at most 2s elements. Stops after the
// current step on an abort; a held element is always put back.
void SqrtBlockMerge(int lo, int middle, int hi);

}  // namespace ord
