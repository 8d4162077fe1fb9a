// Meansort: quicksort around the mean of the keys (entry 182).

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/quick/quicksorts.h"

namespace ord {

// Each step splits the range into keys below the mean (and some equal to it) and keys
// above it (and some equal), summing the keys of each side as they go; a part of two
// or more elements is pushed with the integer mean of its own keys, the left part last
// so that it is handled first. No abort test inside a partition.
void Meansort(Word lo, Word hi, Word mean) {
  TStackemulator stack(3);
  int low = lo, high = hi;
  std::int32_t m = mean;
  do {
    int i = low, j = high;
    std::uint32_t sumLeft = 0, sumRight = 0;
    for (;;) {
      while (i < high && KeyLess(Elements[i].Key, m)) {
        sumLeft += std::uint32_t(Elements[i].Key);
        ++i;
      }
      while (KeyGreater(Elements[j].Key, m)) {
        sumRight += std::uint32_t(Elements[j].Key);
        --j;
      }
      if (j <= i) break;
      sumLeft += std::uint32_t(Elements[j].Key);
      sumRight += std::uint32_t(Elements[i].Key);
      SwapElements(Word(i), Word(j), kDraw);
      ++i;
      --j;
    }
    if (i <= high) {
      if (high - j >= 2) stack.Push3(Word(j + 1), Word(high), Word(sumRight / std::uint32_t(high - j)));
      if (i - low >= 2) stack.Push3(Word(low), Word(i - 1), Word(sumLeft / std::uint32_t(i - low)));
    }
    Word a, b, c;
    stack.Pop3(a, b, c);
    low = a;
    high = b;
    m = c;
  } while (!Aborted() && !stack.IsEmpty(true));
}

}  // namespace ord
