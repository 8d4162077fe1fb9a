/*
 * Narrows low..high by halving until both meet at the bound, which is returned.
 */
#include "sorts/common/bound_search.h"

#include <cassert>

#include "engine/primitives.h"
#include "engine/run_state.h"

namespace ord {

Word BoundSearch(Word lo, Word hi, std::int32_t key, Bound mode) {
  assert(lo <= hi);
  int low = lo;
  int high = hi;
  while (low < high) {
    const int m = (low + high) / 2;
    const std::int32_t at = Elements[std::size_t(m)].Key;
    const bool passes = mode == Bound::Lower ? KeyLessEqual(key, at) : KeyLess(key, at);
    if (passes) {
      // Position m passed and may itself be the answer, so high keeps it.
      high = m;
    } else {
      low = m + 1;
    }
  }
  return Word(low);
}

}  // namespace ord
