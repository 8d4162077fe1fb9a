#pragma once
// The merges the mergesort drivers plug in. Every merge joins two adjacent sorted runs
// lo..mid and mid+1..hi (inclusive ends) into lo..hi. A merge file exports a table of
// {entry, merge}, keyed by the top-down entry (75..115) whose merge it is; the joined
// table also holds each natural mergesort entry under its own index, with the merge of
// its top-down twin.

#include <span>

#include "engine/types.h"

namespace ord {

using MergeFunction = void (*)(Word lo, Word mid, Word hi);

struct MergeRunner {
  Word Index;  // the top-down mergesort entry that uses this merge
  MergeFunction Merge;
};

// The merge of a top-down (75..115) or natural (129..160, 172, 173) entry from the
// joined merge tables, in one lookup; null when it is not built.
MergeFunction MergeFor(int entry);

}  // namespace ord
