// The family's table of {catalogue index, function}.

#include "sorts/tree/entries.h"

#include "sorts/tree/tree_sorts.h"

namespace ord {

namespace {
constexpr EntryRunner kEntries[] = {
    {0, AvlSortInPlace},
    {1, AvlSortOutOfPlace},
    {2, BSortInPlace},
    {3, BSortOutOfPlace},
    {174, PatienceSortOutOfPlace},
    {206, RedBlackSort},
    {234, SkipSort},
    {241, SplaySort},
    {253, TreeSort},
};
}  // namespace

std::span<const EntryRunner> TreeEntries() { return kEntries; }

}  // namespace ord
