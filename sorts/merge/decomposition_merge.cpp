// The decomposition merge. Positions are held in int: the backward buffered merge steps
// to lo - 1, which a 16-bit position would turn into 65535.

#include "sorts/merge/decomposition_merge.h"

#include <cstddef>
#include <map>
#include <utility>
#include <vector>

#include "engine/parameters.h"
#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/common/block_swap.h"

namespace ord {

namespace {

// The pair of runs the merge works on: F..e1 and s2..e2.
struct RunPair {
  int F = 0;
  int e1 = 0;
  int s2 = 0;
  int e2 = 0;
};

// The stretches the merge has found ascending and not changed since, start -> end
// (inclusive, disjoint). A scan passes through them without comparing again: after a
// split the scan from F would otherwise walk the whole rest of a long run once per
// split, which costs the square of the range on some sets (a short run before a long
// one in the natural mergesort).
class KnownAscending {
 public:
  // The end of the known stretch through p and p + 1; p when there is none.
  int SkipFrom(int p) const {
    auto it = stretches_.upper_bound(p);
    if (it == stretches_.begin()) return p;
    --it;
    return it->second > p ? it->second : p;
  }
  void Remember(int first, int last) {
    if (first >= last) return;
    Forget(first, last);
    stretches_[first] = last;
  }
  // first..last are about to change: what is known there is dropped.
  void Forget(int first, int last) {
    std::vector<std::pair<int, int>> cut;
    for (auto it = stretches_.upper_bound(last); it != stretches_.begin();) {
      --it;
      if (it->second < first) break;
      cut.push_back(*it);
    }
    for (const auto& [start, end] : cut) {
      stretches_.erase(start);
      if (start < first) stretches_[start] = first - 1;
      if (end > last) stretches_[last + 1] = end;
    }
  }

 private:
  std::map<int, int> stretches_;
};

// The end of the ascending run from p on (at most hi).
int RunEnd(int p, int hi, const KnownAscending& known) {
  while (p < hi) {
    const int skipped = known.SkipFrom(p);
    if (skipped > p) {
      p = skipped < hi ? skipped : hi;
      continue;
    }
    if (!LessEqualStable(Word(p), Word(p + 1))) break;
    ++p;
  }
  return p;
}

// Finds the first two runs from pair.F on; false when the first one reaches hi (the
// range is sorted from F on).
bool ScanRuns(RunPair& pair, int hi, KnownAscending& known) {
  pair.e1 = RunEnd(pair.F, hi, known);
  known.Remember(pair.F, pair.e1);
  if (pair.e1 == hi) return false;
  pair.s2 = pair.e1 + 1;
  pair.e2 = RunEnd(pair.s2, hi, known);
  known.Remember(pair.s2, pair.e2);
  return true;
}

// The work area: lenW, never more than AuxElements holds behind its slot 0.
int WorkAreaSize() {
  const int room = int(AuxElements.size()) - 1;
  const int lenW = params::ExtraMemorySize;
  return lenW < room ? lenW : room;
}

// Merges the left run F..s2-1, copied to AuxElements[1..len1], forward with what
// follows it up to hi. False on an abort, after the buffered elements not yet placed
// went back into the gap.
bool MergeLeftThroughBuffer(const RunPair& pair, int hi, KnownAscending& known) {
  const int len1 = pair.s2 - pair.F;
  for (int k = 1; k <= len1; ++k) MoveToBuffer(Word(k), Word(pair.F + k - 1));
  int w = pair.F;
  int j = pair.s2;
  // The gap w..j-1 always holds exactly the buffered elements k..len1.
  const auto putBack = [&](int k) {
    for (; k <= len1; ++k, ++w) WriteElement(Word(w), AuxElements[std::size_t(k)]);
  };
  for (int k = 1; k <= len1; ++k) {
    if (Aborted()) {
      putBack(k);
      return false;
    }
    while (j <= hi && RecordLess(Elements[std::size_t(j)], AuxElements[std::size_t(k)])) {
      MoveElement(Word(w), Word(j));
      ++w;
      ++j;
      if (Aborted()) {
        putBack(k);
        return false;
      }
    }
    WriteElement(Word(w), AuxElements[std::size_t(k)]);
    ++w;
  }
  known.Forget(pair.F, w - 1);
  return true;
}

// Merges the right run e1+1..e2, copied to AuxElements[1..len2], backward with what
// precedes it down to lo. False on an abort, after the buffered elements not yet placed
// went back into the gap.
bool MergeRightThroughBuffer(const RunPair& pair, int lo, KnownAscending& known) {
  const int len2 = pair.e2 - pair.e1;
  for (int k = 1; k <= len2; ++k) MoveToBuffer(Word(k), Word(pair.e1 + k));
  int w = pair.e2;
  int i = pair.e1;  // signed: it reaches lo - 1
  for (int k = len2; k >= 1; --k) {
    if (Aborted()) {
      // The gap i+1..w holds exactly the buffered elements 1..k.
      for (int r = 1; r <= k; ++r) WriteElement(Word(w - k + r), AuxElements[std::size_t(r)]);
      return false;
    }
    while (i >= lo && RecordGreater(Elements[std::size_t(i)], AuxElements[std::size_t(k)])) {
      MoveElement(Word(w), Word(i));
      --w;
      --i;
    }
    WriteElement(Word(w), AuxElements[std::size_t(k)]);
    --w;
  }
  known.Forget(w + 1, pair.e2);
  return true;
}

// Exchanges first..mid-1 with mid..last; true when the merge may go on (no abort).
bool Rotate(int first, int mid, int last, KnownAscending& known) {
  known.Forget(first, last);
  BlockSwap(Word(first), Word(mid), Word(last));
  return !Aborted();
}

// One step on the pair: a buffered merge, a split that only moves a bound, or a split
// rotation. Returns false on an abort; sets rescan when the runs must be found again.
bool Step(RunPair& p, int lo, int hi, int lenW, bool& rescan, KnownAscending& known) {
  const int len1 = p.s2 - p.F;
  const int len2 = p.e2 - p.e1;
  rescan = false;
  if (len1 <= lenW) {
    rescan = true;
    return MergeLeftThroughBuffer(p, hi, known);
  }
  if (len2 <= lenW) {
    rescan = true;
    return MergeRightThroughBuffer(p, lo, known);
  }
  if (len1 <= len2) {
    const int m = (p.F + p.e1) / 2;
    if (LessEqualStable(Word(m), Word(p.s2))) {
      p.F = m + 1;  // the lower half of the left run is final
      return true;
    }
    if (Less(Word(p.e2), Word(m))) {
      // The upper half of the left run goes behind the whole right run and is final.
      if (!Rotate(m, p.e1 + 1, p.e2, known)) return false;
      if (m > lo) p.e1 = m - 1;
      p.e2 = p.e2 + m - p.s2;
      p.s2 = m;
      return true;
    }
    // The right elements smaller than the one at m go in front of the left upper half.
    int a = p.s2;
    int b = p.e2;
    int x = (a + b) / 2;
    do {
      if (Greater(Word(m), Word(x))) {
        a = x;
      } else {
        b = x;
      }
      x = (a + b) / 2;
    } while (x != a);
    rescan = true;
    return Rotate(m, p.e1 + 1, x, known);
  }
  const int x = (p.s2 + p.e2) / 2;
  if (GreaterEqualStable(Word(x), Word(p.e1))) {
    p.e2 = x - 1;  // the upper half of the right run is final
    return true;
  }
  if (Greater(Word(p.F), Word(x))) {
    // The lower half of the right run goes in front of the whole left run and is final.
    if (!Rotate(p.F, p.e1 + 1, x, known)) return false;
    p.F = p.F + x - p.e1;
    p.e1 = x;
    p.s2 = x + 1;
    return true;
  }
  // The left elements greater than the one at x go behind the lower right half.
  int a = p.F;
  int b = p.e1;
  int y = (a + b) / 2;
  do {
    if (GreaterEqualStable(Word(x), Word(y))) {
      a = y;
    } else {
      b = y;
    }
    y = (a + b) / 2;
  } while (y != a);
  rescan = true;
  return Rotate(b, p.e1 + 1, x, known);
}

}  // namespace

void DecompositionMerge(Word lo, Word mid, Word hi) {
  (void)mid;  // the merge finds the runs itself
  const int lenW = WorkAreaSize();
  RunPair pair;
  pair.F = lo;
  KnownAscending known;
  // Each round starts from a scan: a round ends with its pair merged (and F..e2
  // sorted), but a split rotation may have left further runs behind e2, so the scan
  // from F repeats until the first run reaches hi.
  while (ScanRuns(pair, hi, known)) {
    for (;;) {
      if (Aborted()) return;
      if (!(pair.s2 > pair.F && pair.e1 < pair.e2 && Greater(Word(pair.e1), Word(pair.s2)))) break;
      bool rescan = false;
      if (!Step(pair, lo, hi, lenW, rescan, known)) return;
      if (rescan && !ScanRuns(pair, hi, known)) return;
    }
  }
}

}  // namespace ord
