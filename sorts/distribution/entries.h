#pragma once
// The distribution family's face: its table of {catalogue index, function}, which run/ joins.

#include <span>

#include "sorts/common/entry_table.h"

namespace ord {

std::span<const EntryRunner> DistributionEntries();

}  // namespace ord
