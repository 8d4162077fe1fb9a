// The square-root block merge. Positions are int.

#include "sorts/merge/sqrt_block_merge.h"

#include <algorithm>
#include <cmath>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/common/block_swap.h"
#include "sorts/common/range_quicksort.h"

namespace ord {

namespace {

// Inserts the sorted run blockEnd+1..last into the sorted block first..blockEnd, each
// element held while the greater ones of the block move up by one. The insertion of
// an element is always finished, so an abort leaves no element out of the array.
void InsertByHeldMoves(int first, int blockEnd, int last) {
  for (int k = blockEnd + 1; k <= last; ++k) {
    if (Aborted()) return;
    TSortElement held;
    ReadElement(Word(k), held);
    int hole = k;
    while (hole > first && RecordGreater(Elements[std::size_t(hole - 1)], held)) {
      MoveElement(Word(hole), Word(hole - 1));
      --hole;
    }
    if (hole != k) {
      WriteElement(Word(hole), held);
    }
  }
}

}  // namespace

void SqrtBlockMerge(int lo, int middle, int hi) {
  const int blockLength = std::max(1, int(std::sqrt(double(hi - lo + 1))));
  int mid = middle - 1;  // the left run is lo..mid
  int j = mid;           // right elements mid+1..j already carried along
  while (!Aborted() && lo <= mid && j < hi) {
    const int g = std::min(mid, lo + blockLength - 1);  // the block lo..g
    int i = j;
    while (i < hi && Greater(Word(g), Word(i + 1))) ++i;
    // The rest of the left run goes behind the right elements j+1..i, which are
    // smaller than the block's last element.
    if (g + 1 <= mid && j + 1 <= i) BlockSwap(Word(g + 1), Word(j + 1), Word(i));
    if (Aborted()) return;
    const int carried = i - j;
    // The block and the carried elements g+1..i are joined window by window: a window
    // is the block's s sorted elements and the next c <= s carried ones, all smaller
    // than the block's last element; once it is sorted, its c smallest are final and
    // its upper s are the block of the next window.
    int front = lo;
    for (int left = carried; left > 0 && !Aborted();) {
      const int c = std::min(blockLength, left);
      const int blockEnd = front + (g - lo);
      if (c == blockLength) {
        QuicksortRange(Word(front), Word(blockEnd + c), QuicksortMode::SmallerFirst, kDraw,
                       kNoStepLimit);
      } else {
        InsertByHeldMoves(front, blockEnd, blockEnd + c);
      }
      front += c;
      left -= c;
    }
    const int stretchEnd = g + carried;
    lo = stretchEnd + 1;
    mid += carried;
    j = i;
  }
}

}  // namespace ord
