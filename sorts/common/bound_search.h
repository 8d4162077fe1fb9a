#pragma once
// Binary search for a key over a sorted stretch of Elements, with counted key
// comparisons that draw nothing.

#include <cstdint>

#include "engine/types.h"

namespace ord {

enum class Bound : int {
  Upper = 0,  // the first position whose key is greater than the key
  Lower = 1,  // the first position whose key is not smaller than the key
};

// The first position p in lo..hi-1 whose key passes the bound's test against `key`;
// hi when none does (also for lo = hi). Needs lo <= hi. The midpoint is taken in int,
// so the search ends above 32767 too.
Word BoundSearch(Word lo, Word hi, std::int32_t key, Bound mode);

}  // namespace ord
