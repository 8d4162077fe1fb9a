#include "sorts/merge/merge_table.h"

#include <array>

#include "sorts/merge/buffered_block_merges.h"
#include "sorts/merge/further_in_place_merges.h"
#include "sorts/merge/grailsort.h"
#include "sorts/merge/hwang_lin_merge.h"
#include "sorts/merge/insertion_merges.h"
#include "sorts/merge/merge_drivers.h"
#include "sorts/merge/rotation_merges.h"
#include "sorts/merge/shuffle_merges.h"
#include "sorts/merge/simple_merge.h"
#include "sorts/merge/swap_merges.h"
#include "sorts/merge/work_area_merges.h"

namespace ord {

namespace {

constexpr int kTableSize = 256;
constexpr Word kScratch = 131;

struct NaturalTwinRow {
  Word Natural;
  Word TopDown;
};

// The natural entries and the top-down entry whose merge they use. 131 and 161 have
// merges of their own; 83, 87, 102 and 105 have no natural twin.
constexpr NaturalTwinRow kNaturalTwins[] = {
    {129, 75},  {130, 75},  {132, 77},  {133, 78},  {134, 79},  {135, 80},  {136, 81},
    {137, 82},  {138, 84},  {139, 85},  {140, 86},  {141, 88},  {142, 89},  {143, 90},
    {144, 91},  {145, 92},  {146, 93},  {147, 94},  {148, 95},  {149, 96},  {150, 97},
    {151, 98},  {152, 99},  {153, 100}, {154, 101}, {155, 103}, {156, 104}, {157, 106},
    {158, 107}, {159, 108}, {160, 109}, {172, 75},  {173, 75},
};

void MergeThroughScratch(Word lo, Word mid, Word hi) { ScratchMerge(lo, mid, hi); }

// The merge files' tables, joined once, and the natural entries under their own index.
// A new merge file adds its table here.
const std::array<MergeFunction, kTableSize>& Joined() {
  static const std::array<MergeFunction, kTableSize> joined = [] {
    std::array<MergeFunction, kTableSize> t{};
    const std::span<const MergeRunner> tables[] = {
        HwangLinMerges(),
        SwapMerges(),
        InsertionMerges(),
        ShuffleMerges(),
        SimpleMergeTable(),
        RotationMergeTable(),
        FurtherInPlaceMerges(),
        GrailMerges(),
        WorkAreaMergeTable(),
        BufferedBlockMergeTable(),
    };
    for (std::span<const MergeRunner> table : tables)
      for (const MergeRunner& m : table)
        if (m.Index < kTableSize) t[m.Index] = m.Merge;
    for (const NaturalTwinRow& row : kNaturalTwins) t[row.Natural] = t[row.TopDown];
    t[kScratch] = MergeThroughScratch;
    return t;
  }();
  return joined;
}

}  // namespace

MergeFunction MergeFor(int entry) {
  if (entry < 0 || entry >= kTableSize) return nullptr;
  return Joined()[entry];
}

}  // namespace ord
