// The run-gathering partition of the stable quicksort 185: the runs of keys <= pivot
// are noted in a table of runRows rows and gathered, a group of rows at a time, by
// following the cycles of the block permutation.

#include <cassert>
#include <vector>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/quick/quicksorts.h"

namespace ord {

namespace {

// One row of the run table: a run of keys <= pivot and the number of gatherings it has
// been through (1 for a run as found).
struct RunRow {
  int Start = 0;
  int Length = 0;
  int Level = 0;
};

// One block of the gathering permutation: the elements of source..sourceEnd go to
// destination.. in order.
struct BlockMove {
  int Destination = 0;
  int Source = 0;
  int SourceEnd = 0;
  int Offset() const { return Destination - Source; }
};

class RunGatherer {
 public:
  RunGatherer(int lo, std::int32_t pivot, int rows) : lo_(lo), pivot_(pivot), rows_(std::size_t(rows)) {
    moves_.reserve(std::size_t(2 * rows + 1));
  }

  void AddRun(int start, int length) {
    rows_[std::size_t(count_)] = {start, length, 1};
    ++count_;
    if (count_ == int(rows_.size())) Gather(false);
  }
  int Count() const { return count_; }
  const RunRow& Row(int i) const { return rows_[std::size_t(i)]; }

  // Gathers a group of rows into one: the final call takes every row and puts the block
  // at lo; otherwise the group is the trailing rows of like level, as chosen below.
  void Gather(bool final);

 private:
  int FirstRowOfGroup() const;
  // The move whose destination range holds position q.
  const BlockMove& MoveInto(int q) const;
  void FollowCycles(int blockEnd);

  int lo_;
  std::int32_t pivot_;
  std::vector<RunRow> rows_;
  int count_ = 0;
  std::vector<BlockMove> moves_;
};

int RunGatherer::FirstRowOfGroup() const {
  const auto level = [this](int i) { return rows_[std::size_t(i)].Level; };
  int g = int(rows_.size()) - 1;
  for (;;) {
    if (g == 0 || level(g - 1) == level(g)) break;
    if (level(g) + 1 < level(g - 1)) {
      if (level(g) < 2) {
        --g;
      } else {
        break;
      }
    } else {
      --g;
    }
  }
  while (g > 0 && level(g - 1) == level(g)) --g;
  return g;
}

const BlockMove& RunGatherer::MoveInto(int q) const {
  // Destination starts rise through the table; the last one not above q holds q.
  std::size_t first = 0, last = moves_.size() - 1;
  while (first < last) {
    const std::size_t mid = (first + last + 1) / 2;
    if (moves_[mid].Destination <= q) {
      first = mid;
    } else {
      last = mid - 1;
    }
  }
  return moves_[first];
}

void RunGatherer::Gather(bool final) {
  const int g = final ? 0 : FirstRowOfGroup();
  const int a = final ? lo_ : rows_[std::size_t(g)].Start;
  const int newLevel = rows_[std::size_t(g)].Level + 1;

  // The runs close up from a on, the gaps of greater keys between them follow.
  moves_.clear();
  int t = a;
  for (int i = g; i < count_; ++i) {
    const RunRow& row = rows_[std::size_t(i)];
    if (t != row.Start && row.Length != 0) moves_.push_back({t, row.Start, row.Start + row.Length - 1});
    t += row.Length;
  }
  const int blockEnd = t;
  const std::size_t runMoves = moves_.size();
  int u = blockEnd, f = a;
  for (int i = g; i < count_; ++i) {
    const RunRow& row = rows_[std::size_t(i)];
    if (u != f && f != row.Start) moves_.push_back({u, f, row.Start - 1});
    u += row.Start - f;
    f = row.Start + row.Length;
  }
  // Every run but one already in place is followed by a gap, and the other way round.
  assert(moves_.size() == 2 * runMoves);
  if (!moves_.empty()) FollowCycles(blockEnd);

  rows_[std::size_t(g)] = {a, blockEnd - a, newLevel};
  count_ = g + 1;
}

// Every cycle of the permutation passes a source position of a run that lies at or
// behind the block's end; the cycle is followed from there, once: afterwards that
// position holds a greater key.
void RunGatherer::FollowCycles(int blockEnd) {
  const std::size_t half = moves_.size() / 2;
  for (std::size_t j = 0; j < half; ++j) {
    for (int q = moves_[j].Source; q <= moves_[j].SourceEnd; ++q) {
      if (Aborted()) return;
      const bool misplaced = q < blockEnd ? KeyGreater(Elements[q].Key, pivot_)
                                          : KeyLessEqual(Elements[q].Key, pivot_);
      if (!misplaced) continue;
      TSortElement saved;
      ReadElement(Word(q), saved);
      int v = q;
      int w = q - MoveInto(q).Offset();
      while (w != q && !Aborted()) {
        MoveElement(Word(v), Word(w));
        v = w;
        w -= MoveInto(w).Offset();
      }
      WriteElement(Word(v), saved);
    }
  }
}

}  // namespace

int RunGatherPartition(Word lo, Word hi, std::int32_t pivot, int runRows) {
  assert(runRows >= 2);
  RunGatherer runs(lo, pivot, runRows);
  int b = lo;
  while (b <= hi) {
    while (b <= hi && KeyGreater(Elements[b].Key, pivot)) ++b;
    if (b > hi) break;
    // b is known <= pivot; the run goes on while the following keys are.
    int e = b + 1;
    while (e <= hi && KeyLessEqual(Elements[e].Key, pivot)) ++e;
    runs.AddRun(b, e - b);
    if (Aborted()) return 0;
    // e, if inside the range, is known greater.
    b = e + 1;
  }
  if (runs.Count() == 0) return hi + 1 - lo;
  runs.Gather(true);
  return runs.Row(0).Length;
}

}  // namespace ord
