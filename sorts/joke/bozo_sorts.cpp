// Bozosorts: random pairs are exchanged (31, 32) or compared and exchanged when out of
// order (33 to 35) until the set is sorted. The set is tested before every step, and
// every step counts in LoopCount.

#include "engine/primitives.h"
#include "engine/random.h"
#include "engine/run_state.h"
#include "sorts/common/is_sorted.h"
#include "sorts/joke/joke_family.h"

namespace ord {

namespace {

// Repeats the step while no abort is requested and the set is not sorted.
template <typename Step>
void RepeatUntilSorted(Step step) {
  while (!Aborted() && !IsSorted()) {
    LoopCount.fetch_add(1, std::memory_order_relaxed);
    step();
  }
}

// Orders the pair of two distinct positions, the lower one first.
void OrderPair(int a, int b) {
  if (b < a) CompareExchange(Word(b), Word(a), kAscending, kInteractive);
  if (a < b) CompareExchange(Word(a), Word(b), kAscending, kInteractive);
}

}  // namespace

// The blind exchanges of 31 and 32 are the method's random walk, not an ordering of a
// compared pair, so "option. tauschen" does not apply to them.

// Exchanges a random neighbour pair r, r+1; with two elements r is always 0.
void BozoSortNeighbours() {
  const int hi = ColumnCount() - 1;
  RepeatUntilSorted([hi] {
    const int r = RandomInt(hi);
    SwapElementsAlways(Word(r), Word(r + 1), kDraw);
  });
}

// Exchanges the elements at two random positions, drawn one after the other; a draw
// of the same position twice exchanges nothing.
void BozoSortRandomPairs() {
  const int n = ColumnCount();
  RepeatUntilSorted([n] {
    const int a = RandomInt(n);
    const int b = RandomInt(n);
    if (a != b) SwapElementsAlways(Word(a), Word(b), kDraw);
  });
}

// Orders a random neighbour pair; equal keys are never exchanged, so it is stable.
void BozoSortNeighboursOrdering() {
  const int hi = ColumnCount() - 1;
  RepeatUntilSorted([hi] {
    const int r = RandomInt(hi);
    CompareExchange(Word(r), Word(r + 1), kAscending, kInteractive);
  });
}

// Orders the pair at two random positions, drawn one after the other.
void BozoSortRandomPairsOrdering() {
  const int n = ColumnCount();
  RepeatUntilSorted([n] {
    const int a = RandomInt(n);
    const int b = RandomInt(n);
    OrderPair(a, b);
  });
}

// d, starting at HI div 2, is both the partner of a random position a and the distance
// of the next step: d := d + a, less HI when beyond it; the pair (a, d) is ordered and
// d shrinks by one while above 2.
void BozoSortShrinkingDistance() {
  const int n = ColumnCount();
  const int hi = n - 1;
  constexpr int kSmallestShrinkingDistance = 2;
  int d = hi / 2;
  RepeatUntilSorted([n, hi, &d] {
    const int a = RandomInt(n);
    d += a;
    if (d > hi) d -= hi;
    OrderPair(a, d);
    if (d > kSmallestShrinkingDistance) --d;
  });
}

}  // namespace ord
