// The two Timsorts. Positions are computed in int; the run records hold 16-bit values.

#include "sorts/merge/timsort.h"

#include <algorithm>
#include <cstdint>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/common/binary_insertion_sort.h"
#include "sorts/common/block_swap.h"
#include "sorts/merge/simple_merge.h"

namespace ord {

namespace {

// Entry 252 switches a merge to galloping after this many wins in a row of one run,
// and keeps galloping while a search skips at least this many.
constexpr int kMinGallop = 7;
// The significant bits of n that entry 251's minimum run keeps.
constexpr int kMinrunBits = 6;
// Entry 252 halves n down to below this for its minimum run.
constexpr int kMinMerge = 32;

int Len(const std::vector<TimRun>& runs, int i) { return runs[std::size_t(i)].Length; }

// Joins runs i and i+1 on the stack after merging their elements.
void JoinRuns(std::vector<TimRun>& runs, int i, TimRunMerge merge) {
  merge(runs[std::size_t(i)], runs[std::size_t(i + 1)]);
  runs[std::size_t(i)].Length = Word(Len(runs, i) + Len(runs, i + 1));
  runs.erase(runs.begin() + i + 1);
}

// --- entry 251 ---

void SimpleMergeRuns(const TimRun& lower, const TimRun& upper) {
  SimpleMerge(lower.Start, lower.Start + lower.Length - 1, upper.Start + upper.Length - 1);
}

struct CompactState {
  int n = 0;
  int minrun = 0;
  int curr = 0;
  std::vector<TimRun> runs;
};

// The length of the run from start on; a strictly descending run is reversed. The
// last element of the set is never taken into a run here.
int TimCountRun(int start, int n) {
  if (start == n - 1) return 1;
  if (start >= n - 2) {
    CompareExchange(Word(n - 2), Word(n - 1), kAscending, kInteractive);
    return 2;
  }
  int e = start + 2;
  if (LessEqualStable(Word(start), Word(start + 1))) {
    while (e != n - 1 && LessEqualStable(Word(e - 1), Word(e))) ++e;
  } else {
    while (e != n - 1 && Greater(Word(e - 1), Word(e))) ++e;
    ReverseRange(Word(start), Word(e - 1), /*drawn=*/true);
  }
  return e - start;
}

// Detects or builds the next run and pushes it; when the set is exhausted, merges the
// stack down to one run. False when the set is done.
bool TimPushNext(CompactState& s) {
  int len = TimCountRun(s.curr, s.n);
  const int run = std::min(s.minrun, s.n - s.curr);
  if (len < run) {
    BinaryInsertionSort(Word(s.curr), Word(s.curr + run - 1), Word(s.curr + 1), kWithMoves);
    len = run;
  }
  s.runs.push_back({Word(s.curr), Word(len)});
  s.curr += len;
  if (s.curr < s.n) return true;
  while (s.runs.size() > 1 && !Aborted()) JoinRuns(s.runs, int(s.runs.size()) - 2, SimpleMergeRuns);
  return false;
}

// --- entry 252 ---

// Reverses lo..hi-1; each exchange is a read, a move and a write.
void ReverseByMoves(int lo, int hi) {
  for (int i = lo, j = hi - 1; i < j; ++i, --j) {
    TSortElement held;
    ReadElement(Word(i), held);
    MoveElement(Word(i), Word(j));
    WriteElement(Word(j), held);
  }
}

// The length of the run from lo on (hi exclusive); a strictly descending one is reversed.
int CountRunAndMakeAscending(int lo, int hi) {
  if (lo + 1 == hi) return 1;
  int e = lo + 2;
  if (Less(Word(lo + 1), Word(lo))) {
    while (e < hi && Less(Word(e), Word(e - 1))) ++e;
    ReverseByMoves(lo, e);
  } else {
    while (e < hi && GreaterEqualStable(Word(e), Word(e - 1))) ++e;
  }
  return e - lo;
}

std::int32_t ElementKey(int p) { return Elements[std::size_t(p)].Key; }
std::int32_t CopyKey(int p) { return AuxElements[std::size_t(p)].Key; }
using KeyOf = std::int32_t (*)(int);

// The first k in 0..len such that every element before base+k is below the key (equal
// elements stay to the right of it), searched exponentially from base+hint, then by
// halving. Counted key comparisons, not drawn.
int GallopLeft(std::int32_t key, KeyOf at, int base, int len, int hint) {
  int lastOfs = 0, ofs = 1;
  if (KeyGreater(key, at(base + hint))) {
    const int maxOfs = len - hint;
    while (ofs < maxOfs && KeyGreater(key, at(base + hint + ofs))) {
      lastOfs = ofs;
      ofs = 2 * ofs + 1;
    }
    ofs = std::min(ofs, maxOfs);
    lastOfs += hint;
    ofs += hint;
  } else {
    const int maxOfs = hint + 1;
    while (ofs < maxOfs && KeyLessEqual(key, at(base + hint - ofs))) {
      lastOfs = ofs;
      ofs = 2 * ofs + 1;
    }
    ofs = std::min(ofs, maxOfs);
    const int t = lastOfs;
    lastOfs = hint - ofs;
    ofs = hint - t;
  }
  ++lastOfs;
  while (lastOfs < ofs) {
    const int m = lastOfs + (ofs - lastOfs) / 2;
    if (KeyGreater(key, at(base + m))) {
      lastOfs = m + 1;
    } else {
      ofs = m;
    }
  }
  return ofs;
}

// The first k in 0..len whose element base+k is above the key (equal elements stay to
// the left of it); the same search.
int GallopRight(std::int32_t key, KeyOf at, int base, int len, int hint) {
  int lastOfs = 0, ofs = 1;
  if (KeyLess(key, at(base + hint))) {
    const int maxOfs = hint + 1;
    while (ofs < maxOfs && KeyLess(key, at(base + hint - ofs))) {
      lastOfs = ofs;
      ofs = 2 * ofs + 1;
    }
    ofs = std::min(ofs, maxOfs);
    const int t = lastOfs;
    lastOfs = hint - ofs;
    ofs = hint - t;
  } else {
    const int maxOfs = len - hint;
    while (ofs < maxOfs && KeyGreaterEqual(key, at(base + hint + ofs))) {
      lastOfs = ofs;
      ofs = 2 * ofs + 1;
    }
    ofs = std::min(ofs, maxOfs);
    lastOfs += hint;
    ofs += hint;
  }
  ++lastOfs;
  while (lastOfs < ofs) {
    const int m = lastOfs + (ofs - lastOfs) / 2;
    if (KeyLess(key, at(base + m))) {
      ofs = m;
    } else {
      lastOfs = m + 1;
    }
  }
  return ofs;
}

// Moves k elements from s.. to t..; from the far end when t > s, so overlaps are safe.
void BlockMove(int t, int s, int k) {
  if (t > s) {
    for (int i = k - 1; i >= 0; --i) MoveElement(Word(t + i), Word(s + i));
  } else {
    for (int i = 0; i < k; ++i) MoveElement(Word(t + i), Word(s + i));
  }
}

// Writes the k copied elements from AuxElements[c] on to d..
void WriteCopied(int d, int c, int k) {
  for (int i = 0; i < k; ++i) WriteElement(Word(d + i), AuxElements[std::size_t(c + i)]);
}

void CopyOut(int base, int len) {
  for (int k = 0; k < len; ++k) ReadElement(Word(base + k), AuxElements[std::size_t(k)]);
}

// Merges run 1 (not longer, copied to AuxElements) with run 2 from the left. The gap
// in front of run 2's rest is always as long as the copy's rest, which the end step
// writes into it: after an abort nothing is lost.
void MergeLow(int base1, int len1, int base2, int len2) {
  CopyOut(base1, len1);
  int c1 = 0, c2 = base2, d = base1;
  Word g = kMinGallop;  // 16 bits: may wrap below 0 after deep galloping
  MoveElement(Word(d++), Word(c2++));
  if (--len2 == 0) {
    WriteCopied(d, c1, len1);
    return;
  }
  if (len1 == 1) {
    BlockMove(d, c2, len2);
    WriteElement(Word(d + len2), AuxElements[std::size_t(c1)]);
    return;
  }
  while (!Aborted()) {
    int w1 = 0, w2 = 0;
    bool done = false;
    do {
      if (KeyLess(ElementKey(c2), CopyKey(c1))) {
        MoveElement(Word(d++), Word(c2++));
        ++w2;
        w1 = 0;
        if (--len2 == 0) { done = true; break; }
      } else {
        WriteElement(Word(d++), AuxElements[std::size_t(c1++)]);
        ++w1;
        w2 = 0;
        if (--len1 == 1) { done = true; break; }
      }
    } while (!Aborted() && std::max(w1, w2) < g);
    if (done) break;
    do {
      w1 = GallopRight(ElementKey(c2), CopyKey, c1, len1, 0);
      if (w1 != 0) {
        WriteCopied(d, c1, w1);
        d += w1;
        c1 += w1;
        len1 -= w1;
        if (len1 <= 1) { done = true; break; }
      }
      MoveElement(Word(d++), Word(c2++));
      if (--len2 == 0) { done = true; break; }
      w2 = GallopLeft(CopyKey(c1), ElementKey, c2, len2, 0);
      if (w2 != 0) {
        BlockMove(d, c2, w2);
        d += w2;
        c2 += w2;
        len2 -= w2;
        if (len2 == 0) { done = true; break; }
      }
      WriteElement(Word(d++), AuxElements[std::size_t(c1++)]);
      if (--len1 == 1) { done = true; break; }
      g = Word(g - 1);
    } while (!Aborted() && (w1 >= kMinGallop || w2 >= kMinGallop));
    if (done) break;
    g = Word(g + 2);
  }
  if (len1 == 1) {
    BlockMove(d, c2, len2);
    WriteElement(Word(d + len2), AuxElements[std::size_t(c1)]);
  } else {
    WriteCopied(d, c1, len1);
  }
}

// The mirror image: run 2 (shorter, copied to AuxElements) merged with run 1 from the
// right ends.
void MergeHigh(int base1, int len1, int base2, int len2) {
  CopyOut(base2, len2);
  int c1 = base1 + len1 - 1, c2 = len2 - 1, d = base2 + len2 - 1;
  Word g = kMinGallop;
  MoveElement(Word(d--), Word(c1--));
  if (--len1 == 0) {
    WriteCopied(d - len2 + 1, 0, len2);
    return;
  }
  if (len2 == 1) {
    d -= len1;
    c1 -= len1;
    BlockMove(d + 1, c1 + 1, len1);
    WriteElement(Word(d), AuxElements[std::size_t(c2)]);
    return;
  }
  while (!Aborted()) {
    int w1 = 0, w2 = 0;
    bool done = false;
    do {
      if (KeyLess(CopyKey(c2), ElementKey(c1))) {
        MoveElement(Word(d--), Word(c1--));
        ++w1;
        w2 = 0;
        if (--len1 == 0) { done = true; break; }
      } else {
        WriteElement(Word(d--), AuxElements[std::size_t(c2--)]);
        ++w2;
        w1 = 0;
        if (--len2 == 1) { done = true; break; }
      }
    } while (!Aborted() && std::max(w1, w2) < g);
    if (done) break;
    do {
      w1 = len1 - GallopRight(CopyKey(c2), ElementKey, base1, len1, len1 - 1);
      if (w1 != 0) {
        d -= w1;
        c1 -= w1;
        len1 -= w1;
        BlockMove(d + 1, c1 + 1, w1);
        if (len1 == 0) { done = true; break; }
      }
      WriteElement(Word(d--), AuxElements[std::size_t(c2--)]);
      if (--len2 == 1) { done = true; break; }
      w2 = len2 - GallopLeft(ElementKey(c1), CopyKey, 0, len2, len2 - 1);
      if (w2 != 0) {
        d -= w2;
        c2 -= w2;
        len2 -= w2;
        WriteCopied(d + 1, c2 + 1, w2);
        if (len2 <= 1) { done = true; break; }
      }
      MoveElement(Word(d--), Word(c1--));
      if (--len1 == 0) { done = true; break; }
      g = Word(g - 1);
    } while (!Aborted() && (w1 >= kMinGallop || w2 >= kMinGallop));
    if (done) break;
    g = Word(g + 2);
  }
  if (len2 == 1) {
    d -= len1;
    c1 -= len1;
    BlockMove(d + 1, c1 + 1, len1);
    WriteElement(Word(d), AuxElements[std::size_t(c2)]);
  } else {
    WriteCopied(d - len2 + 1, 0, len2);
  }
}

// Merges two neighbouring runs after trimming the elements already in place.
void GallopMergeRuns(const TimRun& lower, const TimRun& upper) {
  int base1 = lower.Start, len1 = lower.Length;
  const int base2 = upper.Start;
  int len2 = upper.Length;
  const int t = GallopRight(ElementKey(base2), ElementKey, base1, len1, 0);
  base1 += t;
  len1 -= t;
  if (len1 == 0) return;
  len2 = GallopLeft(ElementKey(base1 + len1 - 1), ElementKey, base2, len2, len2 - 1);
  if (len2 == 0) return;
  if (len2 < len1) {
    MergeHigh(base1, len1, base2, len2);
  } else {
    MergeLow(base1, len1, base2, len2);
  }
}

// Merges the stack down to one run, the shorter neighbour of the top first.
void ForceCollapse(std::vector<TimRun>& runs) {
  while (runs.size() > 1 && !Aborted()) {
    int m = int(runs.size()) - 2;
    if (m > 0 && Len(runs, m - 1) < Len(runs, m + 1)) --m;
    JoinRuns(runs, m, GallopMergeRuns);
  }
}

}  // namespace

int TimMinrun(int n) {
  int top = 0;
  while ((n >> top) != 0) ++top;
  const int shift = std::max(top, kMinrunBits) - kMinrunBits;
  const bool cut = (n & ((1 << shift) - 1)) != 0;
  return (n >> shift) + (cut ? 1 : 0);
}

int MinRunLength(int n) {
  int r = 0;
  while (n >= kMinMerge) {
    r |= n & 1;
    n >>= 1;
  }
  return n + r;
}

bool TimInvariantHolds(const std::vector<TimRun>& runs) {
  const int k = int(runs.size());
  if (k <= 1) return true;
  if (k == 2) return Len(runs, 1) < Len(runs, 0);
  return Len(runs, k - 3) > Len(runs, k - 2) + Len(runs, k - 1) && Len(runs, k - 2) > Len(runs, k - 1);
}

void TimCollapse(std::vector<TimRun>& runs, int n, TimRunMerge merge) {
  for (;;) {
    const int k = int(runs.size());
    if (k < 2) return;
    if (k == 2) {
      if (Len(runs, 0) + Len(runs, 1) == n || Len(runs, 1) >= Len(runs, 0)) JoinRuns(runs, 0, merge);
      return;
    }
    const int B = Len(runs, k - 3), C = Len(runs, k - 2), D = Len(runs, k - 1);
    const bool abc = k >= 4 && Len(runs, k - 4) <= B + C;
    const bool bcd = B <= C + D || abc;
    const bool cd = C <= D;
    if (!bcd && !cd) return;
    if (bcd && !cd) {
      JoinRuns(runs, k - 3, merge);
    } else {
      JoinRuns(runs, k - 2, merge);
    }
  }
}

bool MergeCollapse(std::vector<TimRun>& runs, TimRunMerge merge) {
  while (runs.size() > 1) {
    int m = int(runs.size()) - 2;
    if ((m > 0 && Len(runs, m - 1) <= Len(runs, m) + Len(runs, m + 1)) ||
        (m > 1 && Len(runs, m - 2) <= Len(runs, m) + Len(runs, m - 1))) {
      if (Len(runs, m - 1) < Len(runs, m + 1)) --m;
    } else if (Len(runs, m + 1) < Len(runs, m)) {
      return true;
    }
    JoinRuns(runs, m, merge);
    if (Aborted()) return false;
  }
  return true;
}

void Timsort() {
  CompactState s;
  s.n = ColumnCount();
  s.minrun = TimMinrun(s.n);
  for (int call = 0; call < 3; ++call) {
    const bool more = TimPushNext(s);
    if (Aborted() || !more) return;
  }
  while (!Aborted()) {
    if (!TimInvariantHolds(s.runs)) {
      TimCollapse(s.runs, s.n, SimpleMergeRuns);
    } else if (!TimPushNext(s)) {
      return;
    }
  }
}

void GallopingTimsort() {
  const int n = ColumnCount();
  int remaining = n;
  const int minRun = MinRunLength(n);
  int lo = 0;
  std::vector<TimRun> runs;
  while (!Aborted()) {
    int runLen = CountRunAndMakeAscending(lo, n);
    if (runLen < minRun) {
      const int force = std::min(minRun, remaining);
      BinaryInsertionSort(Word(lo), Word(lo + force - 1), Word(lo + runLen), kWithMoves);
      if (Aborted()) return;
      runLen = force;
    }
    runs.push_back({Word(lo), Word(runLen)});
    if (!MergeCollapse(runs, GallopMergeRuns)) return;
    lo += runLen;
    if (runLen == remaining) {
      ForceCollapse(runs);
      return;
    }
    remaining -= runLen;
  }
}

}  // namespace ord
