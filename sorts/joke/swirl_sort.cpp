// Swirl sort: each pass collects the elements that stand below their left neighbour
// and moves them, in their order, to the front, followed by the others.

#include <cassert>
#include <vector>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/joke/joke_family.h"

namespace ord {

namespace {

// Element i stands in order after element i-1: stable (visible) or plain (counted,
// not highlighted) by StableCompare.
bool InOrderAfterLeftNeighbour(Word i) {
  if (StableComparing()) return GreaterEqualStable(i, Word(i - 1));
  return KeyGreaterEqual(Elements[i].Key, Elements[i - 1].Key);
}

}  // namespace

// Passes over 0..limit (limit starts at HI) until one finds no element below its left
// neighbour. A pass buffers those elements in AuxElements2[1..], then, walking 0..last
// (the last one found), buffers each other element and writes position i from
// AuxElements2[i+1]; the buffer is always ahead of the writes. The next pass runs up to
// last+1. The writes of a pass are never left part-way, so an abort is answered after
// them. Stable with "stabil vergleichen".
void SwirlSort() {
  const int n = ColumnCount();
  assert(AuxElements2.size() > std::size_t(n));
  std::vector<bool> inOrder(n + 1);
  int limit = n - 1;
  int count;
  do {
    inOrder[0] = true;
    count = 0;
    int last = limit;
    for (int i = 1; i <= limit; ++i) {
      if (InOrderAfterLeftNeighbour(Word(i))) {
        inOrder[i] = true;
      } else {
        inOrder[i] = false;
        ++count;
        ReadElement(Word(i), AuxElements2[count]);
        last = i;
      }
    }
    limit = last + 1;
    if (limit == n) --limit;
    if (count > 0) {
      for (int i = 0; i <= last; ++i) {
        if (inOrder[i]) {
          ++count;
          ReadElement(Word(i), AuxElements2[count]);
        }
        WriteElement(Word(i), AuxElements2[i + 1]);
      }
      if (Aborted()) return;
    }
  } while (count > 0);
}

}  // namespace ord
