// Stable partitions through AuxElements: the small-segment tool of entries 186 and 187.

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/quick/quicksorts.h"

namespace ord {

namespace {

// One pass: the elements that go first stay in front (moved up only once an element of
// the other kind has been met), the others are copied to AuxElements and written back
// behind them. No abort test: a pass that has begun is finished, so no element is left
// in the buffer.
template <bool kLesserFirst>
int CopyPartition(Word lo, Word hi, std::int32_t pivot) {
  int front = lo;
  int buffered = 0;
  for (int i = lo; i <= hi; ++i) {
    const bool lesser = KeyLessEqual(Elements[i].Key, pivot);
    if (lesser == kLesserFirst) {
      MoveElement(Word(front), Word(i));
      ++front;
    } else {
      MoveToBuffer(Word(buffered), Word(i));
      ++buffered;
    }
  }
  for (int k = 0; k < buffered; ++k) WriteElement(Word(front + k), AuxElements[k]);
  const int firstCount = front - lo;
  return kLesserFirst ? firstCount : buffered;
}

}  // namespace

int CopyPartitionLow(Word lo, Word hi, std::int32_t pivot) { return CopyPartition<true>(lo, hi, pivot); }
int CopyPartitionHigh(Word lo, Word hi, std::int32_t pivot) { return CopyPartition<false>(lo, hi, pivot); }

}  // namespace ord
