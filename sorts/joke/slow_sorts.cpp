// Slowsort (235, 236) and stooge sort (254, 255), their recursion unfolded on an
// emulated stack.

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/joke/joke_family.h"

namespace ord {

namespace {

// Where a slowsort frame resumes; the bottom frame of zeros says "all done".
constexpr Word kAllDone = 0;
constexpr Word kFirstHalfDone = 1;
constexpr Word kSecondHalfDone = 2;
constexpr int kSlowsortFrameWords = 4;
constexpr int kRangeFrameWords = 2;

enum class HalfOrder { LeftFirst, RightFirst };

void CompareAndOrder(int a, int b) { CompareExchange(Word(a), Word(b), kAscending, kInteractive); }

// slowsort(lo, hi): sort both halves, bring the larger of their maxima to hi, then
// slowsort(lo, hi-1). Frames (lo, mid, state, hi); on 0..ColumnCount-1. Equal keys are
// never exchanged, but an exchange of mid and hi passes over the elements between them:
// stable with "stabil vergleichen".
void Slowsort(HalfOrder order) {
  TStackemulator stack(kSlowsortFrameWords);
  Word lo = 0;
  Word hi = Word(ColumnCount() - 1);
  Word mid = 0;
  Word state = kAllDone;
  // The halves of lo..hi around mid, in the order they are sorted.
  auto enterHalf = [&](bool first) {
    if ((order == HalfOrder::LeftFirst) == first)
      hi = mid;
    else
      lo = Word(mid + 1);
  };
  do {
    if (lo < hi) {
      mid = Word((lo + hi) / 2);
      stack.Push4(lo, mid, kFirstHalfDone, hi);
      enterHalf(/*first=*/true);
    } else {
      stack.Pop4(lo, mid, state, hi);
      if (state == kFirstHalfDone) {
        stack.Push4(lo, mid, kSecondHalfDone, hi);
        enterHalf(/*first=*/false);
      } else if (state == kSecondHalfDone) {
        CompareAndOrder(mid, hi);
        hi = Word(hi - 1);  // then slowsort(lo, hi-1)
      }
    }
  } while (!Aborted() && !stack.IsEmpty());
}

// Stooge sort on 0..ColumnCount-1: a range of length L with t = L div 3 sorts its first
// L-t, its last L-t and its first L-t elements again. The three subranges are pushed
// (the last to be sorted first), so each is finished before the next is popped; a
// subrange of at most two elements is not pushed. everyRange (255): the whole set's end
// pair is ordered first, and every range orders the ends of its three subranges before
// it pushes them. Otherwise (254) only the subranges too small to push are ordered,
// that is neighbours, which makes it stable.
void StoogeSort(bool everyRange) {
  TStackemulator stack(kRangeFrameWords);
  Word lo = 0;
  Word hi = Word(ColumnCount() - 1);
  if (everyRange) CompareAndOrder(lo, hi);
  do {
    const int t = (hi - lo + 1) / 3;
    const int firstEnd = hi - t;   // first subrange lo .. hi-t
    const int lastStart = lo + t;  // last subrange lo+t .. hi
    if (everyRange) {
      CompareAndOrder(lo, firstEnd);
      CompareAndOrder(lastStart, hi);
      CompareAndOrder(lo, firstEnd);
    }
    const bool pushFirst = lo < firstEnd - 1;
    const bool pushLast = lastStart < hi - 1;
    if (pushFirst)
      stack.Push2(lo, Word(firstEnd));
    else if (!everyRange)
      CompareAndOrder(lo, firstEnd);
    if (pushLast)
      stack.Push2(Word(lastStart), hi);
    else if (!everyRange)
      CompareAndOrder(lastStart, hi);
    if (pushFirst)
      stack.Push2(lo, Word(firstEnd));
    else if (!everyRange)
      CompareAndOrder(lo, firstEnd);
    stack.Pop2(lo, hi);
  } while (!Aborted() && !stack.IsEmpty());
}

}  // namespace

void SlowSortLeftFirst() { Slowsort(HalfOrder::LeftFirst); }
void SlowSortRightFirst() { Slowsort(HalfOrder::RightFirst); }
void StoogeSortSmallRanges() { StoogeSort(/*everyRange=*/false); }
void StoogeSortEveryRange() { StoogeSort(/*everyRange=*/true); }

}  // namespace ord
