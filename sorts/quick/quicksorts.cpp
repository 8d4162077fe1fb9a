#include "sorts/quick/quicksorts.h"

namespace ord {

// The family's table of {catalogue index, function}; entries join it as they are built.
std::span<const EntryRunner> QuicksortEntries() { return {}; }

}  // namespace ord
