#pragma once
// The in-place perfect shuffle of a range of even length, by cycle leaders. Shared by
// the shuffle merges, the perfect-shuffle entries and the pre-mixing of start sets.

#include "engine/types.h"

namespace ord {

// Permutes lo..hi (inclusive; hi - lo + 1 must be even) in place.
// inShuffle: the second half and the first half alternate, second half first
// (1 2 3 4 5 6 -> 4 1 5 2 6 3). Otherwise the unshuffle: the elements at the even
// places in order, then those at the odd places (1 2 3 4 5 6 -> 2 4 6 1 3 5); the two
// undo each other. draw: the elements move whole through the drawn, counted primitives;
// otherwise only their keys move, uncounted and undrawn, but for one counted read per
// cycle. Returns early on AbortRequested, after putting the held element down at the
// place its cycle reached, so the range stays a permutation.
void PerfectShuffleInPlace(Word lo, Word hi, bool inShuffle, bool draw);

}  // namespace ord
