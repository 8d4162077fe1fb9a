// The heap family's table of {catalogue index, function}.

#include "sorts/heap/entries.h"

#include "sorts/heap/heap_sorts.h"

namespace ord {

namespace {
constexpr EntryRunner kEntries[] = {
    {52, HeapsortOriginal},
    {53, HeapsortHoleToLeaf},
    {54, HeapsortExchangeToLeaf},
    {55, HeapsortStackedSift},
    {56, HeapsortHeapifyBoth},
    {57, HeapsortLargestOfThree},
    {58, HeapsortBottomUp},
    {59, HeapsortBottomUpHole},
    {60, NaryHeapsort},
    {61, HeapFactorSort},
    {63, HeapsortInverse},
};
}  // namespace

std::span<const EntryRunner> HeapEntries() { return kEntries; }

}  // namespace ord
