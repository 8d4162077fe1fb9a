// The in-place mergesort by exchanges. Half-open int ranges [l, u) throughout; the
// recursion is a few dozen calls deep at most (two per halving).

#include "sorts/merge/unstable_in_place_mergesort.h"

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/common/binary_insertion_sort.h"
#include "sorts/common/block_swap.h"
#include "sorts/common/bound_search.h"

namespace ord {

namespace {

// Ranges up to this length are sorted by binary insertion.
constexpr int kInsertionLength = 16;

void SortInPlace(int l, int u);

// Merges [i, m) and [j, n) into the area from w on by exchanges: the area's elements
// go to the places the merged ones leave. The area may reach into [j, n) from below.
void SwapMergeInto(int i, int m, int j, int n, int w) {
  while (i < m && j < n) {
    if (Aborted()) return;
    if (LessOrStable(Word(i), Word(j))) {
      SwapElementsAlways(Word(w++), Word(i++), kDraw);
    } else {
      SwapElementsAlways(Word(w++), Word(j++), kDraw);
    }
  }
  while (i < m && !Aborted()) SwapElementsAlways(Word(w++), Word(i++), kDraw);
  while (j < n && !Aborted()) SwapElementsAlways(Word(w++), Word(j++), kDraw);
}

// Sorts [l, u) into [w, w + u - l), which must not overlap it; the area's elements end
// up in [l, u).
void SortInto(int l, int u, int w) {
  if (u - l > 1) {
    const int m = l + (u - l) / 2;
    SortInPlace(l, m);
    if (Aborted()) return;
    SortInPlace(m, u);
    if (Aborted()) return;
    SwapMergeInto(l, m, m, u, w);
  } else {
    while (l < u && !Aborted()) SwapElementsAlways(Word(l++), Word(w++), kDraw);
  }
}

void SortInPlace(int l, int u) {
  if (u - l <= kInsertionLength) {
    if (u - l > 1) BinaryInsertionSort(Word(l), Word(u - 1), Word(l + 1), kWithMoves);
    return;
  }
  const int m = l + (u - l) / 2;
  int w = l + u - m;
  SortInto(l, m, w);  // [w, u) is sorted
  while (!Aborted() && w - l > 2) {
    const int n = w;
    w = l + (n - l + 1) / 2;
    SortInto(w, n, l);  // [l, l + n - w) is sorted, [w, n) is the work area
    if (Aborted()) return;
    SwapMergeInto(l, l + n - w, n, u, w);
  }
  // [w, u) is sorted; the at most two elements before it are inserted.
  for (int n = w; n > l && !Aborted(); --n) {
    const Word place = BoundSearch(Word(n), Word(u), Elements[std::size_t(n - 1)].Key, Bound::Lower);
    RotateLeftByOne(Word(n - 1), Word(place - 1));
  }
}

}  // namespace

void UnstableInPlaceMergesort() { SortInPlace(0, ColumnCount()); }

}  // namespace ord
