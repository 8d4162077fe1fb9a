#pragma once
// The table of the further in-place merges: the decomposition, median-insertion,
// square-root block, halving rotation, power-of-two, block/partition and closest-pair
// merges of the top-down entries 80, 81, 89, 95, 105..109 (and so of their natural
// twins).

#include <span>

#include "sorts/merge/merge_table.h"

namespace ord {

std::span<const MergeRunner> FurtherInPlaceMerges();

}  // namespace ord
