#pragma once
// Entry 117: the in-place mergesort of the classic standard library, whose halves
// overlap in their middle element, with the merge that cuts the longer run in half,
// finds the cut's partner in the other run and rotates the blocks between them.

namespace ord {

// The classic counting binary searches over first..last-1 for the element at position
// v (visible comparisons): the first position not before it (lower bound), and the
// first position after it (upper bound).
int LowerBoundPos(int first, int last, int v);
int UpperBoundPos(int first, int last, int v);

// Merges first..middle-1 with middle..last-1 (half-open) in place: the longer run is
// cut in half, the cut's place in the other run found, the blocks between rotated with
// BlockSwap, and the two smaller merges done on an emulated stack. Stable. An abort
// ends it after the current step.
void CutRotateMerge(int first, int middle, int last);

// Entry 117 on 0..ColumnCount-1: ranges of up to four elements are sorted by the
// out-of-place split sort, larger ones as two halves lo..mid and mid..hi sharing mid,
// after which lo..mid-1 and mid..hi-1 are merged (hi already holds the largest).
// Stable. Stops after the current step on an abort.
void CutRotateMergesort();

}  // namespace ord
