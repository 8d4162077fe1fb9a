#pragma once
// In-place merges that settle one pivot per step and go on with the two smaller merges
// on an emulated stack: the median of the left run inserted by a scan (entries 81,
// 136), the halving rotation (95, 148) and the closest pair of keys (109, 160). All are
// stable and stop after the current step on an abort, leaving a permutation.

#include "engine/types.h"

namespace ord {

// Merges lo..mid with mid+1..hi: the median of the left run and the upper half behind
// it go behind the right elements smaller than the median (a linear scan).
void MedianInsertMerge(int lo, int mid, int hi);

// Merges first..middle-1 with middle..last (last inclusive): the middle of the longer
// run is placed by a binary search in the other one and one rotation.
void HalvingRotateMerge(int first, int middle, int last);

// Merges lo..mid with mid+1..hi: the left and right elements p, q whose keys are
// closest (searched in spirals from the centres of the runs, uncounted) are brought
// together by three reversals; when p is greater than q the range is merged through
// SimpleMerge instead.
void ClosestPairMerge(int lo, int mid, int hi);

}  // namespace ord
