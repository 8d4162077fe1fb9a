// Placement by rank: the element at the first open position is counted against the
// rest and exchanged straight to its rank, until an element of that rank stands there.

#include <cassert>
#include <cstdint>

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "sorts/selection/selection_family.h"

namespace ord {

const char* const kSimplifiedPlaselRefusalText =
    "Simplified plasel sort doesn't work with this start set!";

namespace {

// The key of AuxElements2[p] counts the elements already placed at rank p (and marks
// position p as filled); only its low 16 bits name an offset.
std::int32_t& Counter(int p) { return AuxElements2[p].Key; }

}  // namespace

// Positions below cur are final. The element at cur has rank cur plus the count of
// smaller elements behind it; equal keys go one after another from their rank on, as
// the counter at the rank says. A placed element also marks its target filled, and cur
// moves past filled positions, never beyond HI+1 (the counters stop at HI).
void PlaselSort() {
  const int hi = ColumnCount() - 1;
  for (int p = 0; p <= hi; ++p) Counter(p) = 0;
  int cur = 0;
  do {
    int rank = cur;
    for (int j = cur + 1; j <= hi; ++j)
      if (Less(Word(j), Word(cur))) ++rank;
    const int target = rank + Word(Counter(rank));
    assert(target <= hi);
    if (target != cur) SwapElementsAlways(Word(cur), Word(target), kDraw);
    ++Counter(rank);
    if (rank < target) ++Counter(target);
    while (cur <= hi && KeyGreater(Counter(cur), 0)) ++cur;
  } while (!Aborted() && cur < hi);
}

namespace {

// Outside "natürliche Zahlen (je einmal)" a set may hold equal keys, so only a set that
// is already sorted is taken. True when the set was refused.
bool RefusedAsUnsorted() {
  if (Ctl.ComboBox3.ItemIndex() == kNaturalNumbersOnce) return false;
  const int n = ColumnCount();
  for (int j = 0; j + 1 < n; ++j) {
    if (Greater(Word(j), Word(j + 1))) {
      RefuseRun(kSimplifiedPlaselRefusalText);
      return true;
    }
  }
  return false;
}

}  // namespace

// Only for sets without equal keys: the element at cur goes to cur plus the count of
// smaller elements behind it, until the element of rank cur stands at cur. Two equal
// keys would be exchanged with each other for ever; the first exchange of that kind
// shows as a second exchange from cur to the same place (for distinct keys each
// exchange from cur has its own target), and the set is then refused. The set stays a
// permutation either way.
void PlaselSortSimplified() {
  if (RefusedAsUnsorted()) return;
  const int hi = ColumnCount() - 1;
  constexpr int kNoTarget = -1;
  int cur = 0;
  int lastTarget = kNoTarget;  // of the last exchange from the present cur
  while (!Aborted() && cur < hi) {
    int t = cur + 1;
    for (int j = cur + 1; j <= hi; ++j)
      if (Less(Word(j), Word(cur))) ++t;
    if (cur + 1 != t) {
      if (t - 1 == lastTarget) {
        RefuseRun(kSimplifiedPlaselRefusalText);
        return;
      }
      SwapElementsAlways(Word(cur), Word(t - 1), kDraw);
      lastTarget = t - 1;
    } else {
      ++cur;
      lastTarget = kNoTarget;
    }
  }
}

}  // namespace ord
