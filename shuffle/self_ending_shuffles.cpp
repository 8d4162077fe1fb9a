// The two shuffles that end by themselves: 258 and 259.

#include "engine/primitives.h"
#include "engine/random.h"
#include "shuffle/shuffle_family.h"
#include "sorts/common/radix_passes.h"

namespace ord {

// Stable one-bit passes from the top bit down to bit 0: the last pass decides most, so
// the set ends ordered by the keys' bits read from bit 0 upward (0..7 -> 0 4 2 6 1 5 3 7).
void BinaryShuffle() {
  for (int bit = RadixTopBit(); bit >= 0; --bit)
    if (RadixBitPass(bit, /*withRecords=*/true)) return;
}

// Position o exchanges with a uniform choice of o..N: every order equally likely.
void FisherYatesShuffle() {
  const ShuffleRange r = CurrentShuffleRange();
  for (int o = 0; o < r.N; ++o) {
    if (Aborted()) return;
    SwapElements(Word(o), Word(o + RandomInt(r.C - o)), kDraw);
  }
}

}  // namespace ord
