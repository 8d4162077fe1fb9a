#pragma once
// The merge sorts: the top-down, iterative and natural drivers and the merges they take.

#include <span>

#include "sorts/entry_table.h"

namespace ord {

std::span<const EntryRunner> MergeSortEntries();

}  // namespace ord
