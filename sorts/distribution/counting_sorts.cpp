// The two counting sorts, which rebuild the keys from their counts instead of moving
// elements: distribution counting (48) and bead sort (4). Only keys are written; every
// other field stays with its position, so the driver draws their lines in one colour
// and the report makes no stability claim.

#include <cstdint>
#include <vector>

#include "engine/notices.h"
#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/distribution/distribution_sorts.h"
#include "sorts/common/radix_passes.h"

namespace ord {

namespace {

// One counter per key value 0..RowCount, and one spare above the top for bead sort's
// look-ahead.
std::vector<std::uint32_t> KeyCounters() { return std::vector<std::uint32_t>(std::size_t(RowCount()) + 2, 0); }

}  // namespace

// The fill writes every position: an abort waits until it is done, for a fill stopped
// half-way would leave a key set that is not the start's.
void DistributionCounting() {
  ShowSpecialSortNotice();
  AssertKeysWithinRows();
  const Word n = ColumnCount();
  std::vector<std::uint32_t> counter = KeyCounters();
  for (Word i = 0; i < n; ++i) ++counter[std::size_t(Elements[i].Key)];
  std::size_t value = 0;
  for (Word p = 0; p < n; ++p) {
    while (counter[value] == 0) ++value;
    WriteKey(p, Word(value));
    --counter[value];
  }
}

// level[v] counts the keys >= v (the beads on rod v); the r-th row from the top holds
// the largest v whose rod has at least r beads. No abort test inside the fill (see 48).
void BeadSort() {
  ShowSpecialSortNotice();
  AssertKeysWithinRows();
  const Word n = ColumnCount();
  const int rows = RowCount();
  std::vector<std::uint32_t> level = KeyCounters();
  // Raising levels 0..k for every key k, done as a count per key and a sum from the top.
  for (Word i = 0; i < n; ++i) ++level[std::size_t(Elements[i].Key)];
  for (int v = rows - 1; v >= 0; --v) level[std::size_t(v)] += level[std::size_t(v + 1)];
  if (level[0] == 0) return;
  // As r falls the row value only grows, so the search goes on from the last one.
  int value = 0;
  for (int r = n; r >= 1; --r) {
    while (value < rows && level[std::size_t(value + 1)] >= std::uint32_t(r)) ++value;
    WriteKey(Word(n - r), Word(value));
  }
}

}  // namespace ord
