#pragma once
// Entry 116: an in-place mergesort that merges by exchanges with a work area inside the
// set itself, and finishes short ranges by binary insertion. Not stable.

namespace ord {

// Sorts 0..ColumnCount-1. The first half is sorted into the second half, swapping the
// second half's elements out; then, again and again, the front half of the unsorted
// rest is sorted into its back half and merged with the sorted part behind it, the
// unsorted rest serving as the work area, until at most two elements are left; these
// are put in place by binary search and one rotation each. Ranges of up to 16 elements
// are sorted by binary insertion. Every exchange keeps the set whole, so an abort may
// stop it at any point.
void UnstableInPlaceMergesort();

}  // namespace ord
