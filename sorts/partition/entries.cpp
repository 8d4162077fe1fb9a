// The partition family's table of {catalogue index, function}.

#include "sorts/partition/entries.h"

#include "sorts/partition/partition_sorts.h"

namespace ord {

namespace {
constexpr EntryRunner kEntries[] = {
    {169, Partitsort},
    {177, ProportionExtendSort},
    {242, SplitsortLeftFirst},
    {243, SplitsortRightFirst},
    {244, SplitsortSmallerFirst},
    {246, SplitsortInPlace},
    {250, SymmetryPartitionSort},
    {256, VrfSort},
};
}  // namespace

std::span<const EntryRunner> PartitionEntries() { return kEntries; }

}  // namespace ord
