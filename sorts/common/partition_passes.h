#pragma once
// The building blocks of the partitioning relatives that other layers call too: the
// pre-sorting runs Partitsort passes and the split sorts, the in-place merge of entry
// 117 uses the out-of-place split sort. All work on Elements with inclusive ends,
// count and draw through the primitives, and stop on an abort leaving the range a
// permutation of what it held.

#include "engine/types.h"

namespace ord {

// The last index of the non-descending run starting at i: i advances while i < limit
// and LessEqualStable(i, i + 1). limit <= i gives i without a comparison.
Word SortedRunEnd(Word i, Word limit);

// How a Partitsort pass goes on after its first halving of lo..hi.
enum class PartitsortMode : Word {
  Split = 0,      // one halving; returns the last index of the lower half
  MinimumToLo = 1,  // halves towards the front until the minimum stands at lo
  MaximumToHi = 2,  // halves towards the back until the maximum stands at hi
};
// CompareExchange(i - half, i) for i = lo + half .. hi with half = (length) div 2, then
// as the mode says. Returns hi - half for Split, 0 otherwise and on an abort. An empty
// range (hi < lo) compares nothing. visual: drawn and interactive. pairStep, when
// given, settles each pair instead of CompareExchange (the parallel twins' workers
// compare and hand the exchange to the main thread).
using PartitsortPairStep = void (*)(Word i, Word j);
Word PartitsortPass(Word lo, Word hi, PartitsortMode mode, bool visual,
                    PartitsortPairStep pairStep = nullptr);

// The order in which the out-of-place split sort takes the two parts of a split.
enum class SplitsortOrder : Word {
  LeftFirst = 0,     // 242: defers the right part
  RightFirst = 1,    // 243: defers the left part
  SmallerFirst = 2,  // 244: defers the larger part, so the stack stays short
};
// Sorts lo..hi stably through AuxElements and AuxElements2 (both at least hi + 1
// long): each split puts the elements not above the last one, in order, before the
// others. Once a write-back has begun an abort still finishes it.
void SplitsortExSitu(Word lo, Word hi, SplitsortOrder order);
// One split of the out-of-place split sort on l..h (l < h): the elements not above the
// last one, in order, then the others are read into lower and upper (each at least
// h - l + 1 records) and written back from l. Returns the length k of the lower part;
// when every element is not above the last, nothing is written and k is one less (the
// last element, the maximum, stays where it is). An abort before the write-back leaves
// the range untouched; a write-back once begun is finished. write: how a record goes
// back (null: WriteElement; the parallel twin hands it to the main thread).
using SplitWrite = void (*)(Word position, const TSortElement& record);
int SplitsortSplit(int l, int h, TSortElement* lower, TSortElement* upper, SplitWrite write = nullptr);
// Sorts lo..hi stably in place: the runs of greater and not-greater elements are
// exchanged with BlockSwap (the chosen "Blocktauschalgorithmus").
void SplitsortInSitu(Word lo, Word hi);

}  // namespace ord
