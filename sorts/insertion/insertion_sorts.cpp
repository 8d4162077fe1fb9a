// Entries 64 to 71 (binary insertion in three directions, the double-step gnome sorts)
// and 128 (selection by rotation), and the family's table of {catalogue index,
// function}.

#include "sorts/insertion/insertion_sorts.h"

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/common/binary_insertion_sort.h"
#include "sorts/insertion/insertion_family.h"
#include "sorts/common/block_swap.h"

namespace ord {

namespace {

Word LastPosition() { return Word(ColumnCount() - 1); }

void ExchangeStep(int a, int b) { CompareExchange(Word(a), Word(b), kAscending, kInteractive); }

// The walk of a double step: two positions down, the last step from 1 to 0.
int NextDoubleStep(int j) { return j > 1 ? j - 2 : j - 1; }

// Phase 1 walks from a+1 down to the front for a = 0..HI-2, each double step making the
// exchange step on (j-1, j), then (j, j+1). Phase 2 makes the walk from k-1 for
// k = HI down to 2, with the two steps in the entry's order. Stable. Two elements get
// the single exchange step a double step has no room for. In the right-pair-first
// order a walk from an even start stops at j = 2 and would leave (0, 1) alone (so
// 4, 3, 2, 1 ended 1, 3, 2, 4): such a walk ends with the exchange step on (0, 1).
void DoubleStepGnomeSort(bool rightPairFirst) {
  const int hi = LastPosition();
  if (hi == 1) {
    if (!Aborted()) ExchangeStep(0, 1);
    return;
  }
  for (int a = 0; a <= hi - 2; ++a) {
    for (int j = a + 1; j > 0; j = NextDoubleStep(j)) {
      if (Aborted()) return;
      ExchangeStep(j - 1, j);
      ExchangeStep(j, j + 1);
    }
  }
  for (int k = hi; k >= 2; --k) {
    const int start = k - 1;
    for (int j = start; j > 0; j = NextDoubleStep(j)) {
      if (Aborted()) return;
      if (rightPairFirst) {
        ExchangeStep(j, j + 1);
        ExchangeStep(j - 1, j);
      } else {
        ExchangeStep(j - 1, j);
        ExchangeStep(j, j + 1);
      }
    }
    const bool walkStoppedAtTwo = start % 2 == 0;
    if (rightPairFirst && walkStoppedAtTwo) {
      if (Aborted()) return;
      ExchangeStep(0, 1);
    }
  }
}

}  // namespace

void InsertionSortMoving() { BinaryInsertionSort(0, LastPosition(), 1, kWithMoves); }
void InsertionSortExchanging() { BinaryInsertionSort(0, LastPosition(), 1, kWithExchanges); }
void DoubleStepGnomeSortRightPairFirst() { DoubleStepGnomeSort(/*rightPairFirst=*/true); }
void DoubleStepGnomeSortLeftPairFirst() { DoubleStepGnomeSort(/*rightPairFirst=*/false); }

void InverseInsertionSortMoving() {
  BinaryInsertionSortInverse(0, LastPosition(), LastPosition(), kWithMoves);
}
void InverseInsertionSortExchanging() {
  BinaryInsertionSortInverse(0, LastPosition(), LastPosition(), kWithExchanges);
}

void BidirectionalInsertionSortMoving() {
  BidirectionalInsertionSort(0, LastPosition(), kWithMoves);
}
void BidirectionalInsertionSortExchanging() {
  BidirectionalInsertionSort(0, LastPosition(), kWithExchanges);
}

// For a = 0..HI-1: the first minimum of a..HI is rotated to a by single moves, the
// elements between shifting one place right. Stable.
void SelectionByRotation() {
  const int hi = LastPosition();
  for (int a = 0; a < hi; ++a) {
    if (Aborted()) return;
    int m = a;
    for (int i = a + 1; i <= hi; ++i) {
      if (Aborted()) return;
      if (Less(Word(i), Word(m))) m = i;
    }
    RotateRightByOne(Word(a), Word(m));
  }
}

}  // namespace ord
