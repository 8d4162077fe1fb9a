#pragma once
// The partitioning relatives of quicksort.

#include <span>

#include "sorts/entry_table.h"

namespace ord {

std::span<const EntryRunner> PartitionSortEntries();

}  // namespace ord
