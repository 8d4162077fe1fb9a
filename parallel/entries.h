#pragma once
// The face of the parallel entries ("simultan / parallelverarbeitet / Multithreading"):
// their table of {catalogue index, function}.

#include <span>

#include "sorts/common/entry_table.h"

namespace ord {

std::span<const EntryRunner> ParallelEntries();

// Whether the entry runs worker threads (it is in the table above).
bool IsParallelEntry(int index);

}  // namespace ord
