// The shearsorts (215, 218): the set as a grid of e rows of r = n / e elements, rows
// sorted in snake order by odd-even transposition passes, columns downwards, repeated,
// and a last row phase with every row ascending.

#include <algorithm>
#include <cmath>

#include "engine/controls.h"
#include "engine/parameters.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "sorts/network/network_merges.h"
#include "sorts/network/sorting_networks.h"

namespace ord {

namespace {

// The smallest k with 2^k >= rows.
int CeilLog2(int rows) {
  int k = 0;
  while ((1 << k) < rows) ++k;
  return k;
}

}  // namespace

ShearsortGrid ShearsortGridFor(Word n, Word rows) {
  ShearsortGrid grid;
  // The prompt keeps the value a divisor of the column count; anything else is one row.
  grid.Rows = rows >= 1 && n % rows == 0 ? rows : Word(1);
  grid.RowLength = Word(n / grid.Rows);
  // round(ln e) + 2 rounds, but never fewer than the ceil(log2 e) a grid of e rows
  // needs: each round at least halves the rows that still hold both smaller and greater
  // keys, so after ceil(log2 e) rounds one such row is left for the last row phase.
  // From 65 rows on round(ln e) + 2 can fall short (80 rows: 6 of 7), and the grid
  // was left unsorted.
  grid.Rounds = std::max(int(std::lround(std::log(double(grid.Rows)))) + 2, CeilLog2(grid.Rows));
  return grid;
}

namespace {

bool LocalStabilising() { return Ctl.CheckBox20.Active(); }

// Row k: its elements, stride 1, ascending for even rows unless all ascend.
void RowPass(const ShearsortGrid& g, int k, int t, bool allAscending) {
  const int first = k * g.RowLength;
  StridePass(Word(first + t % 2), Word(first + g.RowLength - 1), 1, allAscending || k % 2 == 0,
             kInteractive);
}

// Column c: every RowLength-th element from c down to the last row, ascending.
void ColumnPass(const ShearsortGrid& g, Word n, int c, int t) {
  StridePass(Word(c + g.RowLength * (t % 2)), Word(n - g.RowLength + c), g.RowLength, kAscending,
             kInteractive);
}

}  // namespace

void Shearsort1() {
  const Word n = ColumnCount();
  const ShearsortGrid g = ShearsortGridFor(n, params::ShearsortEffective);
  for (int round = 0; round < g.Rounds; ++round) {
    for (int t = 1; t <= g.RowLength && !Aborted(); ++t)
      for (int k = 0; k < g.Rows; ++k) RowPass(g, k, t, false);
    for (int t = 1; t <= g.Rows && !Aborted(); ++t)
      for (int c = 0; c < g.RowLength; ++c) ColumnPass(g, n, c, t);
    if (LocalStabilising()) StabilizeRange(0, Word(n - 1));
    if (Aborted()) return;
  }
  for (int t = 1; t <= g.RowLength; ++t) {
    for (int k = 0; k < g.Rows; ++k) RowPass(g, k, t, true);
    if (LocalStabilising()) StabilizeRange(0, Word(n - 1));
    if (Aborted()) return;
  }
}

void Shearsort2() {
  const Word n = ColumnCount();
  const ShearsortGrid g = ShearsortGridFor(n, params::ShearsortEffective);
  for (int round = 0; round < g.Rounds; ++round) {
    for (int k = 0; k < g.Rows && !Aborted(); ++k)
      for (int t = 1; t <= g.RowLength; ++t) RowPass(g, k, t, false);
    for (int c = 0; c < g.RowLength && !Aborted(); ++c)
      for (int t = 1; t <= g.Rows; ++t) ColumnPass(g, n, c, t);
    if (LocalStabilising()) StabilizeRange(0, Word(n - 1));
    if (Aborted()) return;
  }
  for (int k = 0; k < g.Rows; ++k) {
    for (int t = 1; t <= g.RowLength; ++t) RowPass(g, k, t, true);
    if (LocalStabilising()) StabilizeRange(0, Word(n - 1));
    if (Aborted()) return;
  }
}

}  // namespace ord
