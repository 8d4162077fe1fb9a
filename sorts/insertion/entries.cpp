// The insertion family's table of {catalogue index, function}.

#include "sorts/insertion/entries.h"

#include "sorts/insertion/insertion_family.h"

namespace ord {

namespace {
// Pairs each catalogue index with the parameterless function that runs it. The indices have gaps
// (71 is followed by 73, 74 by 128), so a row's position does not give its index.
constexpr EntryRunner kEntries[] = {
    {64, InsertionSortMoving},
    {65, InsertionSortExchanging},
    {66, DoubleStepGnomeSortRightPairFirst},
    {67, DoubleStepGnomeSortLeftPairFirst},
    {68, InverseInsertionSortMoving},
    {69, InverseInsertionSortExchanging},
    {70, BidirectionalInsertionSortMoving},
    {71, BidirectionalInsertionSortExchanging},
    {73, MergeInsertionSortPairs},
    {74, MergeInsertionSortQuadruples},
    {128, SelectionByRotation},
    {221, ShellsortPowersOfTwo},
    {222, ShellsortTwoPowerMinusOne},
    {223, ShellsortTwoPowerPlusOne},
    {224, ShellsortThreePowerMinusOneHalf},
    {225, ShellsortThreePowerPlusOneHalf},
    {226, ShellsortFactorTwoPointTwo},
};
}  // namespace

// The span views the table without copying it, which stays valid after the return because the
// array has static storage. Its length comes from the array type, so a new row needs no separate
// count.
std::span<const EntryRunner> InsertionEntries() { return kEntries; }

}  // namespace ord
