// The drivers pass inclusive runs lo..mid and mid+1..hi; each merge gets its own form.

#include "sorts/merge/further_in_place_merges.h"

#include "sorts/merge/block_partition_merge.h"
#include "sorts/merge/decomposition_merge.h"
#include "sorts/merge/pivot_rotation_merges.h"
#include "sorts/merge/power_of_two_merges.h"
#include "sorts/merge/sqrt_block_merge.h"

namespace ord {

namespace {

void MedianInsertEntry(Word lo, Word mid, Word hi) { MedianInsertMerge(lo, mid, hi); }
// This merge takes the start of the right run instead of the end of the left one, so runs 0..3 and
// 4..7 arrive as 0, 4, 7; hi stays inclusive.
void SqrtBlockEntry(Word lo, Word mid, Word hi) { SqrtBlockMerge(lo, mid + 1, hi); }
void HalvingRotateEntry(Word lo, Word mid, Word hi) { HalvingRotateMerge(lo, mid + 1, hi); }
// The boundary between the runs is dropped here, as the merge is given only the whole range
// lo..hi.
void IterativePowerEntry(Word lo, Word /*mid*/, Word hi) { IterativePowerMerge(lo, hi); }
void BlockEntry(Word lo, Word mid, Word hi) {
  BlockPartitionMerge(lo, mid, hi, BlockPartitionMode::Block);
}
void PartitionEntry(Word lo, Word mid, Word hi) {
  BlockPartitionMerge(lo, mid, hi, BlockPartitionMode::Partition);
}
void ClosestPairEntry(Word lo, Word mid, Word hi) { ClosestPairMerge(lo, mid, hi); }

// Each number must stay paired with its own merge. DecompositionMerge and RecursivePowerMerge
// already fit the runner's signature and need no adapter.
constexpr MergeRunner kFurtherInPlaceMerges[] = {
    {80, DecompositionMerge},  {81, MedianInsertEntry},    {89, SqrtBlockEntry},
    {95, HalvingRotateEntry},  {105, IterativePowerEntry}, {106, RecursivePowerMerge},
    {107, BlockEntry},         {108, PartitionEntry},      {109, ClosestPairEntry},
};

}  // namespace

// The span stays valid after the return because the table has static storage.
std::span<const MergeRunner> FurtherInPlaceMerges() { return kFurtherInPlaceMerges; }

}  // namespace ord
