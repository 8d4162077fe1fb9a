// The power-of-two merges. Positions and sums are int: lo + s + 2^(k+1) passes 65535
// at large n.

#include "sorts/merge/power_of_two_merges.h"

#include <algorithm>
#include <cmath>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/common/binary_insertion_sort.h"
#include "sorts/common/block_swap.h"

namespace ord {

namespace {

// Below this many elements (level k < 4) the recursive merge sorts by binary insertion.
constexpr int kSmallestSelectLevel = 4;

int Power(int k) { return int(PowersOfTwo[k]); }

}  // namespace

int PowerLevel(int len) { return int(std::log(double(len)) / Ln2); }

void IterativePowerMerge(Word lo, Word hi) {
  for (int k = PowerLevel(hi - lo + 1);; --k) {
    // One level: blocks of 2^(k+1) from lo on, each offset within the range.
    for (int s = 0; s <= hi - lo; s += Power(k + 1)) {
      const int blockStart = lo + s;
      const int end = std::min<int>(hi, blockStart + Power(k + 1));
      int b = std::min<int>(blockStart, hi - 1);
      bool levelEnds = false;
      while (LessEqualStable(Word(b), Word(b + 1))) {
        ++b;
        if (b == end) {
          levelEnds = true;
          break;
        }
      }
      if (levelEnds) break;
      // e: the last position of the block's first run; select 2^k from both runs.
      const int e = b;
      int i = 0;
      int j = 0;
      while (i + j < Power(k)) {
        if (blockStart + i < e && LessEqualStable(Word(blockStart + i), Word(e + 1 + j))) {
          ++i;
        } else if (e + j != end) {
          ++j;
        } else {
          ++i;
        }
      }
      if (e > blockStart + i && e + j <= hi) BlockSwap(Word(blockStart + i), Word(e + 1), Word(e + j));
    }
    if (k == 0) break;
  }
  BinaryInsertionSort(lo, hi, Word(lo + 1), kWithMoves);
}

void RecursivePowerMerge(Word lo0, Word mid0, Word hi0) {
  TStackemulator frames(3);
  int lo = lo0, mid = mid0, hi = hi0;
  // The next frame into lo, mid, hi; false when the bottom frame came off.
  const auto pop = [&] {
    Word a = 0, b = 0, c = 0;
    frames.Pop3(a, b, c);
    lo = a;
    mid = b;
    hi = c;
    return !frames.IsEmpty();
  };
  for (;;) {
    const int len = hi - lo + 1;
    const int k = PowerLevel(len) - 1;
    if (k < kSmallestSelectLevel) {
      BinaryInsertionSort(Word(lo), Word(hi), Word(lo + 1), kWithMoves);
      if (Aborted() || !pop()) return;
      continue;
    }
    const int P = Power(k);
    // The P smallest: i from the left run, j from the right one. The comparison comes
    // before the bound test, so it may look at the first element past a run.
    int i = 0;
    int j = 0;
    while (i + j < P) {
      if (LessEqualStable(Word(lo + i), Word(mid + 1 + j)) && lo + i <= mid) {
        ++i;
      } else if (j != hi - mid) {
        ++j;
      } else {
        ++i;
      }
    }
    BlockSwap(Word(lo + i), Word(mid + 1), Word(mid + j));
    if (Aborted()) return;
    if (lo + P <= mid + j) frames.Push3(Word(lo + P), Word(mid + j), Word(hi));
    if (Aborted()) return;
    if (0 < i && i < P) {
      mid = lo + i - 1;
      hi = lo + P - 1;
    } else if (!pop()) {
      return;
    }
  }
}

}  // namespace ord
