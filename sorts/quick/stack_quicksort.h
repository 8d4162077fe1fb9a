#pragma once
// The explicit-stack loop three quicksorts share (181, 184, 190): each step partitions
// low..high, defers the right part on the stack and continues with the left one, or
// takes the next deferred part when the left one has fewer than two elements.

#include "engine/types.h"

namespace ord {

// The parts a partition of low..high leaves: low..LeftHi and RightLo..high still to
// sort (either may be empty); what lies between is final.
struct QuicksortSplit {
  int LeftHi;
  int RightLo;
};
using QuicksortPartition = QuicksortSplit (*)(int low, int high);
// Called on each right part as it is deferred (184 stabilises it there with "lokal").
using DeferredPart = void (*)(Word lo, Word hi);

// Sorts lo..hi; returns at once when an abort comes, after the current partition.
void StackQuicksort(Word lo, Word hi, QuicksortPartition partition, DeferredPart deferred = nullptr);

}  // namespace ord
