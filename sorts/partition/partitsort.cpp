// SortedRunEnd, the Partitsort pass and Partitsort (169).

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/partition/partition_passes.h"
#include "sorts/partition/partition_sorts.h"

namespace ord {

Word SortedRunEnd(Word i, Word limit) {
  while (i < limit && LessEqualStable(i, Word(i + 1))) ++i;
  return i;
}

// Halving repeats on a window kept on the explicit stack: for 0..4 half is 2, pairs 0-2, 1-3, 2-4
// leave the minimum in 0..2, and MinimumToLo goes on with 0..2, then 0..1.
Word PartitsortPass(Word lo, Word hi, PartitsortMode mode, bool visual, PartitsortPairStep pairStep) {
  TStackemulator stack(3);  // bottom frame (lo, hi, mode) of zeros
  Word result = 0;
  int l = lo;
  int h = hi;
  Word m = Word(mode);
  do {
    const int half = h >= l ? (h - l + 1) / 2 : 0;
    for (int i = l + half; i <= h; ++i) {
      if (Aborted()) return 0;
      if (pairStep) {
        pairStep(Word(i - half), Word(i));
      } else {
        CompareExchange(Word(i - half), Word(i), kAscending, visual);
      }
    }
    // A window is pushed only while it still holds two or more elements, which ends the halving.
    if (m == Word(PartitsortMode::MinimumToLo) && l < h - half)
      stack.Push3(Word(l), Word(h - half), m);
    if (m == Word(PartitsortMode::MaximumToHi) && h - half + 1 < h)
      stack.Push3(Word(h - half + 1), Word(h), m);
    // Must be computed before Pop3, which overwrites m with the popped frame's mode.
    result = m == Word(PartitsortMode::Split) ? Word(h - half) : Word(0);
    Word nl, nh;
    stack.Pop3(nl, nh, m);
    l = nl;
    h = nh;
  } while (!Aborted() && !stack.IsEmpty(true));
  return result;
}

// Round k settles the minimum at k and the maximum at n-1-k, so the next window is one shorter at
// both ends.
void Partitsort() {
  const int n = ColumnCount();
  for (int k = 0; k <= n / 2 && !Aborted(); ++k) {
    const int last = n - 1 - k;
    const Word c = PartitsortPass(Word(k), Word(last), PartitsortMode::Split, kInteractive);
    // An aborted split returns 0, which is no boundary, so c must not be used.
    if (Aborted()) return;
    // With n = 4, round k = 2 has last = 1 and c = 1, and both guards skip the empty window.
    if (c >= k) PartitsortPass(Word(k), c, PartitsortMode::MinimumToLo, kInteractive);
    if (c + 1 <= last) PartitsortPass(Word(c + 1), Word(last), PartitsortMode::MaximumToHi, kInteractive);
  }
}

}  // namespace ord
