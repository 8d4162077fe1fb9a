// Shellsort, entries 221 to 226: gapped insertion passes with gaps shrinking to 1,
// each sequence grown from 1 until it passes the last position and shrunk from there.
// Gaps are computed in int: the grown gap can pass 65535 (2 * 32768, 3 * 29524 + 1).

#include <iterator>

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "sorts/insertion/insertion_family.h"

namespace ord {

namespace {

// One insertion pass over the chains of gap h: element i is carried down its chain
// past every greater key (compared counted, not shown) and written where it stops,
// also when nothing moved. An abort puts the carried element into its hole first.
void GappedInsertionPass(int h, int hi) {
  for (int i = h; i <= hi; ++i) {
    if (Aborted()) return;
    TSortElement carried;
    ReadElement(Word(i), carried);
    int j = i;
    for (;;) {
      if (Aborted()) {
        if (j != i) WriteElement(Word(j), carried);
        return;
      }
      if (!KeyGreater(Elements[j - h].Key, carried.Key)) break;
      MoveElement(Word(j), Word(j - h));
      j -= h;
      if (j < h) break;
    }
    WriteElement(Word(j), carried);
  }
}

// Passes with gap shrink(h), shrink(shrink(h)), ... down to 1, where h is the first
// gap of grow(1), grow(grow(1)), ... above the last position. With "lokal" each pass
// is followed by stabilising the whole set.
template <typename Grow, typename Shrink>
void Shellsort(Grow grow, Shrink shrink) {
  const int hi = ColumnCount() - 1;
  int h = 1;
  while (h <= hi) h = grow(h);
  do {
    h = shrink(h);
    GappedInsertionPass(h, hi);
    if (Ctl.CheckBox20.Active() && !Aborted()) StabilizeRange(0, Word(hi));
  } while (h > 1 && !Aborted());
}

// Entry 226's gaps: each about 2.2 times the one before (Round(2.2h + 0.5) growing,
// Round((h - 1) * 5 / 11) shrinking, halves rounded up). The last is where growing
// passes 65535; it is never a pass's gap.
constexpr int kFactorTwoPointTwoGaps[] = {1,    3,    7,    16,    36,    80,   177,  390,
                                          859, 1890, 4159, 9150, 20131, 44289, 97436};

// The first listed gap above h (h below the last listed gap).
int NextListedGap(int h) {
  for (int gap : kFactorTwoPointTwoGaps)
    if (gap > h) return gap;
  return kFactorTwoPointTwoGaps[std::size(kFactorTwoPointTwoGaps) - 1];
}

// The last listed gap below h; 1 for h <= 1.
int PreviousListedGap(int h) {
  int previous = 1;
  for (int gap : kFactorTwoPointTwoGaps)
    if (gap < h) previous = gap;
  return previous;
}

}  // namespace

void ShellsortPowersOfTwo() {
  Shellsort([](int h) { return 2 * h; }, [](int h) { return h / 2; });
}

void ShellsortTwoPowerMinusOne() {
  Shellsort([](int h) { return 2 * h + 1; }, [](int h) { return h / 2; });
}

// Grows 2, 3, 5, 9, 17, ...; shrinks by halving plus one above 2, so the passes end
// with gaps 9, 5, 2, 1 (3 halves to 1).
void ShellsortTwoPowerPlusOne() {
  constexpr int kNoIncrementUpTo = 2;
  Shellsort([](int h) { return h == 1 ? 2 : 2 * h - 1; },
            [](int h) { return h / 2 > kNoIncrementUpTo ? h / 2 + 1 : h / 2; });
}

void ShellsortThreePowerMinusOneHalf() {
  Shellsort([](int h) { return 3 * h + 1; }, [](int h) { return h / 3; });
}

void ShellsortThreePowerPlusOneHalf() {
  Shellsort([](int h) { return 3 * h - 1; }, [](int h) { return h / 3 + 1; });
}

// Steps along the listed gaps: the first pass takes the largest not above the last
// position, each further pass the next smaller one.
void ShellsortFactorTwoPointTwo() { Shellsort(NextListedGap, PreviousListedGap); }

}  // namespace ord
