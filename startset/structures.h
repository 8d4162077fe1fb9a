#pragma once
// The 19 arrangements of ComboBox2 ("Struktur der Startmenge") and the subset
// machinery behind structures 2 to 4. They run outside a run and draw nothing.

#include "engine/types.h"

namespace ord {

// For every q in lo..hi (inclusive, ascending) exchanges the keys of q and of a random
// position in lo..hi. Only Key moves.
void ScrambleRange(Word lo, Word hi);

// Sorts lo..hi (inclusive) ascending by key, moving whole elements, undrawn and
// uncounted, in n log n whatever the order (already sorted values included). While a set
// is built, elements with equal keys are alike (a key and its copy in StartPos), so this
// gives the set any correct sort gives.
void SortValues(Word lo, Word hi);

// Clears the Mark of positions 0..ColumnCount-1 and marks k - 1 subset ends at random
// (k = SpinEdit5): never position 0, never two neighbours.
void MarkSubsetBounds();

// With RadioGroup6 "Zufall" puts the marked subsets into a random order (keys only);
// with "aufwärts" leaves them in place.
void ArrangeSubsets();

// Arranges elements 0..ColumnCount-1 into structure s (0..18; anything else does
// nothing). Reads the values from the StartPos copies; structures 5 to 18 write keys
// only, 0 and 1 move whole elements, 2 to 4 leave their subset ends in Mark.
void ApplyStructure(int s);

}  // namespace ord
