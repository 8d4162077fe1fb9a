// The binary heap sorts that carry or rotate elements: the classic sift (52, with the
// pre-sorting's drawing-off form), the hole sifted to a leaf (53), exchanges to a leaf
// and back (54), the bottom-up sorts (58, 59) and the mirrored min-heap (63); and the
// family's table of {catalogue index, function}.

#include <algorithm>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/heap/heap_sorts.h"

namespace ord {

namespace {

bool UseStable() { return StableComparing(); }

// The key-only copy of the drawing-off forms: the pre-sorting permutes keys before
// the elements get their identity, so nothing is counted or drawn for it.
void SetKeyQuietly(int i, std::int32_t key) { Elements[std::size_t(i)].Key = key; }

// --- entry 52 ---

// Sifts the element at c down the max-heap c..last (children of c are 2c and 2c+1,
// the root's only child is 1; last inclusive, a last below 0 sifts nothing). The
// element rides in a record and is written back also on an abort.
void Sift52(int c, int last, bool visual) {
  TSortElement carried;
  ReadElement(Word(c), carried);
  while (!Aborted() && c <= last / 2) {
    int d = 2 * c;
    if (d < last && Less(Word(d), Word(d + 1))) ++d;
    if (KeyGreaterEqual(carried.Key, Elements[d].Key)) break;
    if (visual)
      MoveElement(Word(c), Word(d));
    else
      SetKeyQuietly(c, Elements[d].Key);
    c = d;
  }
  if (visual)
    WriteElement(Word(c), carried);
  else
    SetKeyQuietly(c, carried.Key);
}

// --- entry 53 ---

// The hole left by the element at c sinks along the larger children to a leaf of
// c..last (last inclusive), then climbs while the parent is not above the carried
// element, which is written into it (also on an abort).
void Sift53(int c, int last) {
  const bool stable = UseStable();
  TSortElement carried;
  ReadElement(Word(c), carried);
  int d = c;
  int a = 2 * c;
  while (!Aborted() && a <= last) {
    if (a < last && LessOrStable(Word(a), Word(a + 1))) ++a;
    MoveElement(Word(d), Word(a));
    if (a == 0) break;  // the root's element is not below its child 1: it stays
    d = a;
    a = 2 * a;
  }
  int e = d / 2;
  while (!Aborted() && e >= c) {
    const bool parentAbove = stable ? RecordGreaterEqualStable(Elements[e], carried)
                                    : RecordGreater(Elements[e], carried);
    if (parentAbove) break;
    MoveElement(Word(d), Word(e));
    d = e;
    if (e < 2) break;  // the root's parent would be the root itself
    e /= 2;
  }
  WriteElement(Word(d), carried);
}

// --- entry 54 ---

// Carries the element at c up while its parent's key is smaller, not above start.
// The element stays in the array during the exchanges; the record only rewrites it.
void SiftUp54(int start, int c) {
  TSortElement carried;
  ReadElement(Word(c), carried);
  while (!Aborted() && c / 2 >= start && KeyLess(Elements[c / 2].Key, carried.Key)) {
    SwapElements(Word(c), Word(c / 2), kDraw);
    c /= 2;
  }
  WriteElement(Word(c), carried);
}

// Exchanges the element at c with its larger child (the root with child 1) down to a
// leaf of c..last (inclusive), then lets it climb back to its place.
void Sift54(int c, int last) {
  const int start = c;
  while (!Aborted() && c <= last / 2) {
    int d = c == 0 ? 1 : 2 * c;
    if (2 * c + 1 <= last && !Greater(Word(2 * c), Word(2 * c + 1))) d = 2 * c + 1;
    SwapElementsAlways(Word(c), Word(d), kDraw);
    c = d;
  }
  SiftUp54(start, c);
}

// --- entry 58 (one-based positions: position p is Elements[p - 1]) ---

Word AtPosition(int p) { return Word(p - 1); }

// Bottom-up sift of the one-based position start in the heap 1..size: the path of
// larger children down to a leaf, the climb back to the first element not below the
// start element, then the rotation of that path segment one level up.
void Sift58(int size, int start) {
  int p = start;
  while (2 * p < size) {
    if (Aborted()) return;
    p = 2 * p;
    if (GreaterOrStable(AtPosition(p + 1), AtPosition(p))) ++p;
  }
  if (2 * p == size) p = size;
  while (GreaterOrStable(AtPosition(start), AtPosition(p))) {
    if (Aborted()) return;
    p /= 2;
  }
  const int levels = Log2Floor(Word(p / start));
  TSortElement held;
  ReadElement(AtPosition(start), held);
  for (int j = levels - 1; j >= 0; --j) {
    const int from = int(p / PowersOfTwo[j]);
    MoveElement(AtPosition(from / 2), AtPosition(from));
  }
  WriteElement(AtPosition(p), held);
}

// --- entry 59 ---

// Sifts c down the zero-based heap 0..size-1 by exchanges with the larger child.
void Sift59(int c, int size) {
  int d = 2 * c + 1;
  while (d < size) {
    if (Aborted()) return;
    if (d + 1 < size && Greater(Word(d + 1), Word(d))) ++d;
    if (!CompareExchange(Word(d), Word(c), kAscending, kInteractive)) return;
    c = d;
    d = 2 * c + 1;
  }
}

// --- entry 63 (and the pre-sorting's inverse heapsort) ---

// Exchanges b and d through a carried record: whole elements, counted and drawn; only
// their keys when not visual (the read still counts).
void ExchangeCarried(int b, int d, bool visual) {
  TSortElement carried;
  ReadElement(Word(b), carried);
  if (visual) {
    MoveElement(Word(b), Word(d));
    WriteElement(Word(d), carried);
  } else {
    SetKeyQuietly(b, Elements[d].Key);
    SetKeyQuietly(d, carried.Key);
  }
}

// Sifts b down the mirrored min-heap lo..hi (root at hi; children of b are 2b-hi-1 and
// 2b-hi, so the root's only child is hi-1), exchanging with the smaller child.
void Sift63(int lo, int b, int hi, bool visual) {
  while (!Aborted() && 2 * b - hi >= lo) {
    int d = 2 * b - hi;
    if (lo < d && GreaterOrStable(Word(d), Word(d - 1))) --d;
    if (!GreaterOrStable(Word(b), Word(d))) return;
    ExchangeCarried(b, d, visual);
    b = d;
  }
}

}  // namespace

void Heapsort52(Word keep, bool visual) {
  const int hi = ColumnCount() - 1;
  for (int c = hi / 2; c >= 0; --c) {
    if (Aborted()) return;
    Sift52(c, hi, visual);
  }
  for (int last = hi; last >= keep; --last) {
    if (Aborted()) return;
    SwapElementsAlways(0, Word(last), visual);
    Sift52(0, last - 1, visual);
  }
}

void InverseHeapsort(Word count, bool visual) {
  const int hi = ColumnCount() - 1;
  if (hi < 1) return;
  for (int b = hi - hi / 2 - 1; b <= hi; ++b) {
    if (Aborted()) return;
    Sift63(0, b, hi, visual);
  }
  if (count == 0) return;
  const int lastStep = std::min<int>(count, hi);
  for (int i = 0; i <= lastStep; ++i) {
    if (Aborted()) return;
    ExchangeCarried(i, hi, visual);
    Sift63(i + 1, hi, hi, visual);
  }
}

void HeapsortOriginal() { Heapsort52(1, kDraw); }

// The root is left out of the build; every extraction sifts it first over 0..k and
// then exchanges it with k through a record.
void HeapsortHoleToLeaf() {
  const int hi = ColumnCount() - 1;
  for (int c = hi / 2; c >= 1; --c) {
    if (Aborted()) return;
    Sift53(c, hi);
  }
  for (int k = hi; k >= 1; --k) {
    if (Aborted()) return;
    Sift53(0, k);
    TSortElement top;
    ReadElement(0, top);
    MoveElement(0, Word(k));
    WriteElement(Word(k), top);
  }
}

void HeapsortExchangeToLeaf() {
  const int n = ColumnCount();
  const int hi = n - 1;
  for (int c = hi / 2; c >= 0; --c) {
    if (Aborted()) return;
    Sift54(c, hi);
  }
  for (int k = 0; k <= n - 2; ++k) {
    if (Aborted()) return;
    SwapElementsAlways(0, Word(hi - k), kDraw);
    if (n - k - 2 > 0) Sift54(0, n - k - 2);
  }
}

void HeapsortBottomUp() {
  const int n = ColumnCount();
  for (int p = n / 2; p >= 1; --p) {
    if (Aborted()) return;
    Sift58(n, p);
  }
  for (int s = n; s >= 1; --s) {
    if (Aborted()) return;
    SwapElementsAlways(0, Word(s - 1), kDraw);
    if (s > 1) Sift58(s - 1, 1);
  }
}

// Each extraction takes out the last heap element, puts the root in its place, sends
// the root's hole down the larger children to a leaf, writes the taken element there
// and exchanges it upwards. An abort writes the taken element into the hole.
void HeapsortBottomUpHole() {
  const int n = ColumnCount();
  const int hi = n - 1;
  for (int c = hi / 2; c >= 0; --c) {
    if (Aborted()) return;
    Sift59(c, n);
  }
  for (int k = hi; k >= 1; --k) {
    if (Aborted()) return;
    TSortElement taken;
    ReadElement(Word(k), taken);
    MoveElement(Word(k), 0);
    int hole = 0;
    int child = 1;
    while (child + 1 < k && !Aborted()) {
      const int larger = Greater(Word(child + 1), Word(child)) ? child + 1 : child;
      MoveElement(Word(hole), Word(larger));
      hole = larger;
      child = 2 * larger + 1;
    }
    if (child < k && !Aborted()) {
      MoveElement(Word(hole), Word(child));
      hole = child;
    }
    WriteElement(Word(hole), taken);
    while (hole > 0 && !Aborted() &&
           CompareExchange(Word(hole), Word((hole - 1) / 2), kAscending, kInteractive))
      hole = (hole - 1) / 2;
  }
}

void HeapsortInverse() { InverseHeapsort(Word(ColumnCount() - 1), kDraw); }

}  // namespace ord
