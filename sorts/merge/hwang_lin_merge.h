#pragma once
// The Hwang-Lin merge: the elements of the shorter run, one at a time from its outer
// end, find their place in the longer run by jumps of a fixed width t = 2^k and a
// binary search inside the last jump. In place every insertion is a rotation through
// BlockSwap; with a buffer the shorter run waits in the scratch area behind the set and
// its elements are placed by swaps. Both forms are stable.
//
// Runs are half-open: the left run first..middle-1, the right run middle..last-1.
// Positions are int: the scratch area of a large set lies beyond 65535.

#include <span>

#include "engine/types.h"
#include "sorts/merge/merge_table.h"

namespace ord {

// The in-place form.
constexpr int kInPlace = -1;

// Merges first..middle-1 with middle..last-1. buffer: kInPlace, or the first position
// of a scratch area of at least the shorter run's length (outside first..last-1). The
// buffered form always finishes its merge, also after an abort (a record in the
// scratch area must not stay there); the in-place form returns after the insertion
// during which the abort came, the range a permutation.
void HwangLinMerge(int first, int middle, int last, int buffer);

// The left run is the shorter (or, from a block merge, the one to place). stored: the
// left run already stands in buffer..buffer+(middle-first)-1 and first..middle-1 hold
// scratch records, which the merge moves back to the scratch area.
void HwangLinLeft(int first, int middle, int last, bool stored, int buffer);
// The right run is the shorter or both are equally long.
void HwangLinRight(int first, int middle, int last, int buffer);

// The jump width for a longer run `ratio` times as long as the shorter one: the
// largest power of two not above ratio (1 for ratio 0 or 1).
int HwangLinWidth(int ratio);

// A window from..to-1 of a run in which to search with BoundSearch(from, to, ...).
struct ProbeWindow {
  int From;
  int To;
};
// The jumps over the right run middle..last-1 for the key v: positions middle+t-1,
// middle+2t-1, .. until one holds a key >= v; the window ends there (or at last).
// abortable: AbortRequested ends the jumps early; the window still lies in the run.
ProbeWindow HwangLinProbeRight(int middle, int last, int t, int v, bool abortable);
// The jumps backwards over the left run first..middle-1 for the key v: positions
// middle-t, middle-2t, .. until one holds a key <= v; the window starts behind it (or
// at first). abortable as above.
ProbeWindow HwangLinProbeLeft(int first, int middle, int t, int v, bool abortable);

// The merges of entries 96 (buffered) and 97 (in place) for the mergesort drivers.
std::span<const MergeRunner> HwangLinMerges();

}  // namespace ord
