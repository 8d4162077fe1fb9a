#pragma once
// Exchanging two adjacent blocks of Elements (a rotation of the range) in the sixteen
// ways of "Blocktauschalgorithmus", and the small moves the in-place merges share.
// Every routine stops early when AbortRequested is set and still leaves the range a
// permutation of what it held: no element is ever left behind in a held record.

#include "engine/types.h"

namespace ord {

// Exchanges block A = first..mid-1 with block B = mid..last (inclusive ends): B ends up
// at first.., A behind it, each in its former order. An empty block does nothing. The
// way is RadioGroup7's item index (outside 0..15: nothing) and, when CheckBox23 is
// checked and both blocks are equally long, pairwise swaps; both are read at each call.
void BlockSwap(Word first, Word mid, Word last);
// BlockSwap for positions held in int: nothing when either block is empty, so no end is
// ever passed as a wrapped Word (last = mid - 1 at mid = 0, say).
inline void BlockSwapInt(int first, int mid, int last) {
  if (first < mid && mid <= last) BlockSwap(Word(first), Word(mid), Word(last));
}

// Swaps first..lastOfFirst pairwise with the equally long block from secondFirst on,
// ascending; the blocks need not be adjacent. lastOfFirst < first is empty (never pass
// a wrapped Word(first - 1) for first = 0).
void SwapEqualBlocks(Word first, Word lastOfFirst, Word secondFirst);

// Moves every element of first..last one place towards first; the one at first goes to
// last. first >= last: nothing. On abort the carried element fills the gap it reached.
void RotateLeftByOne(Word first, Word last);

// Moves every element of first..last one place towards last; the one at last goes to
// first. first >= last: nothing. On abort the carried element fills the gap it reached.
void RotateRightByOne(Word first, Word last);

// Moves count elements from source.. to destination.., ascending (so destination may
// overlap the run from below). Returns the moves made, fewer when an abort stopped it:
// the run overwrites elements, so the caller must hold those and put them back.
Word MoveRun(Word destination, Word source, Word count);

// For i = i..iEnd-1 with a and b advancing alongside: the element at a goes to i, the
// one at b to a, the one at i to b (four moves). The three blocks must not overlap.
// Stops between steps on abort; every step is finished.
void CycleThreeBlocks(Word i, Word iEnd, Word a, Word b);

// Greatest common divisor by Euclid; Gcd(x, 0) = x.
Word Gcd(Word x, Word y);

// Reverses first..last; first >= last: nothing. drawn: counted and drawn swaps, stops
// on abort between swaps. Not drawn: exchanges only the Key fields (the rest of each
// element stays), counts and draws nothing and ignores the abort flag.
void ReverseRange(Word first, Word last, bool drawn);

}  // namespace ord
