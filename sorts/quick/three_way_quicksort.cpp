// Quicksort with three-way partitioning (entry 181).

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/quick/quicksorts.h"

namespace ord {

// Each step takes the key at hi (read raw) as v and sweeps lt <= i <= gt: smaller keys
// go to the front, greater ones behind gt, equal ones stay between. The greater part is
// deferred, the smaller one continued.
void ThreeWayQuicksort(Word lo, Word hi) {
  TStackemulator stack(2);
  int low = lo, high = hi;
  do {
    const std::int32_t v = Elements[high].Key;
    int lt = low, i = low, gt = high;
    while (!Aborted() && i <= gt) {
      if (KeyLess(Elements[i].Key, v)) {
        SwapElements(Word(lt), Word(i), kDraw);
        ++lt;
        ++i;
      } else if (KeyGreater(Elements[i].Key, v)) {
        SwapElements(Word(i), Word(gt), kDraw);
        --gt;
      } else {
        ++i;
      }
    }
    if (Aborted()) return;
    if (i < high) stack.Push2(Word(i), Word(high));
    if (lt > 0 && low < lt - 1) {
      high = lt - 1;
    } else {
      Word a, b;
      stack.Pop2(a, b);
      low = a;
      high = b;
    }
  } while (!Aborted() && !stack.IsEmpty(true));
}

}  // namespace ord
