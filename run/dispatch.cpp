#include "run/dispatch.h"

#include <array>
#include <span>

#include "engine/catalogue.h"
#include "sorts/exchange/exchange_sorts.h"
#include "sorts/exchange/heap_sorts.h"
#include "sorts/exchange/insertion_family.h"
#include "sorts/exchange/joke_family.h"
#include "sorts/exchange/selection_family.h"
#include "sorts/exchange/smoothsorts.h"
#include "sorts/partition/range_quicksort.h"

namespace ord {

namespace {

struct JoinedTable {
  std::array<EntryFunction, kCatalogueSize> Runner{};
  std::array<int, kCatalogueSize> Count{};
};

const JoinedTable& Table() {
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
    };
    for (std::span<const EntryRunner> family : families) {
      for (const EntryRunner& e : family) {
        if (e.Index >= kCatalogueSize) continue;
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
  if (index < 0 || index >= kCatalogueSize) return nullptr;
  return Table().Runner[index];
}

bool IsBuilt(int index) { return RunnerFor(index) != nullptr; }

int RunnerCount(int index) {
  if (index < 0 || index >= kCatalogueSize) return 0;
  return Table().Count[index];
}

}  // namespace ord
