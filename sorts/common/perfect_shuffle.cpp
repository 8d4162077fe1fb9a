// The in-place perfect shuffle by cycle leaders, with a visited flag per position.

#include "sorts/common/perfect_shuffle.h"

#include <cassert>
#include <vector>

#include "engine/primitives.h"
#include "engine/run_state.h"

namespace ord {

namespace {

// Which positions the current shuffle has filled; ColumnCount + 1 long, so the flag
// behind hi is always there and stops the search for the next cycle.
std::vector<bool> ShuffleVisited;

// The place (1..m) whose element ends at place d of a range of m elements.
int SourcePlace(int d, int m, bool inShuffle) {
  const long long factor = inShuffle ? m / 2 + 1 : 2;
  return int((factor * d) % (m + 1));
}

}  // namespace

void PerfectShuffleInPlace(Word lo, Word hi, bool inShuffle, bool draw) {
  const int first = lo;
  const int last = hi;
  const int m = last - first + 1;
  assert(m > 0 && m % 2 == 0);
  const std::size_t flags = std::size_t(ColumnCount()) + 1;
  if (ShuffleVisited.size() != flags) ShuffleVisited.assign(flags, false);
  if (ShuffleVisited.size() < std::size_t(last) + 2) ShuffleVisited.resize(std::size_t(last) + 2);
  for (int p = first; p <= last + 1; ++p) ShuffleVisited[std::size_t(p)] = false;

  int leader = first - 1;
  for (;;) {
    do ++leader;
    while (ShuffleVisited[std::size_t(leader)]);
    if (leader > last) return;
    TSortElement held;
    ReadElement(Word(leader), held);
    int c = leader;
    for (;;) {
      const int f = first - 1 + SourcePlace(c - first + 1, m, inShuffle);
      ShuffleVisited[std::size_t(c)] = true;
      if (f == leader) break;
      if (draw) {
        MoveElement(Word(c), Word(f));
      } else {
        Elements[std::size_t(c)].Key = Elements[std::size_t(f)].Key;
      }
      c = f;
      if (Aborted()) break;
    }
    if (draw) {
      WriteElement(Word(c), held);
    } else {
      Elements[std::size_t(c)].Key = held.Key;
    }
    if (Aborted()) return;
  }
}

}  // namespace ord
