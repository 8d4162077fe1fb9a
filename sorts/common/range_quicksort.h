#pragma once
// The range quicksort: the sort of entries 178, 179 and 180, and the tool other families
// and layers use to sort a range with or without drawing and with a limit on its steps.

#include "engine/types.h"

namespace ord {

// A step limit that means "sort to the end".
constexpr Word kNoStepLimit = 65535;

enum class QuicksortMode : int {
  LeftFirst = 0,     // defers the right part
  RightFirst = 1,    // defers the left part (inverse order of work)
  SmallerFirst = 2,  // continues with the smaller part: stack depth stays logarithmic
};

// Sorts lo..hi (inclusive; hi < lo is empty) ascending. visual: drawn, braked and
// interactive; stepLimit: stop after that many steps (partitions or pops), leaving the
// remaining segments unsorted. Equal keys keep no order unless stable comparison is on.
void QuicksortRange(Word lo, Word hi, QuicksortMode mode, bool visual, Word stepLimit);

}  // namespace ord
