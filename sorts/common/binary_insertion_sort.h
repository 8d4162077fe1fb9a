#pragma once
// Insertion by binary search, the building block of the insertion sorts and of the
// merges that finish short ranges: from the left, from the right, and from the middle
// outwards. All three are stable and return at once on an abort, leaving a permutation.

#include "engine/types.h"

namespace ord {

// The withMoves argument: an element travels by one rotation of single moves, or by a
// run of neighbour exchanges.
constexpr bool kWithMoves = true;
constexpr bool kWithExchanges = false;

// Sorts lo..hi (inclusive) when lo..start-1 is already sorted (start = lo+1 assumes
// nothing), inserting element max(start, k+1) for k = lo..hi-1: with start > lo+1 the
// element then at start is sought again start-lo-1 times, found in place. Equal keys stay
// right of their equals. hi <= lo, or start > hi: nothing.
void BinaryInsertionSort(Word lo, Word hi, Word start, bool withMoves);

// The mirror image: sorts lo..hi when start..hi is already sorted (start = hi assumes
// nothing), inserting element k-1 for k = hi down to lo+1 into min(start, k)..hi, so
// elements inside the sorted part are found in place. Uses GreaterEqualStable whatever
// StableCompare says; equal keys stay left of their equals. hi <= lo: nothing.
void BinaryInsertionSortInverse(Word lo, Word hi, Word start, bool withMoves);

// Sorts lo..hi by growing a sorted block from the middle, one element on each side
// per step: the left one by BinaryInsertionSortInverse, the right one by
// BinaryInsertionSort (both repeat their search for every position of the block).
void BidirectionalInsertionSort(Word lo, Word hi, bool withMoves);

}  // namespace ord
