/*
 * Joins the families' entry tables into arrays addressed by catalogue index, on the first lookup
 * with an index in range, and answers later lookups from them.
 */
#include "run/dispatch.h"

#include <array>
#include <span>

#include "engine/catalogue.h"
#include "parallel/parallel_sorts.h"
#include "shuffle/shuffles.h"
#include "sorts/distribution/distribution_sorts.h"
#include "sorts/exchange/exchange_sorts.h"
#include "sorts/heap/heap_sorts.h"
#include "sorts/insertion/insertion_family.h"
#include "sorts/joke/joke_family.h"
#include "sorts/merge/merge_sorts.h"
#include "sorts/network/sorting_networks.h"
#include "sorts/partition/partition_sorts.h"
#include "sorts/quick/quicksorts.h"
#include "sorts/quick/range_quicksort.h"
#include "sorts/selection/selection_family.h"
#include "sorts/smooth/smoothsorts.h"
#include "sorts/tree/tree_sorts.h"

namespace ord {

namespace {

// Empty braces zero both arrays, so an index that no family names keeps a null runner and a count
// of 0.
struct JoinedTable {
  std::array<EntryFunction, kCatalogueSize> Runner{};
  std::array<int, kCatalogueSize> Count{};
};

const JoinedTable& Table() {
  // Initialised once, even when several threads make the first call together; after that it is
  // only read.
  static const JoinedTable table = [] {
    JoinedTable t;
    const std::span<const EntryRunner> families[] = {
        ExchangeSortEntries(),
        SelectionSortEntries(),
        HeapSortEntries(),
        InsertionSortEntries(),
        SmoothSortEntries(),
        JokeSortEntries(),
        RangeQuicksortEntries(),
        QuicksortEntries(),
        MergeSortEntries(),
        DistributionSortEntries(),
        TreeSortEntries(),
        SortingNetworkEntries(),
        PartitionSortEntries(),
        ShuffleEntries(),
        ParallelSortEntries(),
    };
    for (std::span<const EntryRunner> family : families) {
      for (const EntryRunner& e : family) {
        // Would write past both arrays, so the entry is dropped uncounted.
        if (e.Index >= kCatalogueSize) continue;
        // If two entries share an index, the later one's function stays and the count becomes 2.
        t.Runner[e.Index] = e.Run;
        ++t.Count[e.Index];
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

EntryFunction RunnerFor(int index) {
  // Gives the same null as an unfilled slot, so IsBuilt is false for both.
  if (index < 0 || index >= kCatalogueSize) return nullptr;
  return Table().Runner[index];
}

bool IsBuilt(int index) { return RunnerFor(index) != nullptr; }

int RunnerCount(int index) {
  if (index < 0 || index >= kCatalogueSize) return 0;
  return Table().Count[index];
}

}  // namespace ord
