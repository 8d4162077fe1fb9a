#pragma once
// The decomposition merge of entries 80 and 135: it finds the runs of lo..hi itself,
// splits the pair at hand by halving and rotating until a run fits the work area of
// lenW elements in AuxElements, and merges that one through it.

#include "engine/types.h"

namespace ord {

// Leaves lo..hi sorted (mid is ignored). Stable: rotations only move strictly smaller
// elements ahead of strictly greater ones, and the buffered merges keep ties on their
// own side. A split rotation can leave more than two runs in the range; the merge then
// scans again from the first unfinished position until one run covers lo..hi (a scan
// passes without comparing through stretches it has found ascending before and that
// are unchanged since). On an abort the elements held in AuxElements go back into the
// gap they left.
void DecompositionMerge(Word lo, Word mid, Word hi);

}  // namespace ord
