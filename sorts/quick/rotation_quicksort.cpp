// Stable quicksort whose partition rotates blocks (entry 190).

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/common/block_swap.h"
#include "sorts/quick/quicksorts.h"

namespace ord {

namespace {

// Gathers the keys <= the key at q (read raw at entry) in front of the greater ones,
// both in their old order: the leading run of greater keys and the run of lesser or
// equal keys behind it change places by BlockSwap until the two scans meet. On return
// p = q is the boundary: the first greater element, or the pivot's own place when no
// key is greater.
void RotationPartition(int& p, int& q) {
  const std::int32_t pivot = Elements[q].Key;
  for (;;) {
    while (p < q && KeyLessEqual(Elements[p].Key, pivot)) ++p;
    while (p < q && KeyGreater(Elements[q].Key, pivot)) --q;
    if (p >= q) return;
    // key(p) is greater and key(q) is not, so both runs hold an element.
    int greater = 1;
    while (p + greater < q && KeyGreater(Elements[p + greater].Key, pivot)) ++greater;
    int lesser = 1;
    while (p + greater + lesser <= q && KeyLessEqual(Elements[p + greater + lesser].Key, pivot)) ++lesser;
    BlockSwap(Word(p), Word(p + greater), Word(p + greater + lesser - 1));
    if (Aborted()) return;
  }
}

}  // namespace

void RotationQuicksort(Word lo, Word hi) {
  TStackemulator stack(2);
  int low = lo, high = hi;
  do {
    int p = low, q = high;
    RotationPartition(p, q);
    if (Aborted()) return;
    if (p < high) stack.Push2(Word(p), Word(high));
    if (low < q - 1) {
      high = q - 1;
    } else {
      Word a, b;
      stack.Pop2(a, b);
      low = a;
      high = b;
    }
  } while (!Aborted() && !stack.IsEmpty(true));
}

}  // namespace ord
