// The shuffle merges.

#include "sorts/merge/shuffle_merges.h"

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/common/block_swap.h"
#include "sorts/common/perfect_shuffle.h"
#include "sorts/merge/swap_merges.h"

namespace ord {

namespace {

// i may stand before j: equal keys keep their order (by start position with
// "stabil vergleichen").
bool InOrder(int i, int j) {
  return StableComparing() ? LessEqualStable(Word(i), Word(j)) : !Greater(Word(i), Word(j));
}

// Exchanges first..mid-1 with mid..last (inclusive last).
void ExchangeBlocks(int first, int mid, int last) {
  if (mid - first == last - mid + 1) {
    ShuffleBlocks(first, mid - first);
  } else {
    BlockSwap(Word(first), Word(mid), Word(last));
  }
}

void Merge85(Word lo, Word mid, Word hi) { ShuffleStackMerge(lo, mid, hi); }
void Merge86(Word lo, Word mid, Word hi) { ShuffleDirectionMerge(lo, mid, hi); }

constexpr MergeRunner kMerges[] = {
    {85, &Merge85},
    {86, &Merge86},
};

}  // namespace

// X Y becomes y1 x1 y2 x2 .. yk xk by the in-shuffle; unshuffling all but the two ends
// gathers y2..yk in front of x1..x(k-1): Y X.
void ShuffleBlocks(int first, int k) {
  if (k <= 0) return;
  PerfectShuffleInPlace(Word(first), Word(first + 2 * k - 1), /*inShuffle=*/true, kDraw);
  if (k > 1 && !Aborted())
    PerfectShuffleInPlace(Word(first + 1), Word(first + 2 * k - 2), /*inShuffle=*/false, kDraw);
}

// As SimpleSwapMerge, with the crossing blocks exchanged by shuffles; the frames
// (lo1, hi1, lo2, hi2) wait on a PStackemulator. The left part goes on at once.
void ShuffleStackMerge(Word lo, Word mid, Word hi) {
  PStackemulator stack(4);
  int lo1 = lo, hi1 = mid, lo2 = mid + 1, hi2 = hi;
  for (;;) {
    const int k = CrossSearch(lo1, hi1, lo2, hi2);
    bool next = false;
    if (k > 0) {
      ShuffleBlocks(hi1 - k + 1, k);
      if (hi2 >= lo2 + k) stack.Push4(lo2, lo2 + k - 1, lo2 + k, hi2);
      if (hi1 - k >= lo1) {
        const int oldHi1 = hi1;
        hi1 = oldHi1 - k;
        lo2 = oldHi1 - k + 1;
        hi2 = oldHi1;
        next = true;
      }
    }
    if (!next) {
      stack.Pop4(lo1, hi1, lo2, hi2);
      if (stack.IsEmpty()) break;
    }
    if (Aborted()) break;
  }
  stack.Clear(/*destroy=*/true);
}

// Left turn: the left elements that may stand before the right run's head are final;
// the right elements that must stand before the new left head come in front of the
// rest of the left run. Right turn: the mirror image at the back. Each turn fixes at
// least one element.
void ShuffleDirectionMerge(Word lo, Word mid, Word hi) {
  int first = lo, middle = mid, last = hi;  // left run first..middle, right run middle+1..last
  bool leftTurn = true;
  while (first <= middle && middle < last && !Aborted()) {
    if (leftTurn) {
      while (first <= middle && InOrder(first, middle + 1)) ++first;
      if (first > middle) break;
      int j = middle + 1;
      while (j <= last && !InOrder(first, j)) ++j;
      const int moved = j - (middle + 1);
      ExchangeBlocks(first, middle + 1, j - 1);
      first += moved;
      middle += moved;
    } else {
      while (last > middle && InOrder(middle, last)) --last;
      if (last <= middle) break;
      int i = middle;
      while (i >= first && !InOrder(i, last)) --i;
      const int moved = middle - i;
      ExchangeBlocks(i + 1, middle + 1, last);
      last -= moved;
      middle -= moved;
    }
    leftTurn = !leftTurn;
  }
}

std::span<const MergeRunner> ShuffleMerges() { return kMerges; }

}  // namespace ord
