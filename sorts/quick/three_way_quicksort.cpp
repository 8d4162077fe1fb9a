// Quicksort with three-way partitioning (entry 181).

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/quick/quicksorts.h"
#include "sorts/quick/stack_quicksort.h"

namespace ord {

namespace {

// Takes the key at high (read raw) as v and sweeps lt <= i <= gt: smaller keys go to
// the front, greater ones behind gt, equal ones stay between and are final.
QuicksortSplit ThreeWaySplit(int low, int high) {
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
  return {lt - 1, i};
}

}  // namespace

// The greater part is deferred, the smaller one continued.
void ThreeWayQuicksort(Word lo, Word hi) { StackQuicksort(lo, hi, ThreeWaySplit); }

}  // namespace ord
