#pragma once
// The merges that gather the smallest power of two of both runs at the front by one
// rotation: the level passes of entry 105 (finished by a binary insertion) and the
// recursive form of entries 106 and 157.

#include "engine/types.h"

namespace ord {

// ⌊log2 len⌋ as the truncated quotient ln(len) / Ln2; len >= 1.
int PowerLevel(int len);

// Entry 105: sorts lo..hi, two runs of equal length whose boundary it finds itself.
// Level passes k = ⌊log2 len⌋ .. 0 prepare blocks of 2^(k+1) elements, then a binary
// insertion (with moves) finishes the range. Stable. No abort test of its own: the
// rotations and the insertion stop early, leaving a permutation.
void IterativePowerMerge(Word lo, Word hi);

// Entries 106, 157: merges lo..mid with mid+1..hi by moving the P = 2^(⌊log2 len⌋-1)
// smallest elements to the front (one rotation) and merging that block and the rest
// on; below 32 elements one binary insertion sort (with moves). Stable. Stops after
// the current step on an abort.
void RecursivePowerMerge(Word lo, Word mid, Word hi);

}  // namespace ord
