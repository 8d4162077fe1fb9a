// The exchange merges, the split rule and the balanced work-area merge of 101, 102, 154.

#include "sorts/merge/work_area_merges.h"

#include <cassert>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/common/block_swap.h"
#include "sorts/common/range_quicksort.h"

namespace ord {

void ForwardSwapMerge(int leftFirst, int leftLast, int rightFirst, int rightLast, int dest) {
  int i = leftFirst;
  int j = rightFirst;
  const int outputs = (leftLast - leftFirst + 1) + (rightLast - rightFirst + 1);
  for (int w = dest; w < dest + outputs; ++w) {
    const bool leftLeft = i <= leftLast;
    const bool rightLeft = j <= rightLast;
    // An element carried to its output place: the exchange follows no comparison of
    // that pair, so "option. tauschen" has no say.
    if (leftLeft && (!rightLeft || LessEqualStable(Word(i), Word(j)))) {
      SwapElementsAlways(Word(w), Word(i++), kDraw);
    } else {
      SwapElementsAlways(Word(w), Word(j++), kDraw);
    }
  }
}

void BackwardSwapMerge(int leftFirst, int leftLast, int rightFirst, int rightLast, int dest) {
  int i = leftLast;
  int j = rightLast;
  const int outputs = (leftLast - leftFirst + 1) + (rightLast - rightFirst + 1);
  for (int w = dest; w > dest - outputs; --w) {
    const bool leftLeft = i >= leftFirst;
    const bool rightLeft = j >= rightFirst;
    if (rightLeft && (!leftLeft || GreaterEqualStable(Word(j), Word(i)))) {
      SwapElementsAlways(Word(w), Word(j--), kDraw);
    } else {
      SwapElementsAlways(Word(w), Word(i--), kDraw);
    }
  }
}

int SplitPoint(int lo, int hi, bool balanced) {
  int m = (lo + hi) / 2;  // truncates towards zero, also for lo = -1
  if ((hi - lo) % 2 == 0 && lo < m) --m;
  if (balanced) {
    while (m - lo < hi - m) ++m;
  }
  return m;
}

namespace {

// Front form: the smallest elements of both runs (at least as many as the left
// elements not taken) become the work area at the front.
void FrontBufferMerge(int lo, int mid, int hi) {
  if (hi - lo == 1) {
    CompareExchange(Word(lo), Word(hi), kAscending, kInteractive);
    return;
  }
  int l = lo - 1;  // last left element taken
  int r = mid;     // last right element taken
  do {
    if (Less(Word(l + 1), Word(r + 1))) {
      ++l;
    } else {
      ++r;  // equal keys: the right element is taken
    }
  } while ((l - lo + 1) + (r - mid) < mid - l);
  BlockSwap(Word(lo), Word(l + 1), Word(mid));
  if (Aborted()) return;
  const int untakenLeft = mid - l;
  ForwardSwapMerge(lo, lo + untakenLeft - 1, r + 1, hi, r + 1 - untakenLeft);
  QuicksortRange(Word(lo), Word(lo + untakenLeft), QuicksortMode::RightFirst, kInteractive,
                 kNoStepLimit);
}

// Back form: the largest elements of both runs become the work area at the top.
void BackBufferMerge(int lo, int mid, int hi) {
  int i = hi + 1;   // first right element taken
  int j = mid + 1;  // first left element taken
  do {
    if (Greater(Word(i - 1), Word(j - 1))) {
      --i;
    } else {
      --j;  // equal keys: the left element is taken
    }
  } while ((hi - i + 1) + (mid - j + 1) < i - mid - 1);
  BlockSwap(Word(mid + 1), Word(i), Word(hi));
  if (Aborted()) return;
  const int untakenRight = i - mid - 1;
  BackwardSwapMerge(lo, j - 1, hi - untakenRight + 1, hi, j - 1 + untakenRight);
  if (Aborted()) return;
  QuicksortRange(Word(hi - untakenRight), Word(hi), QuicksortMode::LeftFirst, kInteractive,
                 kNoStepLimit);
}

// The drivers pass inclusive runs lo..mid and mid+1..hi.
void Merge101(Word lo, Word mid, Word hi) { BalancedBufferMerge(lo, mid, hi, /*preferBack=*/true); }
void Merge102(Word lo, Word mid, Word hi) { BalancedBufferMerge(lo, mid, hi, /*preferBack=*/false); }

constexpr MergeRunner kMerges[] = {
    {101, &Merge101},
    {102, &Merge102},
};

}  // namespace

void BalancedBufferMerge(int lo, int mid, int hi, bool preferBack) {
  assert(lo <= mid && mid < hi);
  const int leftLength = mid - lo + 1;
  const int rightLength = hi - mid;
  if (leftLength > rightLength || (leftLength == rightLength && preferBack)) {
    BackBufferMerge(lo, mid, hi);
  } else {
    FrontBufferMerge(lo, mid, hi);
  }
}

std::span<const MergeRunner> WorkAreaMergeTable() { return kMerges; }

}  // namespace ord
