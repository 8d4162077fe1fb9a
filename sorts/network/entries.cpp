// The network family's table of {catalogue index, function}.

#include "sorts/network/entries.h"

#include "sorts/network/sorting_networks.h"

namespace ord {

namespace {
// Pairs catalogue numbers with the parameterless network sorts that run them; a row carries no
// length condition, so the power-of-two column count that 8 to 18 and 118 rely on must be ensured
// before the call.
constexpr EntryRunner kEntries[] = {
    {5, BitonicSortSimpleMerge},
    {6, BitonicNaturalMergesort},
    {8, BitonicSortIterativeHalfCleaner},
    {10, BitonicSortIterativeRecursiveMerge},
    {11, BitonicSortIterativeInverseMerge},
    {12, BitonicSortIterativeRandomMerge},
    {14, BitonicSortRecursiveHalfCleaner},
    {16, BitonicSortRecursiveRecursiveMerge},
    {17, BitonicSortRecursiveInverseMerge},
    {18, BitonicSortRecursiveRandomMerge},
    {20, BitonicSortSlotTree},
    {118, OddEvenMergeSortEntry},
    {215, Shearsort1},
    {218, Shearsort2},
};
}  // namespace

// The span views an array with static storage, so it stays valid after the return, and its length
// follows the rows.
std::span<const EntryRunner> NetworkEntries() { return kEntries; }

}  // namespace ord
