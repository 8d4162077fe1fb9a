// The stackless quicksorts: IQ-Sort, O-Sort and GO-Sort (entries 191, 192, 193).
// Each keeps the bounds of its pending segments in the array itself.

#include <limits>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/quick/quicksorts.h"

namespace ord {

namespace {

// IQ-Sort's stopper behind the range: greater than every key.
constexpr std::int32_t kAboveEveryKey = std::numeric_limits<std::int32_t>::max();
// O-Sort's stopper behind the range: below every placed (negated) key's test.
constexpr std::int32_t kOSortStopper = -1;

}  // namespace

// Partitions [L, R] around the element at L (Hoare scans, the pivot written to its place
// j, which stays the left segment's last element) and goes on with the left segment,
// marking the start of each right one in `Mark`. When no segment of two is left, the
// next one begins at the first key greater than the last pivot and ends before the
// next mark. The upward scans stop at the segment's own last pivot, or at the stopper
// written behind the range.
void IQSort(Word lo, Word hi) {
  if (hi <= lo) return;
  const int N = hi;
  for (int i = lo; i <= N + 1; ++i) Elements[std::size_t(i)].Mark = false;
  Elements[std::size_t(N + 1)].Key = kAboveEveryKey;
  int L = lo, R = hi;
  TSortElement pivot;
  for (;;) {
    while (R > L) {
      ReadElement(Word(L), pivot);
      int i = L, j = R + 1;
      do {
        ++i;
        while (!GreaterEqualStable(Word(i), Word(L))) ++i;
        --j;
        while (!LessEqualStable(Word(j), Word(L))) --j;
        if (i < j) CompareExchange(Word(i), Word(j), kAscending, kInteractive);
        if (Aborted()) return;
      } while (i < j);
      if (i == j) --j;
      // The pivot is held while its place is taken: both writes are made before the
      // abort test.
      MoveElement(Word(L), Word(j));
      WriteElement(Word(j), pivot);
      if (Aborted()) return;
      R = j;
      Elements[std::size_t(R + 1)].Mark = true;
    }
    L = R + 1;
    while (!RecordGreater(Elements[std::size_t(L)], pivot)) ++L;
    if (L >= N) return;
    R = L;
    while (R < N && !Elements[std::size_t(R + 1)].Mark) ++R;
  }
}

// For each position k from lo: while the element at k is not placed (its key is
// positive), it becomes the pivot; the keys below it that follow, up to the next
// placed element or the stopper, are gathered behind k through a moving hole, and the
// pivot, negated as placed, fills the hole. Then the key at k gets its sign back.
// Keys of 0 count as placed where they stand: no key is below them.
void OSort(Word lo, Word hi) {
  Elements[std::size_t(hi + 1)].Key = kOSortStopper;
  for (int k = lo; k <= hi; ++k) {
    if (Aborted()) break;
    while (!Aborted() && KeyGreater(Elements[std::size_t(k)].Key, 0)) {
      int s = k, t = k;
      TSortElement pivot;
      ReadElement(Word(k), pivot);
      for (;;) {
        do {
          ++t;
        } while (!RecordGreater(pivot, Elements[std::size_t(t)]));
        if (!KeyGreaterEqual(Elements[std::size_t(t)].Key, 0)) break;
        MoveElement(Word(s), Word(t));
        ++s;
        MoveElement(Word(t), Word(s));
      }
      pivot.Key = -pivot.Key;
      WriteElement(Word(s), pivot);
    }
    // Only a placed key is turned back: after an abort the element at k may be unplaced.
    TSortElement& placed = Elements[std::size_t(k)];
    if (placed.Key <= 0) {
      placed.Key = -placed.Key;
      DrawColumn(Word(k), kDraw);
    }
  }
  if (Aborted()) {
    // The placed elements behind k still carry their sign; the columns show the same.
    for (int i = lo; i <= hi; ++i) {
      TSortElement& e = Elements[std::size_t(i)];
      if (e.Key < 0) e.Key = -e.Key;
    }
  }
}

// O-Sort for any keys: a placed element is marked in `Mark` instead of by its sign,
// and the segments run between stoppers that are smaller than every key. The stopper
// is a copy of the element at lo+1 with the smallest key of lo+1..hi minus 1; it stands
// at lo, whose element waits in a record meanwhile, and at hi+1. The working range
// lo+1..hi is sorted like O-Sort's; then the waiting
// element is inserted into it, and the range lo..hi holds the set again.
void GOSort(Word lo, Word hi) {
  if (hi <= lo) return;
  TSortElement stopper;
  ReadElement(Word(lo + 1), stopper);
  std::int32_t smallest = stopper.Key;
  for (int i = lo + 2; i <= hi; ++i) {
    if (KeyLess(Elements[std::size_t(i)].Key, smallest)) {
      TSortElement record;
      ReadElement(Word(i), record);
      smallest = record.Key;
    }
  }
  stopper.Key = smallest - 1;
  stopper.Mark = true;
  TSortElement waiting;
  ReadElement(lo, waiting);
  WriteElement(lo, stopper);
  WriteElement(Word(hi + 1), stopper);
  for (int i = lo + 1; i <= hi; ++i) Elements[std::size_t(i)].Mark = false;

  bool aborted = false;
  for (int k = lo + 1; k <= hi && !aborted; ++k) {
    while (!Elements[std::size_t(k)].Mark) {
      if (Aborted()) {
        aborted = true;
        break;
      }
      TSortElement pivot;
      ReadElement(Word(k), pivot);
      int s = k, t = k;
      for (;;) {
        ++t;
        // A placed element or the stopper behind the range ends the segment.
        if (Elements[std::size_t(t)].Mark) break;
        // Keys below the pivot go before it; equal ones stay behind, as in O-Sort.
        if (RecordGreaterEqualStable(Elements[std::size_t(t)], pivot)) continue;
        MoveElement(Word(s), Word(t));
        ++s;
        MoveElement(Word(t), Word(s));
        if (Aborted()) break;
      }
      pivot.Mark = true;
      WriteElement(Word(s), pivot);
    }
  }
  for (int i = lo + 1; i <= hi; ++i) Elements[std::size_t(i)].Mark = false;
  if (aborted || Aborted()) {
    WriteElement(lo, waiting);
    return;
  }
  // The waiting element goes in behind the smaller keys, which close up over the
  // stopper; this write-out is finished whatever happens.
  int i = lo + 1;
  while (i <= hi && RecordGreater(waiting, Elements[std::size_t(i)])) {
    MoveElement(Word(i - 1), Word(i));
    ++i;
  }
  WriteElement(Word(i - 1), waiting);
}

}  // namespace ord
