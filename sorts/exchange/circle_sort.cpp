// Circle sort: mirrored pairs of a range are compared from the outside in, then both
// halves are treated the same way; whole sweeps repeat until the set is sorted.

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/random.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/exchange/exchange_sorts.h"
#include "sorts/common/is_sorted.h"

namespace ord {

namespace {

enum class HalfOrder { LeftFirst, RightFirst, Random };

// Below this draw the left half goes first in the random order.
constexpr double kLeftFirstChance = 0.5;

bool LeftHalfFirst(HalfOrder order) {
  switch (order) {
    case HalfOrder::LeftFirst: return true;
    case HalfOrder::RightFirst: return false;
    case HalfOrder::Random: return RandomReal() < kLeftFirstChance;
  }
  return true;
}

// Sweeps over 0..ColumnCount-1 until IsSorted. One half of each range goes on at once,
// the other waits on the stack as (lo, hi), except a waiting half of two elements,
// which is settled at once by one exchange step. With "lokal" checked every range is
// stabilised right after its pass, which makes the result stable.
void CircleSort(HalfOrder order) {
  TStackemulator stack(2);
  do {
    Word lo = 0;
    Word hi = Word(ColumnCount() - 1);
    do {
      if (hi > lo) {
        const Word first = lo, last = hi;
        const Word half = Word((hi - lo) / 2);
        while (lo < hi) {
          if (Aborted()) return;
          CompareExchange(lo, hi, kAscending, kInteractive);
          ++lo;
          --hi;
        }
        if (lo == hi) CompareExchange(lo, Word(hi + 1), kAscending, kInteractive);
        if (Ctl.CheckBox20.Checked()) StabilizeRange(first, last);
        const Word middle = Word(first + half);
        if (LeftHalfFirst(order)) {
          if (middle + 1 < last) {
            if (last - middle == 2)
              CompareExchange(Word(middle + 1), last, kAscending, kInteractive);
            else
              stack.Push2(Word(middle + 1), last);
          }
          lo = first;
          hi = middle;
        } else {
          if (half > 0) {
            if (half == 1)
              CompareExchange(first, middle, kAscending, kInteractive);
            else
              stack.Push2(first, middle);
          }
          lo = Word(middle + 1);
          hi = last;
        }
      } else {
        stack.Pop2(lo, hi);
      }
    } while (!Aborted() && !stack.IsEmpty());
    stack.Push2(0, 0);
  } while (!Aborted() && !IsSorted());
}

}  // namespace

void CircleSortLeftFirst() { CircleSort(HalfOrder::LeftFirst); }
void CircleSortRightFirst() { CircleSort(HalfOrder::RightFirst); }
void CircleSortRandomOrder() { CircleSort(HalfOrder::Random); }

}  // namespace ord
