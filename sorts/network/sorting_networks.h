#pragma once
// The sorting networks: bitonic sorts, the odd-even merge and the shearsorts.

#include <span>

#include "sorts/entry_table.h"

namespace ord {

std::span<const EntryRunner> SortingNetworkEntries();

}  // namespace ord
