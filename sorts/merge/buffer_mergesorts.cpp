// The whole work-area mergesorts 119..124. The recursion runs on an emulated stack:
// a nested run of the same steps on a part of the range suspends the range in a frame
// with its resume point; the bottom frame of zeros ends the sort.

#include <cassert>

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/common/binary_insertion_sort.h"
#include "sorts/common/block_swap.h"
#include "sorts/merge/work_area_merges.h"

namespace ord {

namespace {

// Where a range continues: a fresh range at its start, a suspended one once its nested
// run has finished. A popped 0 is the bottom frame: the sort is over.
enum Resume : Word {
  kDone = 0,
  kStart = 0,
  kFirstSorted = 1,  // the first nested part is sorted
  kSecondSorted = 2, // the second nested part is sorted
  kRestSorted = 3,   // the part sorted in the growing loop is sorted
};

// The current range of a sort and its working words; a frame saves all of them.
struct Range {
  int Lo = 0;
  int Split = 0;   // M, or the growing loop's s / u
  int Split2 = 0;  // entry 124: y, the length of its first sorted part
  int Hi = 0;
  Word Step = kStart;
};

// The recursion of one sort: frames of as many words as the entry's own layout.
class NestedRuns {
 public:
  explicit NestedRuns(int words) : words_(words), stack_(words) {}
  ~NestedRuns() { stack_.Clear(/*destroy=*/true); }

  // Suspends r at resume point `resume` and makes lo..hi the current range; false when
  // an abort came first (the sort then ends).
  bool Descend(Range& r, Word resume, int lo, int hi) {
    if (Aborted()) return false;
    assert(r.Lo >= 0 && r.Split >= 0 && r.Split2 >= 0 && hi - lo >= 1);
    switch (words_) {
      case 4: stack_.Push4(Word(r.Lo), Word(r.Split), Word(r.Hi), resume); break;
      case 5: stack_.Push5(Word(r.Lo), Word(r.Split), Word(r.Split2), Word(r.Hi), resume); break;
      default:
        stack_.Push6(Word(r.Lo), Word(r.Split2), Word(r.Split), 0, Word(r.Hi), resume);
        break;
    }
    r = Range{lo, 0, 0, hi, kStart};
    return true;
  }
  // The current range is finished: the suspended one comes back; false at the bottom.
  bool Return(Range& r) {
    Word lo = 0, split = 0, split2 = 0, unused = 0, hi = 0, resume = 0;
    switch (words_) {
      case 4: stack_.Pop4(lo, split, hi, resume); break;
      case 5: stack_.Pop5(lo, split, split2, hi, resume); break;
      default: stack_.Pop6(lo, split2, split, unused, hi, resume); break;
    }
    r = Range{lo, split, split2, hi, resume};
    return resume != kDone;
  }

 private:
  int words_;
  TStackemulator stack_;
};

bool LocalStabilising() { return Ctl.CheckBox20.Active(); }

// SwapEqualBlocks on int positions; an empty first block (last < first, as entry 124's
// empty upper part of a two-element range gives) exchanges nothing.
void SwapBlocks(int first, int last, int second) {
  if (last >= first) SwapEqualBlocks(Word(first), Word(last), Word(second));
}

// The growing loop of 119 and 121: while the sorted prefix lo..s does not reach hi,
// the top part behind the work area is sorted and merged into the prefix. Returns
// false when the current range waits for a nested run (r is then the nested range).
// On the way out of the loop s >= hi, or an abort came.
bool GrowPrefix(NestedRuns& runs, Range& r, bool resuming) {
  for (;;) {
    int& s = r.Split;
    if (!resuming) {
      if (s >= r.Hi || Aborted()) return true;
      if (s == r.Hi - 1) {
        BinaryInsertionSort(Word(r.Lo), Word(r.Hi), Word(r.Hi), kWithMoves);
        s = r.Hi;
        return true;
      }
      const int q = (s + r.Hi + 1) / 2;
      if (q + 1 < r.Hi) return !runs.Descend(r, kRestSorted, q + 1, r.Hi);
    }
    resuming = false;
    const int q = (s + r.Hi + 1) / 2;
    BackwardSwapMerge(r.Lo, s, q + 1, r.Hi, s + (r.Hi - q));
    if (Aborted()) return true;
    const int next = SplitPoint(s, r.Hi, /*balanced=*/false);
    s = next == s ? next + 1 : next;
  }
}

// The growing loop of 120 and 122: while the unsorted part lo..u is not empty, its
// lower part is sorted and merged into the sorted suffix.
bool GrowSuffix(NestedRuns& runs, Range& r, bool resuming) {
  for (;;) {
    int& u = r.Split;
    const int x = SplitPoint(r.Lo, u, /*balanced=*/false);
    if (!resuming) {
      if (Aborted()) return true;
      if (r.Lo < x) return !runs.Descend(r, kRestSorted, r.Lo, x);
    }
    resuming = false;
    if (r.Lo == u) {
      BinaryInsertionSort(Word(r.Lo), Word(r.Hi), Word(r.Lo + 1), kWithMoves);
      return true;
    }
    ForwardSwapMerge(r.Lo, x, u + 1, r.Hi, u + r.Lo - x);
    u = u + r.Lo - x - 1;
  }
}

// The outer loop of every sort: `step` runs the current range from its resume point
// and returns true when the range is finished (or an abort came), false when it
// descended into a nested run.
template <typename Steps>
void RunNested(int words, int lo, int hi, Steps step) {
  if (hi <= lo) return;
  NestedRuns runs(words);
  Range r{lo, 0, 0, hi, kStart};
  for (;;) {
    if (!step(runs, r)) continue;
    if (Aborted() || !runs.Return(r)) return;
  }
}

}  // namespace

void BufferMergesort(int lo, int hi) {
  RunNested(4, lo, hi, [](NestedRuns& runs, Range& r) {
    const int a = r.Lo, h = r.Hi;
    switch (r.Step) {
      case kStart: {
        r.Split = SplitPoint(a, h, false) + 1;  // M: M..h holds the larger half
        const int q = (r.Split + h) / 2;
        if (q > r.Split + 1) return !runs.Descend(r, kFirstSorted, r.Split + 1, q);
      }
        [[fallthrough]];
      case kFirstSorted: {
        const int q = (r.Split + h) / 2;
        if (q + 1 < h) return !runs.Descend(r, kSecondSorted, q + 1, h);
      }
        [[fallthrough]];
      case kSecondSorted: {
        const int m = r.Split;
        const int q = (m + h) / 2;
        ForwardSwapMerge(m + 1, q, q + 1, h, a);  // the element at m takes no part
        if (Aborted()) return true;
        r.Split = a + h - m - 1;  // s, the last position of the sorted prefix
        return GrowPrefix(runs, r, /*resuming=*/false);
      }
      default:
        return GrowPrefix(runs, r, /*resuming=*/true);
    }
  });
}

void InverseBufferMergesort(int lo, int hi) {
  RunNested(5, lo, hi, [](NestedRuns& runs, Range& r) {
    const int l = r.Lo, h = r.Hi;
    switch (r.Step) {
      case kStart: {
        r.Split = SplitPoint(l, h, false);  // M: l..M holds the smaller half
        const int q = (l + r.Split) / 2;
        if (q > l) return !runs.Descend(r, kFirstSorted, l, q);
      }
        [[fallthrough]];
      case kFirstSorted: {
        const int q = (l + r.Split) / 2;
        if (q + 1 < r.Split) return !runs.Descend(r, kSecondSorted, q + 1, r.Split);
      }
        [[fallthrough]];
      case kSecondSorted: {
        const int m = r.Split;
        BackwardSwapMerge(l, (l + m) / 2, (l + m) / 2 + 1, m, h);
        if (Aborted()) return true;
        r.Split = l + h - m - 1;  // u, the last unsorted position
        return GrowSuffix(runs, r, /*resuming=*/false);
      }
      default:
        return GrowSuffix(runs, r, /*resuming=*/true);
    }
  });
}

void ThirdsBufferMergesort(int lo, int hi) {
  RunNested(5, lo, hi, [](NestedRuns& runs, Range& r) {
    const int l = r.Lo, h = r.Hi;
    const int m = (h + 2 * l) / 3;
    const int x = l + h - m + 1;  // the last part x..h is one shorter than l..m
    switch (r.Step) {
      case kStart:
        if (l < m) return !runs.Descend(r, kFirstSorted, l, m);
        [[fallthrough]];
      case kFirstSorted:
        if (x < h) return !runs.Descend(r, kSecondSorted, x, h);
        [[fallthrough]];
      case kSecondSorted:
        BackwardSwapMerge(l, m, x, h, m + (h - x + 1));
        if (Aborted()) return true;
        r.Split = m + (h - x + 1);
        return GrowPrefix(runs, r, /*resuming=*/false);
      default:
        return GrowPrefix(runs, r, /*resuming=*/true);
    }
  });
}

void InverseThirdsBufferMergesort(int lo, int hi) {
  RunNested(5, lo, hi, [](NestedRuns& runs, Range& r) {
    const int l = r.Lo, h = r.Hi;
    int m = (h + 2 * l) / 3;
    if (m > l) --m;
    const int x = l + h - m + 1;
    switch (r.Step) {
      case kStart:
        if (l < m) return !runs.Descend(r, kFirstSorted, l, m);
        [[fallthrough]];
      case kFirstSorted:
        if (x < h) return !runs.Descend(r, kSecondSorted, x, h);
        [[fallthrough]];
      case kSecondSorted:
        ForwardSwapMerge(l, m, x, h, x - (m - l + 1));
        if (Aborted()) return true;
        r.Split = x + l - m - 1;  // u: the smallest merged element counts as unsorted
        return GrowSuffix(runs, r, /*resuming=*/false);
      default:
        return GrowSuffix(runs, r, /*resuming=*/true);
    }
  });
}

void StabilisableBufferMergesort(int lo, int hi) {
  RunNested(5, lo, hi, [](NestedRuns& runs, Range& r) {
    const int l = r.Lo, h = r.Hi;
    bool resuming = false;
    switch (r.Step) {
      case kStart: {
        r.Split = SplitPoint(l, h, false);  // M
        const int q = (l + r.Split) / 2;
        if (q > l) return !runs.Descend(r, kFirstSorted, l, q);
      }
        [[fallthrough]];
      case kFirstSorted: {
        const int q = (l + r.Split) / 2;
        if (q + 1 < r.Split) return !runs.Descend(r, kSecondSorted, q + 1, r.Split);
      }
        [[fallthrough]];
      case kSecondSorted: {
        const int m = r.Split;
        const int q = (l + m) / 2;
        const int x = h + l - m;
        SwapBlocks(l, m, x);
        if (Aborted()) return true;
        ForwardSwapMerge(x, x + q - l, x + q - l + 1, h, l);
        if (Aborted()) return true;
        if (LocalStabilising()) StabilizeRange(Word(m + 1), Word(h));
        r.Split = m;  // s
        break;
      }
      default:
        resuming = true;
        break;
    }
    for (;;) {
      int& s = r.Split;
      const int x = (s + h) / 2;
      if (!resuming) {
        if (s >= h || Aborted()) return true;
        if (h - s < 2) {
          BinaryInsertionSort(Word(l), Word(h), Word(s), kWithMoves);
          return true;
        }
        return !runs.Descend(r, kRestSorted, s + 1, h);
      }
      resuming = false;
      const int top = h - (x - s) + 1;  // the top block of x - s elements
      SwapBlocks(s + 1, x, top);
      if (Aborted()) return true;
      BackwardSwapMerge(l, s, top, h, x);
      if (Aborted()) return true;
      if (LocalStabilising()) StabilizeRange(Word(top), Word(h));
      s = x == s ? x + 1 : x;
    }
  });
}

void InverseStabilisableBufferMergesort(int lo, int hi) {
  RunNested(6, lo, hi, [](NestedRuns& runs, Range& r) {
    const int l = r.Lo, h = r.Hi;
    bool resuming = false;
    switch (r.Step) {
      case kStart: {
        r.Split = SplitPoint(l, h, true);  // M
        const int q = (r.Split + h) / 2;
        if (q > r.Split + 1) return !runs.Descend(r, kFirstSorted, r.Split + 1, q);
      }
        [[fallthrough]];
      case kFirstSorted: {
        const int q = (r.Split + h) / 2;
        r.Split2 = q - r.Split;  // y, the length of M+1..q
        if (q + 1 < h) return !runs.Descend(r, kSecondSorted, q + 1, h);
      }
        [[fallthrough]];
      case kSecondSorted: {
        const int m = r.Split;
        const int y = r.Split2;
        const int z = h - (m + h) / 2 - 1;
        SwapBlocks(l, l + h - m - 1, m + 1);
        if (Aborted()) return true;
        BackwardSwapMerge(l, l + y - 1, l + y, l + y + z, h);
        if (Aborted()) return true;
        if (LocalStabilising()) StabilizeRange(Word(l), Word(m));
        r.Split = m;  // u
        break;
      }
      default:
        resuming = true;
        break;
    }
    for (;;) {
      int& u = r.Split;
      const int x = SplitPoint(l, u, false);
      if (!resuming) {
        if (Aborted()) return true;
        if (l < x) return !runs.Descend(r, kRestSorted, x + 1, u);
      }
      resuming = false;
      if (l == u) {
        BinaryInsertionSort(Word(l), Word(h), Word(l + 1), kWithMoves);
        return true;
      }
      SwapBlocks(l, x, u - (x - l));
      if (Aborted()) return true;
      ForwardSwapMerge(l, x, u + 1, h, u + l - x);
      if (Aborted()) return true;
      if (LocalStabilising()) StabilizeRange(Word(l), Word(x));
      u = u + l - x - 1;
    }
  });
}

namespace {
int LastColumn() { return int(ColumnCount()) - 1; }
}  // namespace

void RunBufferMergesort() { BufferMergesort(0, LastColumn()); }
void RunInverseBufferMergesort() { InverseBufferMergesort(0, LastColumn()); }
void RunThirdsBufferMergesort() { ThirdsBufferMergesort(0, LastColumn()); }
void RunInverseThirdsBufferMergesort() { InverseThirdsBufferMergesort(0, LastColumn()); }
void RunStabilisableBufferMergesort() { StabilisableBufferMergesort(0, LastColumn()); }
void RunInverseStabilisableBufferMergesort() { InverseStabilisableBufferMergesort(0, LastColumn()); }

}  // namespace ord
