#pragma once
// The shuffle family's face: its table of {catalogue index, function} (entries 258 to
// 275), which run/ joins.

#include <span>

#include "sorts/common/entry_table.h"

namespace ord {

std::span<const EntryRunner> ShuffleEntries();

}  // namespace ord
