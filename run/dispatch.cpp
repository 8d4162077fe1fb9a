#include "run/dispatch.h"

#include <array>
#include <span>

#include "engine/catalogue.h"
#include "parallel/entries.h"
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

struct JoinedTable {
  std::array<EntryFunction, kCatalogueSize> Runner{};
  std::array<int, kCatalogueSize> Count{};
  std::array<Family, kCatalogueSize> TableFamily{};
};

struct FamilyTable {
  Family Of;
  std::span<const EntryRunner> Entries;
};

const JoinedTable& Table() {
  static const JoinedTable table = [] {
    JoinedTable t;
    const FamilyTable families[] = {
        {Family::Exchange, ExchangeSortEntries()},
        {Family::Selection, SelectionSortEntries()},
        {Family::Heap, HeapSortEntries()},
        {Family::Insertion, InsertionSortEntries()},
        {Family::Smooth, SmoothSortEntries()},
        {Family::Joke, JokeSortEntries()},
        {Family::Quick, RangeQuicksortEntries()},
        {Family::Quick, QuicksortEntries()},
        {Family::Merge, MergeSortEntries()},
        {Family::Distribution, DistributionSortEntries()},
        {Family::Tree, TreeSortEntries()},
        {Family::Network, SortingNetworkEntries()},
        {Family::Partition, PartitionSortEntries()},
        {Family::Shuffle, ShuffleEntries()},
        {Family::Parallel, ParallelEntries()},
    };
    t.TableFamily.fill(Family::Separator);
    for (const FamilyTable& family : families) {
      for (const EntryRunner& e : family.Entries) {
        if (e.Index >= kCatalogueSize) continue;
        t.Runner[e.Index] = e.Run;
        t.TableFamily[e.Index] = family.Of;
        ++t.Count[e.Index];
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

EntryFunction RunnerFor(int index) {
  if (index < 0 || index >= kCatalogueSize) return nullptr;
  return Table().Runner[index];
}

bool IsBuilt(int index) { return RunnerFor(index) != nullptr; }

Family RunnerFamily(int index) {
  if (index < 0 || index >= kCatalogueSize) return Family::Separator;
  return Table().TableFamily[index];
}

int RunnerCount(int index) {
  if (index < 0 || index >= kCatalogueSize) return 0;
  return Table().Count[index];
}

}  // namespace ord
