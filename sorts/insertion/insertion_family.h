#pragma once
// The insertion family: catalogue entries 64 to 71, 73, 74, 128 and 221 to 226. Each
// runs on Elements[0 .. ColumnCount-1], sorts ascending and returns at once on an
// abort, leaving the set a permutation of what it was.

#include "sorts/insertion/insertion_sorts.h"

namespace ord {

// Merge-insertion sorts (merge_insertion_sort.cpp); not stable.
void MergeInsertionSortPairs();       // 73
void MergeInsertionSortQuadruples();  // 74

// Shellsort with six gap sequences (shellsort.cpp); not stable unless "lokal".
void ShellsortPowersOfTwo();             // 221: 1, 2, 4, 8, ...
void ShellsortTwoPowerMinusOne();        // 222: 1, 3, 7, 15, ...
void ShellsortTwoPowerPlusOne();         // 223: 1, 2, 5, 9, 17, ...
void ShellsortThreePowerMinusOneHalf();  // 224: 1, 4, 13, 40, ...
void ShellsortThreePowerPlusOneHalf();   // 225: 1, 2, 5, 14, 41, ...
void ShellsortFactorTwoPointTwo();       // 226: 1, 3, 7, 16, 36, 80, 177, ...

}  // namespace ord
