// Selection sort in three forms (208 to 210), the five exchange-selection sorts that
// compare every pair of positions once (229 to 233), and the family's table.

#include <algorithm>

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "sorts/selection/selection_family.h"

namespace ord {

namespace {

bool LocalStabilising() { return Ctl.CheckBox20.Checked(); }

}  // namespace

// For a = 0 .. n-2 the minimum of a..HI (the first one, or the first in start order
// when comparing stably) goes to a. "lokal" puts the equal keys the exchange passed
// over, a+1..m, back into start order.
void SelectionSort() {
  const int hi = ColumnCount() - 1;
  for (int a = 0; a < hi; ++a) {
    if (Aborted()) return;
    int m = a;
    for (int j = a + 1; j <= hi; ++j)
      if (LessOrStable(Word(j), Word(m))) m = j;
    SwapElementsAlways(Word(a), Word(m), kDraw);
    if (LocalStabilising()) StabilizeRange(Word(a + 1), Word(m));
  }
}

// The mirror of SelectionSort: for k = HI down to 1 the maximum of 0..k (the last one
// in start order when comparing stably) goes to k; "lokal" then stabilises m..k-1.
void SelectionSortFromRight() {
  for (int k = ColumnCount() - 1; k >= 1; --k) {
    if (Aborted()) return;
    int m = k;
    for (int j = k - 1; j >= 0; --j)
      if (GreaterOrStable(Word(j), Word(m))) m = j;
    SwapElementsAlways(Word(k), Word(m), kDraw);
    if (LocalStabilising() && k > 1) StabilizeRange(Word(m), Word(k - 1));
  }
}

// Each pass over a..b = HI-a takes the minimum to a and the maximum to b; a maximum
// that stood at a has just gone to where the minimum was. With an odd count the middle
// element stays where the last pass left it.
void SelectionSortMinMax() {
  const int hi = ColumnCount() - 1;
  const int lastPass = (hi - 1) / 2;
  for (int a = 0; a <= lastPass; ++a) {
    if (Aborted()) return;
    const int b = hi - a;
    int mn = a, mx = b;
    for (int j = a; j <= b; ++j) {
      if (LessOrStable(Word(j), Word(mn))) mn = j;
      if (GreaterOrStable(Word(j), Word(mx))) mx = j;
    }
    if (mn != a) SwapElementsAlways(Word(mn), Word(a), kDraw);
    if (mx == a) mx = mn;
    if (mx != b) SwapElementsAlways(Word(mx), Word(b), kDraw);
    if (LocalStabilising()) {
      StabilizeRange(Word(a + 1), Word(mn));
      StabilizeRange(Word(mx), Word(b));
    }
  }
}

namespace {

// One step of the exchange-selection sorts: an abort test, then the pair (i, j), i < j,
// exchanged when element i is not ordered before element j. False on abort.
bool ExchangeStep(int i, int j) {
  if (Aborted()) return false;
  CompareExchange(Word(i), Word(j), kAscending, kInteractive);
  return true;
}

}  // namespace

// For a = 0 .. n-2: (a, j) for j = HI down to a+1, so position a ends with the minimum.
void SimpleSort1() {
  const int hi = ColumnCount() - 1;
  for (int a = 0; a < hi; ++a)
    for (int j = hi; j > a; --j)
      if (!ExchangeStep(a, j)) return;
}

// For k = HI down to 1: (j, k) for j = 0 .. k-1, so position k ends with the maximum.
void SimpleSort1Inverse() {
  for (int k = ColumnCount() - 1; k >= 1; --k)
    for (int j = 0; j < k; ++j)
      if (!ExchangeStep(j, k)) return;
}

// For a = 0 .. HI-1: (a, j) for j = a+1 .. HI.
void SimpleSort2() {
  const int hi = ColumnCount() - 1;
  for (int a = 0; a < hi; ++a)
    for (int j = a + 1; j <= hi; ++j)
      if (!ExchangeStep(a, j)) return;
}

// Diagonal h holds the pairs HI-h apart, (c, HI-h+c) for c = 0 .. h; from the widest
// pair (0, HI) down to the neighbours.
void SimpleSort3() {
  const int hi = ColumnCount() - 1;
  for (int h = 0; h < hi; ++h)
    for (int c = 0; c <= h; ++c)
      if (!ExchangeStep(c, hi - h + c)) return;
}

// For s = 2*HI-1 down to 1 every pair (i, j) with i + j = s, i < j <= HI, by increasing
// i. The sums exceed 16 bits for large sets, so they are counted in int.
void SimpleSort4() {
  const int hi = ColumnCount() - 1;
  for (int s = 2 * hi - 1; s >= 1; --s)
    for (int i = std::max(0, s - hi); 2 * i < s; ++i)
      if (!ExchangeStep(i, s - i)) return;
}

}  // namespace ord
