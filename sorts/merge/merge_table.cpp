/*
 * Joins the merge files' tables into one array indexed by entry, filled at the first lookup and
 * only read afterwards, so that finding a merge costs a bounds check and one array access.
 */
#include "sorts/merge/merge_table.h"

#include <array>

#include "sorts/merge/buffered_block_merges.h"
#include "sorts/merge/further_in_place_merges.h"
#include "sorts/merge/grailsort.h"
#include "sorts/merge/hwang_lin_merge.h"
#include "sorts/merge/insertion_merges.h"
#include "sorts/merge/rotation_merges.h"
#include "sorts/merge/shuffle_merges.h"
#include "sorts/merge/simple_merge.h"
#include "sorts/merge/swap_merges.h"
#include "sorts/merge/work_area_merges.h"

namespace ord {

namespace {

constexpr int kTableSize = 256;

// The merge files' tables, joined once. A new merge file adds its table here.
const std::array<MergeFunction, kTableSize>& Joined() {
  static const std::array<MergeFunction, kTableSize> joined = [] {
    // The braces set each slot to null, so an entry that no table names reads as not built.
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
    // If two tables name the same index, the later one in the list wins.
    for (std::span<const MergeRunner> table : tables)
      for (const MergeRunner& m : table)
        if (m.Index < kTableSize) t[m.Index] = m.Merge;
    return t;
  }();
  return joined;
}

}  // namespace

MergeFunction MergeFor(int topDownEntry) {
  // The parameter is an int, so negative values must be turned away before they index the array.
  if (topDownEntry < 0 || topDownEntry >= kTableSize) return nullptr;
  return Joined()[topDownEntry];
}

}  // namespace ord
