#pragma once
// The shuffles: catalogue entries 258 to 275.

#include <span>

#include "sorts/entry_table.h"

namespace ord {

std::span<const EntryRunner> ShuffleEntries();

}  // namespace ord
