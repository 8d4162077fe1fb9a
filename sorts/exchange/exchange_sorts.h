#pragma once
// The sequential exchange sorts: catalogue entries 36 to 43, 45, 164, 212 and 248.
// Each runs on Elements[0 .. ColumnCount-1], sorts ascending and returns at once on an
// abort, leaving the set a permutation of what it was.


namespace ord {

// Bubble and sinking sorts (bubble_sorts.cpp).
void SinkingSortCarried();      // 36: smallest carried leftwards by moves; stable
void SinkingSortExchanging();   // 37: full right-to-left exchange passes; stable
void BubbleSortCarried();       // 38: largest carried rightwards by moves; stable
void BubbleSortExchanging();    // 39: full left-to-right exchange passes; stable
void BubbleSortResumedScans();  // 40: scans interrupted and resumed from a stack; stable

// Circle sorts (circle_sort.cpp); not stable unless "lokal" is checked.
void CircleSortLeftFirst();     // 41
void CircleSortRightFirst();    // 42
void CircleSortRandomOrder();   // 43

void CombSort();                // 45 (comb_sort.cpp)
void BrickSort();               // 164 (brick_sort.cpp); stable
void ShakerSort();              // 212 (shaker_sort.cpp); stable
void GnomeSortOneLoop();        // 248 (gnome_sort.cpp); stable

}  // namespace ord
