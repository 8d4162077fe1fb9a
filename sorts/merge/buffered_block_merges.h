#pragma once
// The block merges with an internal buffer: the runs are cut into blocks of about the
// square root of the left run's length, a stretch of the left run serves as the scratch
// area of the Hwang-Lin merges, and the buffer is sorted back and merged in place at
// the end.
//   BufferedBlockMerge       (91, 144)  buffer: the left run's first bl elements; the
//                            next block is chosen by its first and last keys; unstable
//   StableBufferedBlockMerge (92, 145)  distinct keys: a buffer and a row of tags that
//                            keeps the blocks' starting order; stable
//   WikiBlockMerge           (94, 147)  two tag rows that mark which places hold left
//                            blocks, a block of distinct keys as buffer and block tags;
//                            left blocks are rolled through right blocks, then merged
//                            locally; stable
// Runs are half-open: the left run first..middle-1, the right run middle..last-1.
// Positions are int. An abort ends a merge at its next test, the range a permutation;
// the buffer is then not sorted back.

#include <span>

#include "engine/types.h"
#include "sorts/merge/merge_table.h"

namespace ord {

void BufferedBlockMerge(int first, int middle, int last);
void StableBufferedBlockMerge(int first, int middle, int last);
void WikiBlockMerge(int first, int middle, int last);

// Gathers up to count distinct keys of the sorted stretch first..last-1 at its front
// (the first element of each group of equals) and returns how many it found; the block
// and the rest stay sorted. Returns early (possibly 0) on an abort.
int CollectDistinct(int first, int last, int count);

// Holds the element at a-1 and carries the elements b..b+(e-a)-1 down to a-1.., the
// elements a..e-1 up to b..; the held element ends at e-1. Moves only; the held
// element is always put back, also on an abort.
void ShiftThroughHole(int a, int e, int b);

// The position of the first smallest element of a..e-1 (Less; a later equal element
// does not replace it). a < e.
int MinIndex(int a, int e);

// Merges first..middle-1 with middle..last-1 block by block: the left run is cut into
// blocks of blen from its end; each block's last element is carried behind the smaller
// right elements by one rotation and the rest merged there (HwangLinMerge with buffer).
void BlockwiseRotateMerge(int first, int middle, int last, int buffer, int blen);

// {top-down entry, merge} for 91, 92 and 94.
std::span<const MergeRunner> BufferedBlockMergeTable();

}  // namespace ord
