#pragma once
// The quicksort family beside the range quicksort (sorts/common/range_quicksort.h):
// catalogue entries 181, 182 and 184 to 193 (183, the parallel quicksort, lives with
// the parallel entries).
// Every routine takes inclusive 16-bit positions lo..hi and returns early, leaving a
// permutation of what the range held, once AbortRequested is set.

#include <cstdint>

#include "engine/types.h"

namespace ord {

// 181: partitions around the key at hi into less, equal and greater; the equal block is
// never touched again. Unstable.
void ThreeWayQuicksort(Word lo, Word hi);

// 182: partitions around the integer mean of the range's keys and hands each part the
// mean of its own keys. Unstable.
void Meansort(Word lo, Word hi, Word mean);

// 184: Lomuto partition around a copy of the element at hi: elements that go left keep
// their order, the right part does not. Returns the pivot's final position; on an abort
// it returns at once, without the final exchange.
int LomutoPartition(Word lo, Word hi);
// Quicksort through LomutoPartition; stable with "stabil vergleichen", and with "lokal"
// each unsorted right part is stabilised as it is deferred.
void HalfStableLomutoQuicksort(Word lo, Word hi);

// 185..187: the stable partitions around a pivot key. Each gathers the elements with
// key <= pivot at the front of lo..hi and the others behind them, both in their old
// order, and returns how many are <= pivot. `runRows` is the row count of the run table
// of 185 (at least 2); `smallSegment` the range length up to which 186 and 187
// partition through AuxElements.
int RunGatherPartition(Word lo, Word hi, std::int32_t pivot, int runRows);
int ChunkPartition(Word lo, Word hi, std::int32_t pivot, int smallSegment);
int HalvingPartition(Word lo, Word hi, std::int32_t pivot, int smallSegment);
// Stable partitions through AuxElements: Low puts the keys <= pivot first, High the
// greater ones first; both return the count of keys <= pivot. An abort finishes the
// write-back of the buffer.
int CopyPartitionLow(Word lo, Word hi, std::int32_t pivot);
int CopyPartitionHigh(Word lo, Word hi, std::int32_t pivot);

// 188: stable quicksort around the median of a sample, partitioning through a buffer
// of at most `bufferLimit` records (ranges that are longer are halved and the halves
// joined by BlockSwap). Recursive on the left part, iterative on the right.
void StableMedianQuicksort(Word lo, Word hi, int bufferLimit);

// 189: Trisort over copies in AuxElements, written back once at the end. Stable.
void Trisort(Word lo, Word hi);

// 190: quicksort whose partition gathers the keys <= the key at hi by block swaps.
// Stable.
void RotationQuicksort(Word lo, Word hi);

// 191..193: the stackless quicksorts on the whole range.
void IQSort(Word lo, Word hi);
void OSort(Word lo, Word hi);
void GOSort(Word lo, Word hi);

}  // namespace ord
