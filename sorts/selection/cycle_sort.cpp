// Cycle sort: every element is written straight to its final position, following the
// cycles of the permutation.

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/selection/selection_family.h"

namespace ord {

namespace {

// The position the held item belongs at within start..hi, before equal keys: start plus
// the count of smaller elements after start. Record comparisons, nothing highlighted.
int PlaceFor(const TSortElement& item, int start, int hi) {
  int pos = start;
  for (int i = start + 1; i <= hi; ++i)
    if (RecordLess(Elements[i], item)) ++pos;
  return pos;
}

// The first position from pos on whose key differs from the item's: equal keys already
// standing in the item's place stay there.
int PastEqualKeys(const TSortElement& item, int pos) {
  while (RecordEqual(item, Elements[pos])) ++pos;
  return pos;
}

// Writes the held item at pos and takes up the element that stood there.
void ExchangeThroughRecord(int pos, TSortElement& item) {
  TSortElement t;
  ReadElement(Word(pos), t);
  WriteElement(Word(pos), item);
  CopyRecord(t, item);
}

}  // namespace

// For start = 0 .. HI the element at start is carried round its cycle until an element
// lands on start; each position is written at most once. Never checks the abort flag:
// a cycle always closes, so no element is left in the held record.
void CycleSort() {
  const int hi = ColumnCount() - 1;
  TSortElement item;
  for (int start = 0; start <= hi; ++start) {
    ReadElement(Word(start), item);
    int pos = PlaceFor(item, start, hi);
    if (pos == start) continue;
    pos = PastEqualKeys(item, pos);
    ExchangeThroughRecord(pos, item);
    while (pos != start) {
      pos = PastEqualKeys(item, PlaceFor(item, start, hi));
      ExchangeThroughRecord(pos, item);
    }
  }
}

}  // namespace ord
