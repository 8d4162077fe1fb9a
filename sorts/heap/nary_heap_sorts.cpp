// The parameterised heap sorts: the n-ary max-heap with a carried element (60) and the
// heap-F sort, which rebuilds a min-heap of arity F on every suffix (61).

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/host.h"
#include "engine/parameters.h"
#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/heap/heap_sorts.h"

namespace ord {

namespace {

// The arity of entry 60 when the stored one is below 1 (the prompt's own fallback).
constexpr int kDefaultArity = 2;
// The index arithmetic of entry 60 is that of 32-bit signed integers: a result above
// this is an overflow, which ends the sort with kParameterTooLargeText.
constexpr std::int64_t kLargestIndexValue = std::numeric_limits<std::int32_t>::max();

// The factors of entry 61 that behave as a heap; 0, which the prompt accepts, would
// make every node's child the element after s, and the stable test of that element
// against itself never settles, so 0 runs as 1.
constexpr int kSmallestFactor = 1;
constexpr int kLargestFactor = 17;

void ReportParameterTooLarge() { CurrentHost().ShowMessage(kParameterTooLargeText); }

// Whether child should stay below the carried element: in stable order it comes before
// or at it; in plain order its key is smaller.
bool ChildNotAbove(int child, const TSortElement& carried) {
  return StableComparing()
             ? RecordLessEqualStable(Elements[child], carried)
             : RecordLess(Elements[child], carried);
}

// The largest of the cnt children first .. first+cnt-1 (the first of equal ones
// unless stable); stops early on an abort.
int LargestChild(int first, int cnt) {
  int best = 0;
  for (int k = 1; k < cnt && !Aborted(); ++k)
    if (GreaterOrStable(Word(first + k), Word(first + best))) best = k;
  return first + best;
}

// Heap-F sift of node k in the min-heap of arity f over s..hi (children of k are
// s + (k-s)f + 1 .. s + (k-s)f + f): exchanged with its smallest child while that one
// is below it. The child positions are computed in int: (k-s)f passes 16 bits.
void SiftF(int s, int k, int f, int hi) {
  while (!Aborted()) {
    const int first = s + (k - s) * f;
    int smallest = first + 1;
    if (smallest > hi) return;
    const int lastChild = std::min(first + f, hi);
    for (int i = first + 2; i <= lastChild; ++i)
      if (LessEqualStable(Word(i), Word(smallest))) smallest = i;
    if (!CompareExchange(Word(k), Word(smallest), kAscending, kInteractive)) return;
    k = smallest;
  }
}

}  // namespace

// Max-heap of arity m = "Param_heapnsort" (children of c are cm+1 .. cm+m). A build
// step and an extraction step each carry one element down from a hole; the carried
// element is written back before any return, the overflow message included.
void NaryHeapsort() {
  const int n = ColumnCount();
  const std::int64_t m = params::HeapNSort >= 1 ? params::HeapNSort : kDefaultArity;
  if (n + m > kLargestIndexValue) {
    ReportParameterTooLarge();
    return;
  }
  int size = n;
  int toHeapify = int((n + m - 2) / m);
  TSortElement carried;
  while (!Aborted()) {
    int hole;
    if (toHeapify > 0) {
      hole = --toHeapify;
      ReadElement(Word(hole), carried);
    } else {
      if (--size == 0) return;
      ReadElement(Word(size), carried);
      MoveElement(Word(size), 0);
      hole = 0;
    }
    while (!Aborted()) {
      const std::int64_t firstChild = std::int64_t(hole) * m + 1;
      if (firstChild > kLargestIndexValue) {
        WriteElement(Word(hole), carried);
        ReportParameterTooLarge();
        return;
      }
      if (firstChild >= size) break;
      const int first = int(firstChild);
      const int child = LargestChild(first, int(std::min<std::int64_t>(size - first, m)));
      if (Aborted() || ChildNotAbove(child, carried)) break;
      MoveElement(Word(hole), Word(child));
      hole = child;
    }
    WriteElement(Word(hole), carried);
  }
}

// For s = 0 .. HI a min-heap of arity F = "Param_heapfsort" is built over s..HI, which
// brings the smallest of them to s. Stable with stable comparison.
void HeapFactorSort() {
  const int n = ColumnCount();
  const int hi = n - 1;
  const int f = std::clamp(params::HeapFSort, kSmallestFactor, kLargestFactor);
  for (int s = 0; s <= hi; ++s) {
    for (int k = n - 2; k >= s; --k) {
      if (Aborted()) return;
      SiftF(s, k, f, hi);
    }
  }
}

}  // namespace ord
