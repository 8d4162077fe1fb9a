#pragma once
// The joke sorts: catalogue entries 27 to 35, 235, 236, 249, 254 and 255. Each runs on
// Elements[0 .. ColumnCount-1], sorts ascending and returns at once on an abort,
// leaving the set a permutation of what it was. The bogo and bozo sorts (27 to 35)
// count in LoopCount; those that exchange before they test (27, 29, 31, 32) need about
// n! steps.


namespace ord {

// Bogosorts (bogo_sorts.cpp): every permutation of the positions in turn, by single
// exchanges, until the set is sorted.
void BogoSortPlainChanges();           // 27: neighbour exchanges, exchange first
void BogoSortPlainChangesOrdering();   // 28: the same pairs, exchanged only to order them; stable
void BogoSortSymmetricExchanges();     // 29: a scheme of symmetric exchanges, exchange first
void BogoSortSymmetricOrdering();      // 30: the same pairs, compared and exchanged; stable

// Bozosorts (bozo_sorts.cpp): random pairs until the set is sorted.
void BozoSortNeighbours();             // 31: exchange a random neighbour pair
void BozoSortRandomPairs();            // 32: exchange a random pair
void BozoSortNeighboursOrdering();     // 33: order a random neighbour pair; stable
void BozoSortRandomPairsOrdering();    // 34: order a random pair
void BozoSortShrinkingDistance();      // 35: order pairs at a carried, shrinking distance

// Slowsort and stooge sort (slow_sorts.cpp).
void SlowSortLeftFirst();              // 235: stable with "stabil vergleichen"
void SlowSortRightFirst();             // 236: the halves the other way round
void StoogeSortSmallRanges();          // 254: compares only in ranges of two; stable
void StoogeSortEveryRange();           // 255: compares in every range

void SwirlSort();                      // 249 (swirl_sort.cpp); stable with "stabil vergleichen"

}  // namespace ord
