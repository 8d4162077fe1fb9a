// The rotation merges. Positions are computed in int; frames hold 16-bit values.

#include "sorts/merge/rotation_merges.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/common/block_swap.h"
#include "sorts/merge/merge_frames.h"
#include "sorts/common/bound_search.h"
#include "sorts/merge/simple_merge.h"

namespace ord {

namespace {



std::int32_t KeyAt(int p) { return Elements[std::size_t(p)].Key; }

}  // namespace

int SymSearch(int lo, int hi, int mid, int middle) {
  while (lo < hi) {
    const int g = (lo + hi) / 2;
    if (LessEqualStable(Word(g), Word(mid + middle - g - 1))) {
      lo = g + 1;
    } else {
      hi = g;
    }
  }
  return lo;
}

int DuelSearch(int lo, int mid, int right) {
  int count = mid - lo;
  while (count > 0) {
    const int half = count / 2;
    const int f = lo + half;
    if (LessEqualStable(Word(f), Word(right + mid - f))) {
      lo = f + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return lo;
}

void SymMerge(int first, int middle, int last) {
  MergeFrames frames;
  for (;;) {
    const int m = (first + last) / 2;
    const int start = m < middle ? SymSearch(m + middle - last, m, m, middle)
                                 : SymSearch(first, middle, m, middle);
    const int end = m + middle - start;
    BlockSwapInt(start, middle, end - 1);
    if (m < end && end < last) frames.Push(m, end, last);
    if (first < start) {
      // (first, start, m); with start = m its right run is empty and it only halves.
      middle = start;
      last = m;
    } else if (!frames.Pop(first, middle, last)) {
      return;
    }
    if (Aborted()) return;
  }
}

void BisectionMerge(int first, int middle, int last) {
  MergeFrames frames;
  for (;;) {
    int lo = first, hi = middle;  // left window lo..hi-1
    int b = middle, h2 = last;    // right window b..h2-1
    int m1 = 0, m2 = 0;           // an emptied window keeps its last midpoint
    while (!Aborted() && (lo < hi || b < h2)) {
      if (lo < hi) m1 = (lo + hi) / 2;
      if (b < h2) m2 = (b + h2) / 2;
      if (LessEqualStable(Word(m1), Word(m2))) {
        lo = m1 + 1;
        h2 = m2;
      } else {
        hi = m1;
        b = m2 + 1;
      }
    }
    // The left elements hi..middle-1 change places with the right ones middle..b-1.
    BlockSwapInt(hi, middle, b - 1);
    const int leftLast = hi + h2 - middle;
    if (first < hi && hi < leftLast) frames.Push(first, hi, leftLast);
    const int f2 = lo + b - middle;
    if (f2 < b && b < last) {
      first = f2;
      middle = b;
    } else if (!frames.Pop(first, middle, last)) {
      return;
    }
    if (Aborted()) return;
  }
}

void SplitRotateMerge(int first, int middle, int last) {
  MergeFrames frames;
  for (;;) {
    int leftMiddle = 0;
    int e = 0;
    if (last - middle < middle - first) {
      // The median of the right run, placed after the left elements not above it.
      const int g = middle + (last - middle - 1) / 2;
      const int s = BoundSearch(Word(first), Word(middle), KeyAt(g), Bound::Upper);
      BlockSwapInt(s, middle, g);
      e = g + s - middle;
      if (e + 1 < g + 1 && g + 1 < last) frames.Push(e + 1, g + 1, last);
      leftMiddle = s;
    } else {
      // The median of the left run, placed before the right elements not below it.
      const int c = first + (middle - first - 1) / 2;
      const int s = BoundSearch(Word(middle), Word(last), KeyAt(c), Bound::Lower);
      BlockSwapInt(c, middle, s - 1);
      e = c + s - middle;
      if (e + 1 < s && s < last) frames.Push(e + 1, s, last);
      leftMiddle = c;
    }
    if (first < leftMiddle && leftMiddle < e) {
      middle = leftMiddle;
      last = e;
    } else if (!frames.Pop(first, middle, last)) {
      return;
    }
    if (Aborted()) return;
  }
}

void DuelMerge(int lo, int mid, int hi) {
  MergeFrames frames;
  for (;;) {
    bool split = false;
    if (!LessEqualStable(Word(mid), Word(mid + 1))) {
      const int rightLength = hi - mid;
      const int e = rightLength < mid - lo + 1 ? mid - rightLength + 1 : lo;
      const int f = DuelSearch(e, mid, mid + 1);
      SwapEqualBlocks(Word(f), Word(mid), Word(mid + 1));
      if (Aborted()) return;
      if (2 * mid + 1 - f < hi) frames.Push(mid + 1, 2 * mid + 1 - f, hi);
      if (f - 1 >= lo) {  // signed: f = lo = 0 ends here
        hi = mid;
        mid = f - 1;
        split = true;
      }
    }
    if (!split && !frames.Pop(lo, mid, hi)) return;
    if (Aborted()) return;
  }
}

void MannilaUkkonenMerge(int lo, int mid, int hi) {
  const int blockLength = int(std::sqrt(double(mid - lo + 1)));
  int j = mid;
  while (!Aborted() && lo <= mid) {
    const int g = std::min(mid, lo + blockLength - 1);  // the block lo..g
    int i = j;
    while (i < hi && Greater(Word(g), Word(i + 1))) ++i;
    // The rest of the left run moves behind the right elements j+1..i, which are
    // smaller than the block's last element.
    BlockSwapInt(g + 1, j + 1, i);
    if (Aborted()) return;
    SimpleMerge(lo, g, i + g - j);
    lo = i + g + 1 - j;
    mid += i - j;
    j = i;
  }
}

void SimplifiedMannilaUkkonenMerge(int lo, int mid, int hi) {
  int j = mid;
  while (!Aborted() && lo <= mid) {
    int i = j;
    while (i < hi && Greater(Word(lo), Word(i + 1))) ++i;
    BlockSwapInt(lo, j + 1, i);
    if (Aborted()) return;
    ++lo;
    mid += i - j;
    j = i;
  }
}

namespace {

// The drivers pass inclusive runs; the half-open merges get (lo, mid+1, hi+1).
void SplitRotateEntry(Word lo, Word mid, Word hi) { SplitRotateMerge(lo, mid + 1, hi + 1); }
void SymEntry(Word lo, Word mid, Word hi) { SymMerge(lo, mid + 1, hi + 1); }
void BisectionEntry(Word lo, Word mid, Word hi) { BisectionMerge(lo, mid + 1, hi + 1); }
void DuelEntry(Word lo, Word mid, Word hi) { DuelMerge(lo, mid, hi); }
void MannilaUkkonenEntry(Word lo, Word mid, Word hi) { MannilaUkkonenMerge(lo, mid, hi); }
void SimplifiedMannilaUkkonenEntry(Word lo, Word mid, Word hi) {
  SimplifiedMannilaUkkonenMerge(lo, mid, hi);
}

constexpr MergeRunner kRotationMerges[] = {
    {88, SplitRotateEntry}, {90, SymEntry},  {93, BisectionEntry},
    {100, DuelEntry},       {103, MannilaUkkonenEntry}, {104, SimplifiedMannilaUkkonenEntry},
};

}  // namespace

std::span<const MergeRunner> RotationMergeTable() { return kRotationMerges; }

}  // namespace ord
