#include "sorts/network/sorting_networks.h"

namespace ord {

// The family's table of {catalogue index, function}; entries join it as they are built.
std::span<const EntryRunner> SortingNetworkEntries() { return {}; }

}  // namespace ord
