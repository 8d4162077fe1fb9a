#pragma once
// The pre-sorting and pre-mixing of a start set (ComboBox4): an ordinary sorting or
// mixing method stopped early, run silently on Elements[0 .. ColumnCount-1] while the
// set is built. How far it goes is SpinEdit4 (loops or steps) or SpinEdit6 (the size of
// the part brought into order), as the entry says. Every entry leaves a permutation of
// the keys; the fields besides the key are reassigned by the colouring afterwards.

#include "engine/types.h"

namespace ord {

// The number of ComboBox4 entries; any other index does nothing.
constexpr int kPresortCount = 36;

// While false, a change of SpinEdit4 starts no rebuild: the binary pre-mixing lowers
// the field itself in the middle of a build. True otherwise.
extern bool LoopFieldArmed;

// The pre-sortings that take a number of loops (SpinEdit4); the others above 0 take a
// size (SpinEdit6).
bool PresortTakesLoops(int index);

// A top-down mergesort skeleton whose merges are full sorts of their range, limited to
// SpinEdit6 descents into halves of two or more elements: mode 0 works from the front,
// 1 from the back, 2 takes a random half at every level. Ranges finished before the
// budget runs out are sorted; a budget as large as the whole tree sorts the set.
void MergePresort(Word mode);

}  // namespace ord
