// The smooth family's table of {catalogue index, function}.

#include "sorts/smooth/entries.h"

#include "sorts/smooth/smoothsorts.h"

namespace ord {

namespace {
constexpr EntryRunner kEntries[] = {
    {62, StableHeapsort},
    {237, SmoothsortFirstFormulation},
    {238, SmoothsortTreeBits},
    {239, SmoothsortSequences},
    {240, SmoothsortHeapList},
};
}  // namespace

std::span<const EntryRunner> SmoothEntries() { return kEntries; }

}  // namespace ord
