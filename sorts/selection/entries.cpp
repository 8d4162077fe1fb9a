// The selection family's table of {catalogue index, function}.

#include "sorts/selection/entries.h"

#include "sorts/selection/selection_family.h"

namespace ord {

namespace {
// Pairs each catalogue number with the sort it runs; 166 needs the lambda because PancakeSortFlips
// takes a parameter, whose null default selects ReverseRange.
constexpr EntryRunner kEntries[] = {
    {47, CycleSort},
    {166, [] { PancakeSortFlips(); }},
    {167, PancakeSortRotating},
    {175, PlaselSort},
    {176, PlaselSortSimplified},
    {208, SelectionSort},
    {209, SelectionSortFromRight},
    {210, SelectionSortMinMax},
    {229, SimpleSort1},
    {230, SimpleSort1Inverse},
    {231, SimpleSort2},
    {232, SimpleSort3},
    {233, SimpleSort4},
};
}  // namespace

// The span only views the static array, so it stays valid after returning.
std::span<const EntryRunner> SelectionEntries() { return kEntries; }

}  // namespace ord
