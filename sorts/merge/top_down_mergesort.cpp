// The top-down mergesort of entries 75..115 on an emulated stack, and the pairwise
// pre-step of entry 76.

#include <algorithm>
#include <cstdint>

#include "engine/controls.h"
#include "engine/parameters.h"
#include "engine/primitives.h"
#include "engine/random.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/merge/merge_drivers.h"
#include "sorts/merge/simple_merge.h"

namespace ord {

namespace {

constexpr int kEnhanced = 76;           // pairwise pre-step before every split
constexpr int kSmallerLeft = 110;       // left part about 1/ratio
constexpr int kLargerLeft = 111;        // left part about (ratio-1)/ratio
constexpr int kRandomRatioSide = 112;   // 110 or 111 by a draw per split
constexpr int kRandomSplit = 113;       // mid drawn from lo..hi
constexpr int kRightFirst = 114;        // right halves before left halves
constexpr int kCoinDecides = 115;       // the range's coin chooses 75 or 114

// The state word of a frame: what is done of the frame's range.
constexpr Word kAllDone = 0;    // the bottom frame
constexpr Word kFirstDone = 1;  // the half sorted first is done; the other is next
constexpr Word kBothDone = 2;   // both halves are done; the merge is next

// The split ratio; the prompt keeps it above 1, a stored value below is taken as 2.
std::int64_t Ratio() { return std::max<std::int64_t>(2, params::Ratio); }

// 64-bit products: with a ratio near 2^31 the 32-bit forms wrap and the split point
// leaves the range.
int SmallerLeftSplit(int lo, int hi) {
  const std::int64_t r = Ratio();
  return int(((r - 1) * lo + hi) / r);
}
int LargerLeftSplit(int lo, int hi) {
  const std::int64_t r = Ratio();
  return int(((r - 1) * hi + lo) / r);
}

// The split point of lo..hi for the entry, with 76's pre-step.
int Split(int entry, int lo, int hi) {
  switch (entry) {
    case kSmallerLeft:
      return SmallerLeftSplit(lo, hi);
    case kLargerLeft:
      return LargerLeftSplit(lo, hi);
    case kRandomRatioSide:
      return RandomReal() < 0.5 ? SmallerLeftSplit(lo, hi) : LargerLeftSplit(lo, hi);
    case kRandomSplit:
      return lo + RandomInt(hi - lo + 1);  // mid = hi leaves the right part empty
    default:
      break;
  }
  const int mid = (lo + hi) / 2;
  if (entry == kEnhanced) {
    PairwiseDeal(lo, hi);
    if (!Aborted() && Ctl.CheckBox20.Active()) StabilizeRange(Word(lo), Word(hi));
  }
  return mid;
}

// Whether the range sorts its right half first (114 always, 115 by its coin).
bool RightHalfFirst(int entry, Word coin) {
  return entry == kRightFirst || (entry == kCoinDecides && coin == 1);
}

}  // namespace

void PairwiseDeal(int lo, int hi) {
  for (int i = lo; i < hi; i += 2) {
    CompareExchange(Word(i), Word(i + 1), kAscending, kInteractive);
    if (Aborted()) return;
  }
  // From here on the larger elements of the pairs wait in AuxElements while the smaller
  // ones close up: an abort must not leave them there, so the gathering is finished.
  int k = 0;
  for (int i = lo + 1; i <= hi; i += 2) MoveToBuffer(Word(k++), Word(i));
  int p = lo;
  for (int i = lo; i <= hi; i += 2) MoveElement(Word(p++), Word(i));
  for (int q = 0; q < k; ++q) WriteElement(Word(p + q), AuxElements[std::size_t(q)]);
}

void TopDownMergesort(int entry) {
  const MergeFunction ownMerge = MergeFor(entry);
  if (ownMerge == nullptr) return;
  const bool byRunLength = ChoosesMergeByRunLength(entry);
  const bool localStabilising = entry != kEnhanced;

  TStackemulator stack(5);
  int lo = 0;
  int hi = ColumnCount() - 1;
  int mid = 0;
  Word coin = 0;
  enum class Step { Split, DescendSecond, Merge } step = Step::Split;

  // Pushes the range as a frame with its state and goes on with the part lo..hi.
  const auto descend = [&](Word state, int partLo, int partHi) {
    stack.Push5(Word(lo), Word(mid), Word(hi), coin, state);
    lo = partLo;
    hi = partHi;
    step = Step::Split;
  };

  while (!Aborted() && !stack.IsEmpty()) {
    if (step == Step::Split) {
      mid = Split(entry, lo, hi);
      coin = Word(RandomInt(2));
      if (RightHalfFirst(entry, coin)) {
        if (mid + 1 < hi) {
          descend(kFirstDone, mid + 1, hi);
          continue;
        }
      } else if (lo < mid) {
        descend(kFirstDone, lo, mid);
        continue;
      }
      step = Step::DescendSecond;
    }
    if (step == Step::DescendSecond) {
      if (RightHalfFirst(entry, coin)) {
        if (lo < mid) {
          descend(kBothDone, lo, mid);
          continue;
        }
      } else if (mid + 1 < hi) {
        descend(kBothDone, mid + 1, hi);
        continue;
      }
    }
    const bool equalRuns = hi - mid == mid - lo + 1;
    if (byRunLength && !equalRuns) {
      SimpleMerge(lo, mid, hi);
    } else {
      ownMerge(Word(lo), Word(mid), Word(hi));
    }
    if (Aborted()) return;
    if (localStabilising && Ctl.CheckBox20.Active()) StabilizeRange(Word(lo), Word(hi));

    Word frameLo = 0, frameMid = 0, frameHi = 0, state = 0;
    stack.Pop5(frameLo, frameMid, frameHi, coin, state);
    lo = frameLo;
    mid = frameMid;
    hi = frameHi;
    if (state == kAllDone) return;
    step = state == kFirstDone ? Step::DescendSecond : Step::Merge;
  }
}

}  // namespace ord
