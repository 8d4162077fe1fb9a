#pragma once
// The sorts through search trees, tournament trees and piles: catalogue entries 0 to 3,
// 174, 206, 234, 241 and 253. Each runs on Elements[0 .. ColumnCount-1], sorts
// ascending and returns on an abort, leaving the set a permutation: the structures hold
// copies, so an abort before the first write leaves the set as it was, and a write-out
// once begun is finished (in order where that needs no comparison).


namespace ord {

void AvlSortInPlace();          // 0 (avl_sort.cpp): exchanges with permutation tracking; stable
void AvlSortOutOfPlace();       // 1: through AuxElements; stable
void BSortInPlace();            // 2 (b_sort.cpp); stable
void BSortOutOfPlace();         // 3; stable
void PatienceSortOutOfPlace();  // 174 (patience_sort.cpp); stable
void RedBlackSort();            // 206 (red_black_sort.cpp); stable by composite keys
void SkipSort();                // 234 (skip_sort.cpp); stable
void SplaySort();               // 241 (splay_sort.cpp); stable by composite keys
void TreeSort();                // 253 (tournament_sort.cpp); not stable

// The skip list's level source (a bit word and the takes left in it) persists between
// runs; this puts it back to its state at program start.
void ResetSkipListLevelSource();

}  // namespace ord
