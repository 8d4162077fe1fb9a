#include "sorts/merge/merge_sorts.h"

namespace ord {

// The family's table of {catalogue index, function}; entries join it as they are built.
std::span<const EntryRunner> MergeSortEntries() { return {}; }

}  // namespace ord
