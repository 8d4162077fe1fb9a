// The binary radix sorts: least significant bit first, iterative (194) and driven by a
// stack of (start, bit) frames (195); most significant bit first, iterative over groups
// (196 in place, 197 out of place) and recursive through a stack of (lo, hi, bit)
// frames (202 in place, 203 out of place).

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/distribution/distribution_sorts.h"
#include "sorts/common/radix_passes.h"

namespace ord {

namespace {

constexpr int kPairFrame = 2;    // (start, bit)
constexpr int kTripleFrame = 3;  // (lo, hi, bit)

// One split of the MSD sorts: in place by exchanges, or stably through AuxElements.
enum class SplitForm { InPlace, ThroughBuffer };

int SplitByBit(Word lo, Word hi, int bit, SplitForm form) {
  return form == SplitForm::InPlace ? RadixExchangeSplit(lo, hi, bit, RadixExchange::Plain)
                                    : RadixBufferSplit(lo, hi, bit);
}

// For bit b from the top down to 0, each group of keys that agree above b (a group of
// one included; the last position alone is not visited) is split by b.
void RadixSortMsdIterative(SplitForm form) {
  AssertKeysWithinRows();
  const int last = ColumnCount() - 1;
  for (int bit = RadixTopBit(); bit >= 0; --bit) {
    for (int g = 0; g < last;) {
      const Word h = RadixGroupEnd(Word(g), Word(last), bit);
      SplitByBit(Word(g), h, bit, form);
      if (Aborted()) return;
      g = h + 1;
    }
  }
}

// Splits (lo, hi, bit) and takes up both parts of two or more elements with the next
// lower bit, the lower part first.
void RadixSortMsdRecursive(SplitForm form) {
  AssertKeysWithinRows();
  TStackemulator frames(kTripleFrame);
  Word lo = 0;
  Word hi = Word(ColumnCount() - 1);
  Word bit = RadixTopBit();
  do {
    const int c = SplitByBit(lo, hi, bit, form);
    if (bit > 0) {
      if (hi - c + 1 >= 2) frames.Push3(Word(c), hi, Word(bit - 1));
      if (c - lo >= 2) frames.Push3(lo, Word(c - 1), Word(bit - 1));
    }
    frames.Pop3(lo, hi, bit);
  } while (!Aborted() && !frames.IsEmpty());
}

}  // namespace

void RadixSortLsdIterative() {
  AssertKeysWithinRows();
  const int top = RadixTopBit();
  for (int bit = 0; bit <= top; ++bit)
    if (RadixBitPass(bit, true)) return;
}

// Each pass works on the whole set; after it the counters 1..RowCount-1 are compared
// with their successors (counted), and the frame of the next bit is pushed. Only
// counter 1 can be below its successor (when some key has the bit set); the next bit
// is taken up in any case while the top bit is not done, or keys with a bit clear in
// every key would end the sort early.
void RadixSortLsdRecursive() {
  AssertKeysWithinRows();
  const int top = RadixTopBit();
  const int rows = RowCount();
  TStackemulator frames(kPairFrame);
  Word start = 0;
  Word bit = 0;
  do {
    if (RadixBitPass(bit, true)) return;
    bool pushed = false;
    for (int k = 1; k <= rows - 1; ++k) {
      const std::int32_t here = RadixCounter(k) + start;
      const std::int32_t next = RadixCounter(k + 1) + start;
      if (KeyLess(here, next) && bit < top) {
        frames.Push2(Word(here), Word(bit + 1));
        pushed = true;
      }
    }
    if (!pushed && bit < top) frames.Push2(Word(RadixCounter(1) + start), Word(bit + 1));
    frames.Pop2(start, bit);
  } while (!Aborted() && !frames.IsEmpty());
}

void RadixSortMsdIterativeInPlace() { RadixSortMsdIterative(SplitForm::InPlace); }
void RadixSortMsdIterativeOutOfPlace() { RadixSortMsdIterative(SplitForm::ThroughBuffer); }
void RadixSortMsdRecursiveInPlace() { RadixSortMsdRecursive(SplitForm::InPlace); }
void RadixSortMsdRecursiveOutOfPlace() { RadixSortMsdRecursive(SplitForm::ThroughBuffer); }

}  // namespace ord
