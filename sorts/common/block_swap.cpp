// The sixteen ways of exchanging two adjacent blocks, and the helpers they share.
// Positions are computed in int and narrowed to Word only at the primitives.

#include "sorts/common/block_swap.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/run_state.h"

namespace ord {

namespace {

constexpr int kBlockSwapOptions = 16;
constexpr int kLastPosition = std::numeric_limits<Word>::max();

// One exchange: block A of n elements at first.., block B of m elements right behind.
struct Blocks {
  int first;
  int n;
  int m;
  int mid() const { return first + n; }
  int last() const { return first + n + m - 1; }
  int length() const { return n + m; }
};

// Ends a cycle that started by holding the element of `origin`: the held record fills
// the hole. When nothing moved the hole is still origin and holds that very element.
void PutBack(int hole, int origin, const TSortElement& held) {
  if (hole != origin) WriteElement(Word(hole), held);
}

void SwapWholeBlocks(const Blocks& b) {
  SwapEqualBlocks(Word(b.first), Word(b.mid() - 1), Word(b.mid()));
}

// Option 0. The shorter block waits in AuxElements while the longer one shifts over it.
// The write-back is never cut short: after an abort the buffered records go onto the
// slots whose element the shifting has left standing twice.
void ExSitu(const Blocks& b) {
  assert(AuxElements.size() >= std::size_t(std::min(b.n, b.m)));
  if (b.n < b.m) {
    for (int k = 0; k < b.n; ++k) ReadElement(Word(b.first + k), AuxElements[k]);
    const int moved = MoveRun(Word(b.first), Word(b.mid()), Word(b.m));
    // B[k], k < moved, now stands at first+k; its old copies from here on are spare.
    const int spare = std::max(b.mid(), b.first + moved);
    const int count = std::min(moved, b.n);
    for (int k = 0; k < count; ++k) WriteElement(Word(spare + k), AuxElements[k]);
  } else {
    for (int k = 0; k < b.m; ++k) ReadElement(Word(b.mid() + k), AuxElements[k]);
    int shifted = 0;
    for (int k = b.n - 1; k >= 0 && !Aborted(); --k, ++shifted)
      MoveElement(Word(b.first + b.m + k), Word(b.first + k));
    // A[k], k >= n-shifted, now stands at first+m+k; the lowest old copies are spare,
    // and the overwritten tail of B is what is missing.
    const int spare = b.first + b.n - shifted;
    const int count = std::min(shifted, b.m);
    for (int k = 0; k < count; ++k)
      WriteElement(Word(spare + k), AuxElements[b.m - count + k]);
  }
}

// n passes: the last element of what is left of A travels to the end of the part not
// yet finished (m moves each).
void CarryAToEnd(const Blocks& b) {
  for (int k = 0; k < b.n && !Aborted(); ++k)
    RotateLeftByOne(Word(b.first + b.n - 1 - k), Word(b.last() - k));
}

// m passes: the first element of what is left of B travels to the front (n moves each).
void CarryBToFront(const Blocks& b) {
  for (int k = 0; k < b.m && !Aborted(); ++k)
    RotateRightByOne(Word(b.first + k), Word(b.mid() + k));
}

// Option 1: each element of the shorter block is carried across the longer one.
void CarryShorter(const Blocks& b) {
  if (b.n == b.m) {
    SwapWholeBlocks(b);
  } else if (b.n < b.m) {
    CarryAToEnd(b);
  } else {
    CarryBToFront(b);
  }
}

// Option 2: each element of the longer block is carried across the shorter one.
void CarryLonger(const Blocks& b) {
  if (b.n == b.m) {
    SwapWholeBlocks(b);
  } else if (b.n > b.m) {
    CarryAToEnd(b);
  } else {
    CarryBToFront(b);
  }
}

// `times` rotations of the whole range by one place (L+1 moves each).
void RotateWhole(const Blocks& b, bool leftward, int times) {
  for (int k = 0; k < times && !Aborted(); ++k) {
    if (leftward) {
      RotateLeftByOne(Word(b.first), Word(b.last()));
    } else {
      RotateRightByOne(Word(b.first), Word(b.last()));
    }
  }
}

constexpr bool kLeftward = true;
constexpr bool kRightward = false;

// Option 3: min(n, m) whole-range rotations; equal blocks are swapped.
void RotateShorterWay(const Blocks& b) {
  if (b.n == b.m) {
    SwapWholeBlocks(b);
  } else if (b.n < b.m) {
    RotateWhole(b, kLeftward, b.n);
  } else {
    RotateWhole(b, kRightward, b.m);
  }
}

// Option 4: as option 3, but equal blocks take m right rotations.
void RotateShorterWayOnly(const Blocks& b) {
  if (b.n < b.m) {
    RotateWhole(b, kLeftward, b.n);
  } else {
    RotateWhole(b, kRightward, b.m);
  }
}

// Option 5: max(n, m) whole-range rotations, always the long way round.
void RotateLongerWay(const Blocks& b) {
  if (b.n > b.m) {
    RotateWhole(b, kLeftward, b.n);
  } else {
    RotateWhole(b, kRightward, b.m);
  }
}

// Notes every element's destination, relative to first, in its TargetSlot: B gets
// 0..m-1, A gets m..L-1. A scratch field, so neither counted nor drawn.
void NumberDestinations(const Blocks& b) {
  for (int k = 0; k < b.m; ++k) Elements[b.mid() + k].TargetSlot = Word(k);
  for (int k = 0; k < b.n; ++k) Elements[b.first + k].TargetSlot = Word(b.m + k);
}

// The position in first..last whose TargetSlot is `slot`, or -1.
int FindTarget(const Blocks& b, int slot) {
  for (int q = b.first; q <= b.last(); ++q)
    if (Elements[q].TargetSlot == slot) return q;
  return -1;
}

// Option 6: holds one element and fills the hole it leaves by moves along its cycle;
// a closed cycle is left for the first element not yet in place.
void FillHolesByMoves(const Blocks& b) {
  NumberDestinations(b);
  TSortElement held;
  int hole = b.first;
  ReadElement(Word(hole), held);
  for (int step = 1; step < b.length() && !Aborted(); ++step) {
    const int source = FindTarget(b, hole - b.first);
    if (source >= 0) {
      MoveElement(Word(hole), Word(source));
      hole = source;
      continue;
    }
    WriteElement(Word(hole), held);
    int next = b.first;
    while (next <= b.last() && Elements[next].TargetSlot == next - b.first) ++next;
    // A rotation has no fixed point, so an unplaced element remains while steps do.
    assert(next <= b.last());
    if (next > b.last()) return;
    ReadElement(Word(next), held);
    hole = next;
  }
  WriteElement(Word(hole), held);
}

// Option 7: swaps into each position, from first on, the element destined for it.
void PlaceBySwaps(const Blocks& b) {
  NumberDestinations(b);
  for (int k = 0; k + 1 < b.length() && !Aborted(); ++k) {
    int source = b.first + k;  // earlier positions hold the destinations 0..k-1
    while (Elements[source].TargetSlot != k) ++source;
    assert(source <= b.last());
    SwapElementsAlways(Word(b.first + k), Word(source), kDraw);
  }
}

// Option 8: reverse A, reverse B, reverse the whole.
void ThreeReversals(const Blocks& b) {
  ReverseRange(Word(b.first), Word(b.mid() - 1), kDraw);
  ReverseRange(Word(b.mid()), Word(b.last()), kDraw);
  ReverseRange(Word(b.first), Word(b.last()), kDraw);
}

// Option 9: one loop along the cycles with a carried and a displaced record. Within a
// cycle the leader's slot holds a stale copy and the carried element is missing, so an
// abort there writes the carried record onto the leader.
void OneLoop(const Blocks& b) {
  const int length = b.length();
  TSortElement carried, displaced;
  int source = 0, leader = 0;  // relative positions
  ReadElement(Word(b.first), carried);
  for (int step = 0; step < length; ++step) {
    if (Aborted()) {
      if (source != leader) WriteElement(Word(b.first + leader), carried);
      return;
    }
    const int target = source >= b.n ? source - b.n : length + source - b.n;
    ReadElement(Word(b.first + target), displaced);
    WriteElement(Word(b.first + target), carried);
    CopyRecord(displaced, carried);
    if (target != leader) {
      source = target;
      continue;
    }
    // The next cycle starts after the last source; after the last cycle this reads the
    // slot behind the range (a spare slot, counted like the others).
    leader = source + 1;
    source = leader;
    const int next = b.first + leader;
    if (next <= kLastPosition && std::size_t(next) < Elements.size())
      ReadElement(Word(next), carried);
  }
}

// Option 10: cycle leaders at consecutive positions from first; each hole is filled
// from n places to its right, or m places to its left across the end of the range.
void CycleLeader(const Blocks& b) {
  const int lastOfB = b.first + b.m - 1;  // the holes B's elements end up in
  int placed = 0;
  for (int leader = b.first; placed < b.length(); ++leader) {
    TSortElement held;
    ReadElement(Word(leader), held);
    int hole = leader;
    for (;;) {
      if (Aborted()) {
        PutBack(hole, leader, held);
        return;
      }
      const int source = hole <= lastOfB ? hole + b.n : hole - b.m;
      if (source == leader) break;
      MoveElement(Word(hole), Word(source));
      hole = source;
      ++placed;
    }
    WriteElement(Word(hole), held);
    ++placed;
  }
}

// Option 11: Gries-Mills; swaps the shorter block with the far end of the longer one,
// which finishes it, until the two rest blocks are equally long.
void GriesMills(const Blocks& whole) {
  const int mid = whole.mid();
  int first = whole.first, last = whole.last();
  int n = whole.n, m = whole.m;
  while (!Aborted()) {
    if (n < m) {
      SwapEqualBlocks(Word(first), Word(first + n - 1), Word(last - n + 1));
      last -= n;
    } else {
      SwapEqualBlocks(Word(first), Word(first + m - 1), Word(mid));
      if (n == m) return;
      first += m;
    }
    n = mid - first;
    m = last - mid + 1;
  }
}

// Option 12: juggling over gcd(L, n) cycles, the cycle of first+g-1 first.
void Juggling(const Blocks& b) {
  const int length = b.length(), end = b.last() + 1;
  const int cycles = Gcd(Word(b.n), Word(b.m));  // = gcd(L, n); L may not fit a Word
  for (int c = cycles - 1; c >= 0; --c) {
    const int start = b.first + c;
    TSortElement held;
    ReadElement(Word(start), held);
    int hole = start, source = start + b.n;
    while (source != start) {
      if (Aborted()) {
        PutBack(hole, start, held);
        return;
      }
      MoveElement(Word(hole), Word(source));
      hole = source;
      source += end - source > b.n ? b.n : b.n - length;
    }
    WriteElement(Word(hole), held);
  }
}

// Option 13: three-way cyclic block exchanges and equal-block swaps, each round leaving
// a smaller rotation of a left block of n and a right block of m from first on. The end
// of that rest range moves with it.
void HybridRotation(const Blocks& whole) {
  int first = whole.first, n = whole.n, m = whole.m;
  while (n > 0 && m > 0 && !Aborted()) {
    const int end = first + n + m;
    if (n <= m && 2 * n > m) {
      if (m != n)
        CycleThreeBlocks(Word(first), Word(first + m - n), Word(first + n), Word(first + m));
      SwapEqualBlocks(Word(first + m - n), Word(first + n - 1), Word(first + 2 * m - n));
      first += m - n;
      m -= n;
      n -= m;
    } else if (n <= m) {
      CycleThreeBlocks(Word(first), Word(first + n), Word(first + n), Word(first + m));
      first += n;
      m -= 2 * n;
    } else if (2 * m > n) {
      CycleThreeBlocks(Word(first + 2 * m), Word(end), Word(first + m), Word(first + 2 * m - n));
      SwapEqualBlocks(Word(first), Word(first + 2 * m - n - 1), Word(first + n));
      first += m;
      n -= m;
      m -= n;
    } else {
      CycleThreeBlocks(Word(first + n), Word(end), Word(first + m), Word(first));
      first += 2 * m;
      n -= 2 * m;
    }
  }
}

// Option 14: the cycle-leader rotation seen as a right shift by m: each hole is filled
// from m places to its left, wrapping round the range (same moves as option 10).
void RightShift(const Blocks& b) {
  const int length = b.length();
  int moved = 0;
  for (int leader = b.first;; ++leader) {
    TSortElement held;
    ReadElement(Word(leader), held);
    int hole = leader;
    for (;;) {
      int source = hole - b.m;  // signed: may lie before first, even before 0
      if (Aborted()) {
        PutBack(hole, leader, held);
        return;
      }
      while (source < b.first) source += length;
      if (source == leader) break;
      MoveElement(Word(hole), Word(source));
      ++moved;
      hole = source;
    }
    WriteElement(Word(hole), held);
    if (++moved == length) return;
  }
}

// Option 15: swaps the min(n, m) elements on both sides of the boundary, which
// finishes the side of the shorter block, until nothing is left.
void BoundarySwaps(const Blocks& whole) {
  int first = whole.first, n = whole.n, m = whole.m;
  for (int d = std::min(n, m); d > 0 && !Aborted(); d = std::min(n, m)) {
    const int boundary = first + n;
    for (int k = 0; k < d && !Aborted(); ++k)
      SwapElementsAlways(Word(boundary + k), Word(boundary + k - d), kDraw);
    if (n < m) {
      first += d;
      m -= d;
    } else {
      n -= d;
    }
  }
}

using BlockSwapWay = void (*)(const Blocks&);

// Indexed by RadioGroup7's item.
constexpr BlockSwapWay kWays[kBlockSwapOptions] = {
    ExSitu,           CarryShorter,   CarryLonger, RotateShorterWay,
    RotateShorterWayOnly, RotateLongerWay, FillHolesByMoves, PlaceBySwaps,
    ThreeReversals,   OneLoop,        CycleLeader, GriesMills,
    Juggling,         HybridRotation, RightShift,  BoundarySwaps,
};

}  // namespace

void BlockSwap(Word first, Word mid, Word last) {
  if (mid <= first || mid > last) return;
  const Blocks blocks{first, mid - first, last - mid + 1};
  if (Ctl.CheckBox23.Checked() && blocks.n == blocks.m) {
    SwapWholeBlocks(blocks);
    return;
  }
  const int option = Ctl.RadioGroup7.ItemIndex();
  if (option < 0 || option >= kBlockSwapOptions) return;
  kWays[option](blocks);
}

void SwapEqualBlocks(Word first, Word lastOfFirst, Word secondFirst) {
  for (int i = first; i <= lastOfFirst && !Aborted(); ++i)
    SwapElementsAlways(Word(i), Word(secondFirst + (i - first)), kDraw);
}

void RotateLeftByOne(Word first, Word last) {
  if (first >= last) return;
  TSortElement held;
  ReadElement(first, held);
  int hole = first;
  for (int j = first + 1; j <= last && !Aborted(); ++j) {
    MoveElement(Word(j - 1), Word(j));
    hole = j;
  }
  PutBack(hole, first, held);
}

void RotateRightByOne(Word first, Word last) {
  if (first >= last) return;
  TSortElement held;
  ReadElement(last, held);
  int hole = last;
  for (int j = last - 1; j >= first && !Aborted(); --j) {
    MoveElement(Word(j + 1), Word(j));
    hole = j;
  }
  PutBack(hole, last, held);
}

Word MoveRun(Word destination, Word source, Word count) {
  Word moved = 0;
  for (; moved < count && !Aborted(); ++moved)
    MoveElement(Word(destination + moved), Word(source + moved));
  return moved;
}

void CycleThreeBlocks(Word i, Word iEnd, Word a, Word b) {
  for (; i != iEnd && !Aborted(); ++i, ++a, ++b) {
    TSortElement held;
    ReadElement(i, held);
    MoveElement(i, a);
    MoveElement(a, b);
    WriteElement(b, held);
  }
}

Word Gcd(Word x, Word y) {
  while (y != 0) {
    const Word rest = Word(x % y);
    x = y;
    y = rest;
  }
  return x;
}

void ReverseRange(Word first, Word last, bool drawn) {
  for (int lo = first, hi = last; lo < hi; ++lo, --hi) {
    if (!drawn) {
      std::swap(Elements[lo].Key, Elements[hi].Key);
      continue;
    }
    if (Aborted()) return;
    SwapElementsAlways(Word(lo), Word(hi), kDraw);
  }
}

}  // namespace ord
