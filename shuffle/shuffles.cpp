#include "shuffle/shuffles.h"

namespace ord {

// The table of {catalogue index, function}; entries join it as they are built.
std::span<const EntryRunner> ShuffleEntries() { return {}; }

}  // namespace ord
