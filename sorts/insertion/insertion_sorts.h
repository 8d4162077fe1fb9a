#pragma once
// The insertion sorts of catalogue entries 64 to 71 and 128. Each runs on
// Elements[0 .. ColumnCount-1], sorts ascending, is stable and returns at once on an
// abort, leaving the set a permutation of what it was.

namespace ord {

void InsertionSortMoving();                // 64: binary search, rotation by moves
void InsertionSortExchanging();            // 65: binary search, neighbour exchanges
void DoubleStepGnomeSortRightPairFirst();  // 66: double-step gnome sort
void DoubleStepGnomeSortLeftPairFirst();   // 67: double-step gnome sort
void InverseInsertionSortMoving();         // 68: from the right end, by moves
void InverseInsertionSortExchanging();     // 69: from the right end, by exchanges
void BidirectionalInsertionSortMoving();      // 70: from the middle, by moves
void BidirectionalInsertionSortExchanging();  // 71: from the middle, by exchanges
void SelectionByRotation();                // 128: each minimum rotated to the front

}  // namespace ord
