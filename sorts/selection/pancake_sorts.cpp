// Pancake sort: the maximum of 0..k is brought to k by two flips of a prefix (166) or
// by one rotation of the prefix through AuxElements (167).

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/selection/selection_family.h"
#include "sorts/common/block_swap.h"

namespace ord {

namespace {

// The position of the maximum of 0..k, scanning from k-1 down: the one nearest k, or
// the last in start order when comparing stably.
int MaximumUpTo(int k) {
  int m = k;
  for (int j = k - 1; j >= 0; --j)
    if (GreaterOrStable(Word(j), Word(m))) m = j;
  return m;
}

// Elements m+1..k shift to the front and the block 0..m (maximum last) follows them, so
// the maximum lands at k. The block waits in AuxElements[0..m]. An abort stops the
// shifting, and the block is then written into the gap the shifted elements left, so
// nothing stays in the buffer. False on abort.
bool RotatePrefix(int m, int k) {
  for (int j = 0; j <= m; ++j) MoveToBuffer(Word(j), Word(j));
  int lastShifted = m;  // the block goes to lastShifted-m .. lastShifted
  for (int j = m + 1; j <= k; ++j) {
    if (Aborted()) break;
    MoveElement(Word(j - m - 1), Word(j));
    lastShifted = j;
  }
  for (int j = 0; j <= m; ++j) WriteElement(Word(lastShifted - m + j), AuxElements[j]);
  return !Aborted();
}

}  // namespace

// For k = HI down to 1: flip 0..m to bring the maximum to the front, then flip 0..k.
// Stops on an abort after either flip (a flip itself stops between its exchanges).
// flip: how a prefix is flipped (null: ReverseRange, drawn).
void PancakeSortFlips(PrefixFlip flip) {
  const auto flipPrefix = [flip](int b) {
    if (flip) {
      flip(Word(b));
    } else {
      ReverseRange(0, Word(b), kDraw);
    }
  };
  for (int k = ColumnCount() - 1; k >= 1; --k) {
    const int m = MaximumUpTo(k);
    flipPrefix(m);
    if (Aborted()) return;
    flipPrefix(k);
    if (Aborted()) return;
  }
}

// For k = HI down to 1: the maximum of 0..k reaches k by one rotation of 0..k.
void PancakeSortRotating() {
  for (int k = ColumnCount() - 1; k >= 1; --k) {
    if (!RotatePrefix(MaximumUpTo(k), k)) return;
  }
}

}  // namespace ord
