#pragma once
// The quicksort family beside the range quicksort.

#include <span>

#include "sorts/entry_table.h"

namespace ord {

std::span<const EntryRunner> QuicksortEntries();

}  // namespace ord
