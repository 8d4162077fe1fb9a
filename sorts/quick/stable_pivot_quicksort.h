#pragma once
// The driver of the stable quicksorts 185..187, for the family's table.

#include <cstdint>
#include <functional>

#include "engine/types.h"

namespace ord {

// A stable partition of lo..hi around a pivot key: the count of keys <= pivot, which
// it has gathered at the front.
using StablePartition = std::function<int(Word lo, Word hi, std::int32_t pivot)>;

// Sorts lo..hi: the top frame's pivot is the median of three random keys (made valid
// so that both parts are non-empty), the frame is replaced by its two parts, the
// shorter on top. Uniform segments are dropped after one scan. Stable.
void StablePivotQuicksort(Word lo, Word hi, const StablePartition& partition);

// Entry 185, 186 or 187 on the whole set.
void RunStablePivotQuicksort(int entry);

}  // namespace ord
