// The swap merges. Positions are computed in int: hi1 - k can be -1 when lo1 is 0.

#include "sorts/merge/swap_merges.h"

#include <algorithm>
#include <cassert>

#include "engine/parameters.h"
#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/common/block_swap.h"

namespace ord {

namespace {

// A pending merge of lo1..hi1 with lo2..hi2.
struct Frame {
  int lo1, hi1, lo2, hi2;
};

void Push(TStackemulator& stack, const Frame& f) {
  stack.Push4(Word(f.lo1), Word(f.hi1), Word(f.lo2), Word(f.hi2));
}

// Pops the next frame into f; false when the bottom frame came off (all done).
bool PopNext(TStackemulator& stack, Frame& f) {
  Word lo1, hi1, lo2, hi2;
  stack.Pop4(lo1, hi1, lo2, hi2);
  f = {lo1, hi1, lo2, hi2};
  return !stack.IsEmpty();
}

// A stack that holds the bottom frame of four zeros.
TStackemulator FrameStack() { return TStackemulator(4); }

// The two merges that exchanging k crossing elements leaves: the left run's front with
// the right run's head (now behind it), and the left run's tail (now in front) with the
// right run's rest. Empty parts are not merges.
Frame LeftRest(const Frame& f, int k) { return {f.lo1, f.hi1 - k, f.hi1 - k + 1, f.hi1}; }
Frame RightRest(const Frame& f, int k) { return {f.lo2, f.lo2 + k - 1, f.lo2 + k, f.hi2}; }
bool HasLeftRest(const Frame& f, int k) { return f.hi1 - k >= f.lo1; }
bool HasRightRest(const Frame& f, int k) { return f.hi2 >= f.lo2 + k; }

// The order test of the conditionally stable merges: i may stand before j.
bool InOrder(int i, int j) {
  return StableComparing() ? LessEqualStable(Word(i), Word(j))
                           : KeyLessEqual(Elements[std::size_t(i)].Key, Elements[std::size_t(j)].Key);
}

// --- the cyclic shift of ShiftSwapMerge ---

// Rotates first..first+n+m-1 so that its last m elements lead, by following a table of
// source positions (in the Key fields of AuxElements) along its cycles. The table is
// written by merging the n-block with the m-block; since every element of the m-block
// is smaller, the merge puts the m-block first. Each cycle holds one element and is
// finished before the abort test.
void ShiftCrossing(int first, int n, int m) {
  const int length = n + m;
  const auto source = [](int d) -> std::int32_t& { return AuxElements[std::size_t(d)].Key; };
  int a = first;      // next of the n-block
  int b = first + n;  // next of the m-block
  const int aEnd = first + n;
  const int bEnd = first + length;
  for (int d = 0; d < length; ++d) {
    if (a < aEnd && (b >= bEnd || LessEqualStable(Word(a), Word(b)))) {
      source(d) = a++;
    } else {
      source(d) = b++;
    }
  }
  for (int d0 = 0; d0 < length && !Aborted(); ++d0) {
    if (source(d0) == first + d0) continue;
    TSortElement held;
    ReadElement(Word(first + d0), held);
    int d = d0;
    for (;;) {
      const int s = source(d);
      source(d) = first + d;  // placed
      if (s == first + d0) break;
      MoveElement(Word(first + d), Word(s));
      d = s - first;
    }
    WriteElement(Word(first + d), held);
  }
}

// --- the merges of the two drivers: inclusive runs lo..mid and mid+1..hi ---

void Merge77(Word lo, Word mid, Word hi) { SimpleSwapMerge(lo, mid, Word(mid + 1), hi); }
void Merge78(Word lo, Word mid, Word hi) { ModifiedSimpleSwapMerge(lo, mid, Word(mid + 1), hi); }
void Merge79(Word lo, Word mid, Word hi) { ShiftSwapMerge(lo, mid, Word(mid + 1), hi); }
void Merge87(Word lo, Word mid, Word hi) { EqualRunMerge(lo, mid, Word(mid + 1), hi); }

constexpr MergeRunner kMerges[] = {
    {77, &Merge77},
    {78, &Merge78},
    {79, &Merge79},
    {87, &Merge87},
};

}  // namespace

int CrossSearch(int lo1, int hi1, int lo2, int hi2) {
  assert(lo2 == hi1 + 1);
  int l = 0;
  int h = std::min(hi1 - lo1 + 1, hi2 - lo2 + 1);
  while (l < h) {
    const int m = (l + h) / 2;
    if (!LessEqualStable(Word(hi1 - m), Word(lo2 + m))) {
      l = m + 1;
    } else {
      h = m;
    }
  }
  return l;
}

// The current frame stays current after its exchange: the next step searches it again,
// finds nothing to exchange and pops the merge pushed last.
void SimpleSwapMerge(Word lo1, Word hi1, Word lo2, Word hi2) {
  TStackemulator stack = FrameStack();
  Frame f{lo1, hi1, lo2, hi2};
  for (;;) {
    const int k = CrossSearch(f.lo1, f.hi1, f.lo2, f.hi2);
    if (k == 0) {
      if (!PopNext(stack, f)) break;
    } else {
      SwapEqualBlocks(Word(f.hi1 - k + 1), Word(f.hi1), Word(f.lo2));
      if (HasRightRest(f, k)) Push(stack, RightRest(f, k));
      if (HasLeftRest(f, k)) Push(stack, LeftRest(f, k));
    }
    if (Aborted()) break;
  }
  stack.Clear(/*destroy=*/true);
}

// The leading left elements not greater than the right run's head and the trailing
// right elements not smaller than the left run's last stay; the rest of the left run
// changes places with the right elements before those. The current frame keeps its
// bounds and works on the new layout until nothing moves; the frames pushed on the way
// are merged by then and cost only their searches.
void ModifiedSimpleSwapMerge(Word lo1, Word hi1, Word lo2, Word hi2) {
  TStackemulator stack = FrameStack();
  Frame f{lo1, hi1, lo2, hi2};
  for (;;) {
    int i = 0;
    while (f.lo1 + i <= f.hi1 && InOrder(f.lo1 + i, f.lo2)) ++i;
    int j = 0;
    while (f.hi2 - j >= f.lo2 && InOrder(f.hi1, f.hi2 - j)) ++j;
    BlockSwap(Word(f.lo1 + i), Word(f.lo2), Word(f.hi2 - j));
    const int r = f.hi2 - j - f.lo2 + 1;  // right elements moved
    const int q = f.hi1 - f.lo1 - i + 1;  // left elements moved
    if (r == 0 || q == 0) {
      if (!PopNext(stack, f)) break;
    } else {
      Push(stack, {f.lo1 + i, f.lo1 + i + r - 1, f.lo1 + i + r, f.hi2 - j});
    }
    if (Aborted()) break;
  }
  stack.Clear(/*destroy=*/true);
}

// The crossing blocks X (the left run's last k) and Y (the right run's first k) must
// change places. The first c = min(NUMBER, k) of Y go in front of X by one cyclic
// shift; X then still stands before the rest of Y, and SimpleSwapMerge exchanges those.
// The two outer merges are pushed as in SimpleSwapMerge.
void ShiftSwapMerge(Word lo1, Word hi1, Word lo2, Word hi2) {
  const Word columns = ColumnCount();
  if (AuxElements.size() < columns) AuxElements.resize(columns);
  TStackemulator stack = FrameStack();
  Frame f{lo1, hi1, lo2, hi2};
  for (;;) {
    const int k = CrossSearch(f.lo1, f.hi1, f.lo2, f.hi2);
    if (k > 0) {
      const int shifted = std::clamp(params::CyclicShiftCount, 0, k);
      const int x = f.hi1 - k + 1;  // first of X
      if (shifted > 0) ShiftCrossing(x, k, shifted);
      if (shifted < k && !Aborted()) {
        const int xNow = x + shifted;
        SimpleSwapMerge(Word(xNow), Word(xNow + k - 1), Word(xNow + k), Word(f.lo2 + k - 1));
      }
      if (HasRightRest(f, k)) Push(stack, RightRest(f, k));
      if (HasLeftRest(f, k)) Push(stack, LeftRest(f, k));
    }
    if (!PopNext(stack, f) || Aborted()) break;
  }
  stack.Clear(/*destroy=*/true);
}

// Exchanges the crossing blocks with one rotation through BlockSwap, goes on with the
// left part and keeps the right part on the stack.
void EqualRunMerge(Word lo1, Word hi1, Word lo2, Word hi2) {
  TStackemulator stack = FrameStack();
  Frame f{lo1, hi1, lo2, hi2};
  for (;;) {
    const int k = CrossSearch(f.lo1, f.hi1, f.lo2, f.hi2);
    bool next = false;
    if (k > 0) {
      BlockSwap(Word(f.hi1 - k + 1), Word(f.lo2), Word(f.lo2 + k - 1));
      if (HasRightRest(f, k)) Push(stack, RightRest(f, k));
      if (HasLeftRest(f, k)) {
        f = LeftRest(f, k);
        next = true;
      }
    }
    if (!next && !PopNext(stack, f)) break;
    if (Aborted()) break;
  }
  stack.Clear(/*destroy=*/true);
}

std::span<const MergeRunner> SwapMerges() { return kMerges; }

}  // namespace ord
