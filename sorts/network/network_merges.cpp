// The merges and passes the sorting networks share (see network_merges.h).

#include "sorts/network/network_merges.h"

#include <cassert>

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/random.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"

namespace ord {

// With the option on, keys 3 at i and 8 at j in a descending pair are passed as (j, i) ascending:
// 8 counts as the first element, is too large for it, and the exchange puts 8 at i.
bool NetworkCompareExchange(Word i, Word j, bool ascending, bool visual) {
  if (ascending || !Ctl.CheckBox17.Active()) return CompareExchange(i, j, ascending, visual);
  return CompareExchange(j, i, kAscending, visual);
}

void SimpleBitonicMerge(Word lo, Word hi, bool ascending) {
  // The whole range is held before the first write, because the merge reads from both ends and
  // would otherwise overwrite elements it still needs.
  for (int p = lo; p <= hi; ++p) MoveToBuffer(Word(p), Word(p));
  MergeHeldBitonic(AuxElements.data() + lo, lo, hi, ascending,
                   [](Word p, const TSortElement& record) { WriteElement(p, record); });
}

void HalfCleanerMerge(Word lo, Word hi, bool ascending, PairWorkers* workers) {
  // d is the length less one, so the doubling stops at half the length: for 8 elements d = 7 and e
  // ends at 4.
  const int d = hi - lo;
  int e = 1;
  while (2 * e < d) e *= 2;
  for (; e >= 1; e /= 2) {
    // The flag leaves both loops without returning, so that OffsetEnd and StageEnd still run for
    // pairs already handed to workers.
    bool aborted = false;
    for (int t = 0; t < e && !aborted; ++t) {
      // For 8 elements and e = 2, offset 0 gives the pairs (0,2) and (4,6), offset 1 gives (1,3)
      // and (5,7).
      for (int g = t; g + e <= d; g += 2 * e) {
        if (Aborted()) {
          aborted = true;
          break;
        }
        const Word i = Word(lo + g);
        const Word k = Word(lo + g + e);
        if (workers != nullptr)
          workers->Pair(i, k, ascending);
        else
          NetworkCompareExchange(i, k, ascending, kInteractive);
      }
      if (workers != nullptr) workers->OffsetEnd();
    }
    if (workers != nullptr) workers->StageEnd();  // also on an abort: the pairs end
    if (aborted) return;
  }
}

void HalfCleanerMergeSerial(Word lo, Word hi, bool ascending) {
  HalfCleanerMerge(lo, hi, ascending, nullptr);
}

// The comparators of a range come before its halves and the halves are independent, so the stack
// holds only ranges still to be done and needs no state word.
void RecursiveHalfCleanerMerge(Word lo, Word hi, bool ascending, HalfOrder order) {
  TStackemulator stack(2);  // bottom frame (0, 0)
  for (;;) {
    const int m = (lo + hi) / 2;
    const int c = m - lo + 1;
    for (int i = lo; i <= m; ++i) {
      if (Aborted()) return;
      NetworkCompareExchange(Word(i), Word(i + c), ascending, kInteractive);
    }
    const bool firstSplits = m - lo + 1 >= 2;
    const bool secondSplits = hi - m >= 2;
    bool firstHalfNext = order != HalfOrder::SecondHalfFirst;
    // The draw is made only when both halves will be pushed; otherwise there is no order to
    // choose.
    if (order == HalfOrder::Random && firstSplits && secondSplits) firstHalfNext = RandomInt(2) == 0;
    // The half to be taken next is pushed last.
    if (firstHalfNext) {
      if (secondSplits) stack.Push2(Word(m + 1), hi);
      if (firstSplits) stack.Push2(lo, Word(m));
    } else {
      if (firstSplits) stack.Push2(lo, Word(m));
      if (secondSplits) stack.Push2(Word(m + 1), hi);
    }
    // A range that pushed nothing takes up the next pending half here; reaching the bottom frame
    // ends the merge.
    stack.Pop2(lo, hi);
    if (stack.IsEmpty(true) || Aborted()) return;
  }
}

// Doubling the stride merges the even-numbered and the odd-numbered elements separately, then
// neighbours across the two are compared. For 0..3 the pairs are (0,2), (1,3), (1,2).
void OddEvenMerge(Word lo, Word hi, Word stride) {
  // Resumption states of a frame (lo, stride·2, state, stride, hi).
  constexpr Word kEnter = 0;
  constexpr Word kAfterFirstMerge = 1;
  constexpr Word kAfterSecondMerge = 2;
  TStackemulator stack(5);  // bottom frame of zeros
  Word state = kEnter;
  for (;;) {
    if (Aborted()) return;
    const int step = 2 * stride;
    if (state == kEnter) {
      if (step < hi - lo) {
        // merge (lo, hi, step) first
        stack.Push5(lo, Word(step), kAfterFirstMerge, stride, hi);
        stride = Word(step);
        continue;
      }
      assert(lo + stride <= hi);
      CompareExchange(lo, Word(lo + stride), kAscending, kInteractive);
    } else if (state == kAfterFirstMerge) {
      // then (lo + stride, hi, step)
      stack.Push5(lo, Word(step), kAfterSecondMerge, stride, hi);
      // Only lo moves by the old stride; hi stays, as it serves merely as a limit.
      lo = Word(lo + stride);
      stride = Word(step);
      state = kEnter;
      continue;
    } else {
      // The first and the last visited element are already in place, so the pairs start one stride
      // in: 0..7 with stride 1 gives (1,2), (3,4), (5,6).
      for (int g = lo + stride; g < hi - stride; g += step) {
        if (Aborted()) return;
        CompareExchange(Word(g), Word(g + stride), kAscending, kInteractive);
      }
    }
    // Receives the saved doubled stride, which goes unused because step is computed anew from
    // stride.
    Word doubled;
    stack.Pop5(lo, doubled, state, stride, hi);
    if (stack.IsEmpty(true)) return;
  }
}

// The stride must be at least 1, or f would not advance. The pairs share no element: 1..6 with
// stride 1 gives (1,2), (3,4), (5,6).
void StridePass(Word first, Word last, Word stride, bool ascending, bool visual) {
  for (int f = first; f + stride <= last; f += 2 * stride) {
    if (Aborted()) return;
    NetworkCompareExchange(Word(f), Word(f + stride), ascending, visual);
  }
}

}  // namespace ord
