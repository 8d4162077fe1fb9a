// The joke family's table of {catalogue index, function}.

#include "sorts/joke/entries.h"

#include "sorts/joke/joke_family.h"

namespace ord {

namespace {
// Ties catalogue indices to the functions that run them and hands the table out as a read-only
// view; the indices have gaps, so a position is not an index: 235 stands tenth.
constexpr EntryRunner kEntries[] = {
    {27, BogoSortPlainChanges},
    {28, BogoSortPlainChangesOrdering},
    {29, BogoSortSymmetricExchanges},
    {30, BogoSortSymmetricOrdering},
    {31, BozoSortNeighbours},
    {32, BozoSortRandomPairs},
    {33, BozoSortNeighboursOrdering},
    {34, BozoSortRandomPairsOrdering},
    {35, BozoSortShrinkingDistance},
    {235, SlowSortLeftFirst},
    {236, SlowSortRightFirst},
    {249, SwirlSort},
    {254, StoogeSortSmallRanges},
    {255, StoogeSortEveryRange},
};
}  // namespace

// The span points into kEntries without copying; the array has static storage, so the view stays
// valid after the return.
std::span<const EntryRunner> JokeEntries() { return kEntries; }

}  // namespace ord
