// The family's table of {catalogue index, function}.

#include "sorts/distribution/entries.h"

#include "sorts/distribution/distribution_sorts.h"

namespace ord {

namespace {
// Pairs each catalogue index with the function that runs it and hands the table out as a span,
// which stays valid because the array lives as long as the program.
constexpr EntryRunner kEntries[] = {
    {4, BeadSort},
    {48, DistributionCounting},
    {194, RadixSortLsdIterative},
    {195, RadixSortLsdRecursive},
    {196, RadixSortMsdIterativeInPlace},
    {197, RadixSortMsdIterativeOutOfPlace},
    {202, RadixSortMsdRecursiveInPlace},
    {203, RadixSortMsdRecursiveOutOfPlace},
    {207, RlxSort},
};
}  // namespace

std::span<const EntryRunner> DistributionEntries() { return kEntries; }

}  // namespace ord
