#pragma once
// The selection sorts: catalogue entries 47, 166, 167, 175, 176, 208 to 210 and 229 to
// 233. Each finds the element that belongs at a position and brings it there with one
// exchange, a flip or a rotation. Each runs on Elements[0 .. ColumnCount-1], sorts
// ascending and returns at once on an abort, leaving the set a permutation of what it was.

#include "engine/types.h"

namespace ord {

// Selection sorts (selection_sorts.cpp); stable with "stabil vergleichen"; with "lokal"
// checked 208 and 209 are stable with plain comparisons too.
void SelectionSort();             // 208: minimum to the front
void SelectionSortFromRight();    // 209: maximum to the back
void SelectionSortMinMax();       // 210: minimum and maximum in one scan

// Exchange-selection sorts (selection_sorts.cpp): every pair of positions is compared
// and exchanged once, in five orders; stable with "stabil vergleichen".
void SimpleSort1();               // 229
void SimpleSort1Inverse();        // 230
void SimpleSort2();               // 231
void SimpleSort3();               // 232: diagonals from the widest pair inwards
void SimpleSort4();               // 233: pairs by decreasing sum of positions

void CycleSort();                 // 47 (cycle_sort.cpp); writes each position once

// Pancake sorts (pancake_sorts.cpp); stable with "stabil vergleichen".
// A flip of the prefix 0..b; the parallel twin (168) flips with worker threads.
using PrefixFlip = void (*)(Word b);
void PancakeSortFlips(PrefixFlip flip = nullptr);  // 166: two flips per maximum
void PancakeSortRotating();       // 167: one rotation per maximum

// Placement by rank (plasel_sorts.cpp).
void PlaselSort();                // 175: counters per rank cope with equal keys
void PlaselSortSimplified();      // 176: refuses sets it cannot sort

// Shown when entry 176 declines the start set.
extern const char* const kSimplifiedPlaselRefusalText;

}  // namespace ord
