#pragma once
// The sorts through search trees, tournament trees and piles.

#include <span>

#include "sorts/entry_table.h"

namespace ord {

std::span<const EntryRunner> TreeSortEntries();

}  // namespace ord
