// Insertion by binary search from the left, from the right and from the middle.
// Positions are computed in int: a search bound may step to lo-1 = -1.

#include "sorts/common/binary_insertion_sort.h"

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/common/block_swap.h"

namespace ord {

void BinaryInsertionSort(Word lo, Word hi, Word start, bool withMoves) {
  if (hi <= lo || start > hi) return;
  for (int k = lo; k < hi; ++k) {
    if (Aborted()) return;
    const int x = MaxWord(start, Word(k + 1));
    // The first position whose element is greater than element x: right + 1.
    int left = lo;
    int right = x - 1;
    while (right >= left) {
      if (Aborted()) return;
      const int mid = (left + right) / 2;
      if (Greater(Word(mid), Word(x))) {
        right = mid - 1;
      } else {
        left = mid + 1;
      }
    }
    if (withMoves) {
      RotateRightByOne(Word(right + 1), Word(x));
    } else {
      for (int j = x - 1; j >= right + 1; --j) {
        if (Aborted()) return;
        SwapElements(Word(j), Word(j + 1), kDraw);
      }
    }
  }
}

void BinaryInsertionSortInverse(Word lo, Word hi, Word start, bool withMoves) {
  if (hi <= lo) return;
  for (int k = hi; k > lo; --k) {
    if (Aborted()) return;
    const int x = k - 1;
    // The last position whose element is less than element x: right.
    int left = MinWord(start, Word(k));
    int right = hi;
    while (right >= left) {
      if (Aborted()) return;
      const int mid = (left + right) / 2;
      if (GreaterEqualStable(Word(mid), Word(x))) {
        right = mid - 1;
      } else {
        left = mid + 1;
      }
    }
    if (withMoves) {
      RotateLeftByOne(Word(x), Word(right));
    } else {
      for (int j = k; j <= right; ++j) {
        if (Aborted()) return;
        SwapElements(Word(j - 1), Word(j), kDraw);
      }
    }
  }
}

void BidirectionalInsertionSort(Word lo, Word hi, bool withMoves) {
  if (hi <= lo) return;
  int left = (lo + hi) / 2;
  int right = left;
  do {
    if (left > lo) {
      --left;
      BinaryInsertionSortInverse(Word(left), Word(right), Word(left + 1), withMoves);
    }
    ++right;
    BinaryInsertionSort(Word(left), Word(right), Word(right), withMoves);
  } while (!Aborted() && right != hi);
}

}  // namespace ord
