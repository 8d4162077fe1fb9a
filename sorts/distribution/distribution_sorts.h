#pragma once
// The distribution sorts: radix, counting, bead and related sorts.

#include <span>

#include "sorts/entry_table.h"

namespace ord {

std::span<const EntryRunner> DistributionSortEntries();

}  // namespace ord
