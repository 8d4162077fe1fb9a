/*
 * Joins the entry tables of the sorting, shuffle and parallel families into arrays indexed by
 * catalogue number, so that a lookup is a range check and one array read. The join happens once,
 * on the first lookup with a valid index, and the result is only read afterwards. Lookups outside
 * the catalogue get the same answer as an index no table names.
 */
#include "run/dispatch.h"

#include <array>
#include <span>

#include "engine/catalogue.h"
#include "parallel/entries.h"
#include "shuffle/entries.h"
#include "sorts/distribution/entries.h"
#include "sorts/exchange/entries.h"
#include "sorts/heap/entries.h"
#include "sorts/insertion/entries.h"
#include "sorts/joke/entries.h"
#include "sorts/merge/entries.h"
#include "sorts/network/entries.h"
#include "sorts/partition/entries.h"
#include "sorts/quick/entries.h"
#include "sorts/selection/entries.h"
#include "sorts/smooth/entries.h"
#include "sorts/tree/entries.h"

namespace ord {

namespace {

struct JoinedTable {
  std::array<EntryFunction, kCatalogueSize> Runner{};
  std::array<int, kCatalogueSize> Count{};
  std::array<Family, kCatalogueSize> TableFamily{};
};

// Needed only during the join: it pairs a table with its family, which the entries themselves do
// not carry.
struct FamilyTable {
  Family Of;
  std::span<const EntryRunner> Entries;
};

const JoinedTable& Table() {
  static const JoinedTable table = [] {
    JoinedTable t;
    const FamilyTable families[] = {
        {Family::Exchange, ExchangeEntries()},
        {Family::Selection, SelectionEntries()},
        {Family::Heap, HeapEntries()},
        {Family::Insertion, InsertionEntries()},
        {Family::Smooth, SmoothEntries()},
        {Family::Joke, JokeEntries()},
        {Family::Quick, QuickEntries()},
        {Family::Merge, MergeEntries()},
        {Family::Distribution, DistributionEntries()},
        {Family::Tree, TreeEntries()},
        {Family::Network, NetworkEntries()},
        {Family::Partition, PartitionEntries()},
        {Family::Shuffle, ShuffleEntries()},
        {Family::Parallel, ParallelEntries()},
    };
    // Indices no table names must read as Separator, not as whichever family has the value zero.
    t.TableFamily.fill(Family::Separator);
    for (const FamilyTable& family : families) {
      for (const EntryRunner& e : family.Entries) {
        // Keeps the writes below inside the arrays; such an entry is dropped without being
        // counted.
        if (e.Index >= kCatalogueSize) continue;
        t.Runner[e.Index] = e.Run;
        t.TableFamily[e.Index] = family.Of;
        // Counts duplicates instead of rejecting them: an index in both the Quick and Merge tables
        // gets count 2 and keeps Merge's runner and family, the later in the list.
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
