#pragma once
// The work-area merges: unsorted elements of the set itself are the room a merge writes
// into. Every output position is filled by an exchange with the element merged there,
// so the work area's elements end up, scrambled, where the merged ones came from.
//   BalancedBufferMerge (101, 102, and 154 in the natural driver): the smallest (or
//       largest) elements of both runs become the work area; the rest is merged by
//       exchanges and the work area is sorted by QuicksortRange. Not stable.
//   The whole sorts 119..124 on 0..n-1: sorted parts grow by exchange merges into the
//       unsorted rest, which is sorted the same way; the last element by binary
//       insertion. Not stable; 123 and 124 are with "lokal" checked.
// Positions are int: a run may be empty (last before first) and a position one before
// the range may occur.

#include <span>

#include "engine/types.h"
#include "sorts/common/entry_table.h"
#include "sorts/merge/merge_table.h"

namespace ord {

// Merges leftFirst..leftLast with rightFirst..rightLast into dest, dest+1, .. (as many
// positions as both runs hold), exchanging each output position with the element
// merged there. Ties go to the left run. Always completes (no abort test).
void ForwardSwapMerge(int leftFirst, int leftLast, int rightFirst, int rightLast, int dest);
// The same from the top down into dest, dest-1, ..; ties are placed from the right run
// first, so equal left elements end in front. Always completes.
void BackwardSwapMerge(int leftFirst, int leftLast, int rightFirst, int rightLast, int dest);

// The split position m of lo..hi: lo..m holds len div 2 elements (len = hi-lo+1 >= 2);
// balanced: the smallest m with m - lo >= hi - m, that is (lo + hi + 1) div 2.
int SplitPoint(int lo, int hi, bool balanced);

// Merges lo..mid with mid+1..hi. The back form (largest elements as the work area) is
// taken when the left run is longer, or when both are equally long and preferBack is
// set; otherwise the front form. Stops after a block exchange or merge on an abort.
void BalancedBufferMerge(int lo, int mid, int hi, bool preferBack);

// The whole sorts, each on lo..hi (inclusive); the run driver passes 0 and n-1.
void BufferMergesort(int lo, int hi);                     // 119
void InverseBufferMergesort(int lo, int hi);              // 120
void ThirdsBufferMergesort(int lo, int hi);               // 121
void InverseThirdsBufferMergesort(int lo, int hi);        // 122
void StabilisableBufferMergesort(int lo, int hi);         // 123
void InverseStabilisableBufferMergesort(int lo, int hi);  // 124

// The run driver's entries 119..124 on 0..ColumnCount-1.
void RunBufferMergesort();
void RunInverseBufferMergesort();
void RunThirdsBufferMergesort();
void RunInverseThirdsBufferMergesort();
void RunStabilisableBufferMergesort();
void RunInverseStabilisableBufferMergesort();

// {top-down entry, merge} for 101 and 102.
std::span<const MergeRunner> WorkAreaMergeTable();

}  // namespace ord
