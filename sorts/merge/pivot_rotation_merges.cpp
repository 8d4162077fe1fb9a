// The pivot rotation merges. Positions are int; frames hold 16-bit values.

#include "sorts/merge/pivot_rotation_merges.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/common/block_swap.h"
#include "sorts/merge/merge_frames.h"
#include "sorts/merge/simple_merge.h"

namespace ord {

namespace {



std::int32_t KeyAt(int p) { return Elements[std::size_t(p)].Key; }

// The key distance of the closest-pair search, read without counting or drawing. It is
// the full difference: cut to 16 bits it would wrap for keys 65536 or more apart, the
// pair found would not be a closest one and the range would be left unsorted.
std::int64_t KeyDistance(std::int64_t a, std::int64_t b) { return a < b ? b - a : a - b; }

// The first position p in start..start+count-1 for which holds(p) is false; the end
// when it holds everywhere.
template <typename Test>
int FirstFailing(int start, int count, Test holds) {
  while (count > 0) {
    const int half = count / 2;
    if (holds(start + half)) {
      start += half + 1;
      count -= half + 1;
    } else {
      count = half;
    }
  }
  return start;
}

// The t-th position (t = 1, 2, ..) of a spiral from centre c whose first step goes
// `firstSign` (+1 or -1): c + s·t/2 with s alternating and the division truncated.
int SpiralAt(int c, int t, int firstSign) {
  const int s = (t % 2 == 1) ? firstSign : -firstSign;
  return c + s * t / 2;
}

// The order in which the right spiral from c2 visits x: c2, c2 + 1, c2 - 1, c2 + 2, ..
int RightSpiralRank(int c2, int x) { return x == c2 ? 0 : (x > c2 ? 2 * (x - c2) - 1 : 2 * (c2 - x)); }

// The pair of the spiral search: for y = c1, c1 - 1, c1 + 1, .. through the left run
// and, for each, x = c2, c2 + 1, c2 - 1, .. through the right run, the first pair
// whose KeyDistance is smaller than the best so far becomes p, q; distance 0 ends the
// search. As the right run is sorted, the pair each y would reach is found by binary
// searches (uncounted reads): the nearest keys below and above, and among the equally
// near positions the one the spiral visits first. The result is the same pair.
void ClosestPair(int lo, int mid, int hi, int& p, int& q) {
  const int c1 = (lo + mid + 1) / 2;
  const int c2 = (mid + 1 + hi) / 2;
  std::int64_t best = KeyDistance(KeyAt(c1), KeyAt(c2));
  p = c1;
  q = c2;
  // The first position in mid+1..hi whose key is not below `key` (hi + 1: none).
  const auto lowerBound = [&](std::int64_t key) {
    int a = mid + 1, count = hi - mid;
    while (count > 0) {
      const int half = count / 2;
      if (KeyAt(a + half) < key) {
        a += half + 1;
        count -= half + 1;
      } else {
        count = half;
      }
    }
    return a;
  };
  // The position of a..b the right spiral visits first.
  const auto firstVisited = [&](int a, int b) { return a > c2 ? a : (b < c2 ? b : c2); };
  for (int ty = 1; ty <= mid - lo + 1; ++ty) {
    const int y = SpiralAt(c1, ty, +1);
    const std::int64_t key = KeyAt(y);
    const int above = lowerBound(key);
    const bool hasAbove = above <= hi;
    const bool hasBelow = above > mid + 1;
    std::int64_t distance = hasAbove ? KeyDistance(KeyAt(above), key) : best;
    if (hasBelow) distance = std::min(distance, KeyDistance(key, KeyAt(above - 1)));
    if (distance >= best) continue;
    int x = -1;
    if (hasAbove && KeyAt(above) - key == distance) {
      x = firstVisited(above, lowerBound(key + distance + 1) - 1);
    }
    if (hasBelow && key - KeyAt(above - 1) == distance) {
      const int below = firstVisited(lowerBound(key - distance), above - 1);
      if (x < 0 || RightSpiralRank(c2, below) < RightSpiralRank(c2, x)) x = below;
    }
    p = y;
    q = x;
    if (distance == 0) return;
    best = distance;
  }
}

}  // namespace

void MedianInsertMerge(int lo, int mid, int hi) {
  MergeFrames frames;
  for (;;) {
    const int d = (lo + mid) / 2;
    int i = mid;
    while (i < hi && Less(Word(i + 1), Word(d))) ++i;
    // The upper half of the left run, median first, goes behind the right elements
    // smaller than the median; the median is then final at d + i - mid.
    BlockSwapInt(d, mid + 1, i);
    if (Aborted()) return;
    const int median = d + i - mid;
    // Parts whose right run is empty are sorted already and need no frame.
    if (mid - d + 1 > 1 && i < hi) frames.Push(median + 1, i, hi);
    if (lo < d && i > mid) {
      hi = median - 1;
      mid = d - 1;
    } else if (!frames.Pop(lo, mid, hi)) {
      return;
    }
  }
}

void HalvingRotateMerge(int first, int middle, int last) {
  MergeFrames frames;
  for (;;) {
    if (Aborted()) return;
    if (middle - first == 1 && last == middle) {
      CompareExchange(Word(first), Word(last), kAscending, kInteractive);
      if (!frames.Pop(first, middle, last)) return;
      continue;
    }
    int g = 0, b = 0, f = 0;
    if (last - middle + 1 < middle - first) {
      // The middle of the left run, before the right elements not smaller than it.
      const int d = first + (middle - first) / 2;
      b = FirstFailing(middle, last - middle + 1, [&](int p) { return Less(Word(p), Word(d)); });
      g = d;
      f = d + b - middle;
    } else {
      // The middle of the right run, behind the left elements not greater than it.
      const int h = (last - middle + 1) / 2;
      g = FirstFailing(first, middle - first,
                       [&](int p) { return LessEqualStable(Word(p), Word(middle + h)); });
      b = middle + h;
      f = h + g;
    }
    if (g < middle) BlockSwapInt(g, middle, b - 1);
    if (Aborted()) return;
    if (f < b && last >= b) frames.Push(f, b, last);
    if (g < f) {
      middle = g;
      last = f - 1;
    } else if (!frames.Pop(first, middle, last)) {
      return;
    }
  }
}

void ClosestPairMerge(int lo, int mid, int hi) {
  MergeFrames frames;
  for (;;) {
    const int c1 = (lo + mid + 1) / 2;
    const int c2 = (mid + 1 + hi) / 2;
    int p = c1;
    int q = c2;
    if (NotEqual(Word(c1), Word(c2))) ClosestPair(lo, mid, hi, p, q);
    // p becomes the last of its key in the left run, q the first of its in the right.
    while (p < mid && KeyAt(p) == KeyAt(p + 1)) ++p;
    while (q > mid + 1 && KeyAt(q - 1) == KeyAt(q)) --q;
    if (Greater(Word(p), Word(q))) {
      SimpleMerge(lo, mid, hi);
      if (Aborted() || !frames.Pop(lo, mid, hi)) return;
      continue;
    }
    const int b = mid - p;      // left elements after p
    const int a = q - mid - 1;  // right elements before q
    ReverseRange(Word(p + 1), Word(q - 1), kDraw);
    if (Aborted()) return;
    ReverseRange(Word(p), Word(p + a), kDraw);
    if (Aborted()) return;
    ReverseRange(Word(q - b), Word(q), kDraw);
    // Now: lo..p-1, the a right elements, p's element, q's element, the b left
    // elements, q+1..hi; the two elements of the pair are final.
    if (q < hi && b > 0) frames.Push(q - b + 1, q, hi);
    if (Aborted()) return;
    if (p > lo && a > 0) {
      mid = p - 1;
      hi = p + a - 1;
    } else if (!frames.Pop(lo, mid, hi)) {
      return;
    }
  }
}

}  // namespace ord
