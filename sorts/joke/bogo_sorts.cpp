// Bogosorts: the set is run through the permutations of its positions by single
// exchanges until it is sorted. Entries 27 and 28 follow the plain changes (neighbour
// exchanges), entries 29 and 30 a scheme of symmetric exchanges. The odd entries
// exchange first and test afterwards; the even ones compare each pair and exchange it
// only when that orders it.

#include <cassert>
#include <vector>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/common/is_sorted.h"
#include "sorts/joke/joke_family.h"

namespace ord {

namespace {

enum class PairStep {
  // The next permutation whatever the keys say, so "option. tauschen" does not apply:
  // the pair was not compared, and the enumeration must stay whole to meet the sorted
  // order.
  Exchange,
  // Compared and exchanged only when out of order.
  Order,
};

// The lowest level of the plain changes; level 1 would have a single position.
constexpr int kLowestLevel = 2;

void StepOnPair(Word first, Word second, PairStep step) {
  if (step == PairStep::Exchange)
    SwapElementsAlways(first, second, kDraw);
  else
    CompareExchange(first, second, kAscending, kInteractive);
}

// Plain changes: level r (2..n) has a counter running 0..r and back with its direction;
// a level at its end hands the step on to the level below. Every step exchanges
// neighbours p-1 and p and counts in LoopCount; the set is tested before each step.
// A full cycle of n! steps returns to the start, so from any order the sorted one is
// met after at most n!-1 exchanges. Ordering the pairs makes it stable.
void PlainChanges(PairStep step) {
  const int n = ColumnCount();
  std::vector<int> counter(n + 1, 0);
  std::vector<int> direction(n + 1, +1);
  bool done = false;
  do {
    int r = n;
    for (int s = 0; s < n; ++s) {
      if (IsSorted()) return;
      int skipped = 0;  // levels at their start, each shifting the pair one place right
      int v;
      for (;;) {
        if (Aborted()) return;
        v = counter[r] + direction[r];
        counter[r] = v;
        if (v == r) {
          direction[r] = -1;
          if (r <= kLowestLevel) break;
          --r;
        } else if (v == 0) {
          direction[r] = +1;
          ++skipped;
          if (r > kLowestLevel) --r;
        } else {
          break;
        }
      }
      if (v == r) {  // the lowest level at its end: the cycle closes with this step
        v = 1;
        done = true;
      }
      LoopCount.fetch_add(1, std::memory_order_relaxed);
      const int p = v + skipped;
      assert(p >= 1 && p < n);
      StepOnPair(Word(p - 1), Word(p), step);
    }
  } while (!done);
}

// Symmetric exchanges: level j (1..n) has a counter, a bound and a direction; depth r
// grows by one for every two levels passed. A counter short of its bound exchanges the
// pair c+r-1, c+r+dir-1 (given in that order, so the first may stand right of the
// second); the counter of the level above exchanges r-1 with its mirror n-r. Every step
// counts in LoopCount, also those that only change the level; after each exchange the
// set is tested at the next step.
void SymmetricExchanges(PairStep step) {
  const int n = ColumnCount();
  std::vector<int> counter(n + 1, 0);
  std::vector<int> bound(n + 1, 0);
  std::vector<int> direction(n + 1, +1);
  for (int j = 1; j <= n; ++j) bound[j] = n - j;
  bool fresh = true;  // an exchange was made: test the set and start again at level 1
  int j = n;
  int r = 1;
  do {
    LoopCount.fetch_add(1, std::memory_order_relaxed);
    if (Aborted()) return;
    if (fresh) {
      if (IsSorted()) return;
      j = 1;
      r = 1;
      fresh = false;
    }
    assert(j + 1 <= n);
    if (KeyNotEqual(counter[j], bound[j])) {
      StepOnPair(Word(counter[j] + r - 1), Word(counter[j] + r + direction[j] - 1), step);
      counter[j] += direction[j];
      fresh = true;
    } else if (KeyNotEqual(counter[j + 1], bound[j + 1])) {
      StepOnPair(Word(r - 1), Word(n - r), step);
      counter[j] = n - j - bound[j];
      counter[j + 1] += direction[j + 1];
      fresh = true;
    } else {
      direction[j] = -direction[j];
      bound[j] = n - j - bound[j];
      direction[j + 1] = -direction[j + 1];
      bound[j + 1] = n - j - bound[j + 1] - 1;
      j += 2;
      ++r;
    }
  } while (fresh || j < n);
}

}  // namespace

void BogoSortPlainChanges() { PlainChanges(PairStep::Exchange); }
void BogoSortPlainChangesOrdering() { PlainChanges(PairStep::Order); }
void BogoSortSymmetricExchanges() { SymmetricExchanges(PairStep::Exchange); }
void BogoSortSymmetricOrdering() { SymmetricExchanges(PairStep::Order); }

}  // namespace ord
