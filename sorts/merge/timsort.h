#pragma once
// Timsort, the adaptive natural merge sort: runs are found (short ones extended by
// binary insertion) and kept on a stack whose lengths obey size invariants; runs are
// merged when an invariant breaks. Entry 251 merges with SimpleMerge, entry 252 trims
// the runs by galloping searches and gallops inside its merges. Both are stable.

#include <vector>

#include "engine/types.h"

namespace ord {

// One run on the stack: its first position and its length.
struct TimRun {
  Word Start = 0;
  Word Length = 0;
};

// Joins the elements of two neighbouring runs (lower directly before upper).
using TimRunMerge = void (*)(const TimRun& lower, const TimRun& upper);

// The minimum run length of entry 251: n cut to its top six bits, rounded up.
int TimMinrun(int n);
// The minimum run length of entry 252: n halved until below 32, plus 1 if a set bit
// was shifted out.
int MinRunLength(int n);

// Entry 251's test of the top three runs (lengths strictly falling, and the third
// from the top longer than the two above it together).
bool TimInvariantHolds(const std::vector<TimRun>& runs);
// Entry 251: merges neighbouring runs (with `merge`, lengths joined on the stack) until
// no rule asks for a merge; n is the length of the whole set.
void TimCollapse(std::vector<TimRun>& runs, int n, TimRunMerge merge);
// Entry 252: merges while the top runs break L[i-2] > L[i-1] + L[i] or L[i-1] > L[i];
// false when an abort stopped it after a merge.
bool MergeCollapse(std::vector<TimRun>& runs, TimRunMerge merge);

// Entry 251 on 0..ColumnCount-1.
void Timsort();
// Entry 252 on 0..ColumnCount-1.
void GallopingTimsort();

}  // namespace ord
