#pragma once
// The sorting networks: bitonic sorts, the odd-even merge and the shearsorts. Each entry
// runs on Elements[0 .. ColumnCount-1], sorts ascending through CompareExchange (stable
// where the entry offers "stabil vergleichen" and it is on) and returns at once on an
// abort, leaving the set a permutation of what it was. The entries marked "2^k" rely on
// the run driver's power-of-two column count. The merges are in network_merges.h.

#include "engine/types.h"
#include "sorts/network/network_merges.h"

namespace ord {

// Sorts lo..hi: the first half ascending, the second descending, then `merge` in the
// range's own direction (ascending at the top); halves of one element are not split.
// With SimpleBitonicMerge any length sorts; the half-cleaner merges need 2^k.
void RecursiveBitonicSort(Word lo, Word hi, BitonicMerge merge);
// Sorts 0..hi (hi + 1 = 2^k) bottom-up: blocks of 2, 4, ... merged in alternating
// directions, the last one ascending.
void IterativeBitonicSort(Word hi, BitonicMerge merge);
// Batcher's odd-even merge sort of the power-of-two range lo..hi.
void OddEvenMergeSort(Word lo, Word hi);

// The shearsort grid: Rows rows of RowLength elements, Rounds = round(ln Rows) + 2
// rounds of a row and a column phase before the last row phase.
struct ShearsortGrid {
  Word Rows = 1;
  Word RowLength = 1;
  int Rounds = 2;
};
// The grid of n elements in `rows` rows (the effective shearsort value); a value that
// does not divide n gives one row.
ShearsortGrid ShearsortGridFor(Word n, Word rows);

// The entries (bitonic_sorts.cpp, odd_even_merge_sort.cpp, shearsorts.cpp).
void BitonicSortSimpleMerge();              // 5: recursive, SimpleBitonicMerge, any n
void BitonicNaturalMergesort();             // 6: natural bitonic runs, any n
void BitonicSortIterativeHalfCleaner();     // 8: 2^k, iterative, HalfCleanerMerge
void BitonicSortIterativeRecursiveMerge();  // 10: 2^k, iterative, recursive merge
void BitonicSortIterativeInverseMerge();    // 11: 2^k, iterative, second half first
void BitonicSortIterativeRandomMerge();     // 12: 2^k, iterative, random half first
void BitonicSortRecursiveHalfCleaner();     // 14: 2^k, recursive, HalfCleanerMerge
void BitonicSortRecursiveRecursiveMerge();  // 16: 2^k, recursive, recursive merge
void BitonicSortRecursiveInverseMerge();    // 17: 2^k, recursive, second half first
void BitonicSortRecursiveRandomMerge();     // 18: 2^k, recursive, random half first
void BitonicSortSlotTree();                 // 20: merges over the slot tree, any n
void OddEvenMergeSortEntry();               // 118: 2^k; bedingt stabil
void Shearsort1();                          // 215: phase by phase; bedingt stabil
void Shearsort2();                          // 218: row by row, column by column

}  // namespace ord
