#pragma once
// What the tree sorts share: the composite keys of the red-black and splay trees, the
// permutation tracking of the in-place read-outs, and the write-out of a buffer.

#include <cstdint>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/types.h"

namespace ord {

// Key * 65536 + StartPos: distinct for the elements of one set and ordered by key, then
// start position, so a tree on it sorts stably. Keys reach 65535, so the value needs
// all 32 bits unsigned: as a signed number keys from 32768 on would turn negative.
using CompositeKey = std::uint32_t;
inline CompositeKey CompositeKeyOf(const TSortElement& e) {
  return (std::uint32_t(e.Key) << 16) | e.StartPos;
}

// Counted comparisons of composite keys, one key comparison each.
inline bool CompositeLess(CompositeKey a, CompositeKey b) { CountKeyComparison(); return a < b; }
inline bool CompositeGreater(CompositeKey a, CompositeKey b) { CountKeyComparison(); return a > b; }
inline bool CompositeEqual(CompositeKey a, CompositeKey b) { CountKeyComparison(); return a == b; }
inline bool CompositeNotEqual(CompositeKey a, CompositeKey b) { CountKeyComparison(); return a != b; }
inline int CompositeCompare(CompositeKey a, CompositeKey b) {
  CountKeyComparison();
  return a < b ? -1 : (a > b ? 1 : 0);
}

// The in-place read-outs bring the element that stood at index e when the read-out
// began to position k = 0, 1, ... by one exchange each. AuxElements2 tracks where every
// element is now (Key of entry e) and which element a position holds (StartPos of
// entry p); both start as the identity over 0..n-1.
class PlacementTracker {
 public:
  explicit PlacementTracker(Word n) {
    for (Word e = 0; e < n; ++e) {
      AuxElements2[e].Key = e;
      AuxElements2[e].StartPos = e;
    }
  }
  // Positions 0..k-1 are final; the element of index e stands at k or beyond.
  void Place(Word k, Word e) {
    const Word c = Word(AuxElements2[e].Key);
    const Word there = AuxElements2[k].StartPos;
    SwapElementsAlways(k, c, kDraw);
    AuxElements2[there].Key = c;
    AuxElements2[c].StartPos = there;
  }
};

// Writes AuxElements[0..n-1] to positions 0..n-1, whole: the buffer holds copies, so
// an abort seen before the first write leaves the set as it was, and a write-out once
// begun must end or some elements would stand twice.
inline void WriteBackBufferUnlessAborted(Word n) {
  if (Aborted()) return;
  for (Word k = 0; k < n; ++k) WriteElement(k, AuxElements[k]);
}

}  // namespace ord
