// The block and partition merges. Positions are int; frames hold 16-bit values.

#include "sorts/merge/block_partition_merge.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <cstddef>

#include "engine/parameters.h"
#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/common/block_swap.h"
#include "sorts/merge/simple_merge.h"

namespace ord {

namespace {


void BlockMerge(int lo, int mid, int hi) {
  const int s = BlockPartitionLength(hi - lo + 1, BlockPartitionMode::Block);
  while (!Aborted() && lo <= mid && mid < hi) {
    // The s smallest: i from the left run lo..mid, j from the right run mid+1..hi;
    // a tie takes the left element.
    int i = 0;
    int j = 0;
    while (i + j < s && lo + i <= mid && mid + 1 + j <= hi) {
      if (LessEqualStable(Word(lo + i), Word(mid + 1 + j))) {
        ++i;
      } else {
        ++j;
      }
    }
    // The j right elements go in front of the left rest: lo..lo+i+j-1 are the
    // smallest, two runs, and final once merged. When a run is used up here, the rest
    // of the other one is in order behind them and the loop ends.
    BlockSwapInt(lo + i, mid + 1, mid + j);
    if (Aborted()) return;
    if (i > 0 && j > 0) SimpleMerge(lo, lo + i - 1, lo + i + j - 1);
    lo += i + j;
    mid += j;
  }
}

void PartitionMerge(int lo0, int mid0, int hi0) {
  const int s = BlockPartitionLength(hi0 - lo0 + 1, BlockPartitionMode::Partition);
  TStackemulator frames(3);
  int lo = lo0, mid = mid0, hi = hi0;
  const auto pop = [&] {
    Word a = 0, b = 0, c = 0;
    frames.Pop3(a, b, c);
    lo = a;
    mid = b;
    hi = c;
    return !frames.IsEmpty();
  };
  for (;;) {
    if (Aborted()) return;
    if (hi - lo + 1 <= s) {
      SimpleMerge(lo, mid, hi);
      if (!pop()) return;
      continue;
    }
    int leftEnd = 0;   // the left elements lo..leftEnd-1 stay in front
    int rightEnd = 0;  // the right elements mid+1..rightEnd-1 go in front of the rest
    int pivot = 0;     // the final place of the pivot
    if (mid - lo + 1 >= hi - mid) {
      // The median of the left run, before the right elements not smaller than it.
      const int m = (lo + mid) / 2;
      int a = mid + 1, count = hi - mid;
      while (count > 0) {
        const int half = count / 2;
        if (Less(Word(a + half), Word(m))) {
          a += half + 1;
          count -= half + 1;
        } else {
          count = half;
        }
      }
      leftEnd = m;
      rightEnd = a;
      pivot = m + (a - mid - 1);
    } else {
      // The median of the right run, behind the left elements not greater than it.
      const int m = (mid + 1 + hi) / 2;
      int a = lo, count = mid - lo + 1;
      while (count > 0) {
        const int half = count / 2;
        if (LessEqualStable(Word(a + half), Word(m))) {
          a += half + 1;
          count -= half + 1;
        } else {
          count = half;
        }
      }
      leftEnd = a;
      rightEnd = m + 1;
      pivot = a + (m - mid - 1);
    }
    // leftEnd..mid change places with mid+1..rightEnd-1; the pivot is then final.
    BlockSwapInt(leftEnd, mid + 1, rightEnd - 1);
    if (Aborted()) return;
    // The back pair: the left elements after the pivot (they end where the moved
    // right elements ended) and the right ones behind them.
    const int backLo = pivot + 1;
    const int backMid = rightEnd - 1;
    if (backLo <= backMid && backMid < hi) frames.Push3(Word(backLo), Word(backMid), Word(hi));
    // The front pair: lo..leftEnd-1 with the moved right elements before the pivot.
    if (lo < leftEnd && pivot - 1 >= leftEnd) {
      mid = leftEnd - 1;
      hi = pivot - 1;
    } else if (!pop()) {
      return;
    }
  }
}

}  // namespace

int BlockPartitionLength(int len, BlockPartitionMode mode) {
  // In 64 bits: a parameter near the largest int must not wrap.
  std::int64_t s = std::max(1, int(std::sqrt(double(len))));
  if (mode == BlockPartitionMode::Partition) s += std::max(0, params::BlockSizeParameter);
  return int(std::min<std::int64_t>(s, len));
}

void BlockPartitionMerge(int lo, int mid, int hi, BlockPartitionMode mode) {
  if (mode == BlockPartitionMode::Block) {
    BlockMerge(lo, mid, hi);
  } else {
    PartitionMerge(lo, mid, hi);
  }
}

}  // namespace ord
