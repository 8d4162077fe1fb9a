// The block merges with an internal buffer (91, 92, 94 and their natural twins).

#include "sorts/merge/buffered_block_merges.h"

#include <cassert>
#include <cmath>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/common/block_swap.h"
#include "sorts/common/bound_search.h"
#include "sorts/merge/hwang_lin_merge.h"
#include "sorts/common/range_quicksort.h"

namespace ord {

namespace {

std::int32_t KeyAt(int p) { return Elements[std::size_t(p)].Key; }

// The first position of lo..hi-1 that passes the bound for key; hi when none does.
int Search(int lo, int hi, std::int32_t key, Bound mode) {
  assert(0 <= lo && lo <= hi);
  return BoundSearch(Word(lo), Word(hi), key, mode);
}
// The same search for the key at position p, made only when lo..hi-1 is not empty
// (p may then lie outside the set).
int SearchFor(int lo, int hi, int p, Bound mode) { return lo < hi ? Search(lo, hi, KeyAt(p), mode) : hi; }


// SwapEqualBlocks on int positions; last < first exchanges nothing.
void SwapBlocks(int first, int last, int second) {
  if (last >= first) SwapEqualBlocks(Word(first), Word(last), Word(second));
}

// HwangLinMerge, nothing when a run is empty (a block merge may name a run whose end
// lies before its start).
void MergeRuns(int first, int middle, int last, int buffer) {
  if (first >= middle || middle >= last) return;
  HwangLinMerge(first, middle, last, buffer);
}

int SquareRootFloor(int n) {
  int r = int(std::sqrt(double(n)));
  while (r * r > n) --r;
  while ((r + 1) * (r + 1) <= n) ++r;
  return r;
}

void SortBack(int first, int last) {
  if (last > first) QuicksortRange(Word(first), Word(last), QuicksortMode::SmallerFirst, kInteractive, kNoStepLimit);
}

// The ph rule of both buffered merges: the head of the split block after the left
// blocks were turned by `shift` elements; bl for no split block.
int SplitHead(int ph, int shift, int bl) {
  const int head = (ph + shift) % bl;
  return head == 0 ? bl : head;
}

// The left block to merge next among the whole blocks at a, a+bl, .. before b-ph and
// the split block (its head at b-ph..b-1): the smallest first key, on ties the smaller
// last key. Counted key comparisons.
int SelectBlock(int a, int b, int bl, int ph) {
  int c = b - ph;
  std::int32_t k1 = KeyAt(b - ph);
  std::int32_t k2 = ph < bl ? KeyAt(a - 1) : KeyAt(b - 1);
  for (int s = a; s < b - ph && !Aborted(); s += bl) {
    const std::int32_t head = KeyAt(s);
    const std::int32_t tail = KeyAt(s + bl - 1);
    if (KeyLess(head, k1) || (KeyEqual(k1, head) && KeyLess(tail, k2))) {
      c = s;
      k1 = head;
      k2 = tail;
    }
  }
  return c;
}

// Brings the chosen block c to u: the block at w (or, for the split block, the head
// at c) changes places with it, and one rotation puts it behind the front fragment.
void BringBlock(int u, int w, int c, int f, int bl, int ph) {
  if (c == f - ph) {
    SwapBlocks(w, w + ph - 1, c);
    BlockSwapInt(u, w, u + bl - 1);
  } else {
    SwapBlocks(w, w + bl - 1, c);
    BlockSwapInt(u, w, w + bl - 1);
  }
}

// Wiki merge: the left blocks a.. (before B) roll through the right blocks B..C-1.
// t1 and t2 are the next places' tags in the second and first row; keys.. the block
// tags, one per left block, ascending with the blocks' starting order.
void RollBlocks(int a, int B, int C, int L, int t1, int t2, int keys) {
  if (a >= B) return;
  const int lim = keys + (B - a) / L;
  int count = 0;  // right blocks rolled since the last drop
  int minA = a;   // the waiting left block with the smallest tag
  while (!Aborted()) {
    if (B + L < C && Less(Word(B + L - 1), Word(minA))) {
      SwapBlocks(a, a + L - 1, B);
      ++t1;
      ++t2;
      ++count;
      if (a == minA) minA = B;
      a += L;
      B += L;
    } else {
      if (a != minA) SwapBlocks(minA, minA + L - 1, a);
      SwapElementsAlways(Word(t2), Word(t1), kDraw);  // this place holds a left block
      ++t1;
      ++t2;
      const int r = (B - a) / L;
      BlockSwapInt(keys, keys + count % r, keys + r - 1);
      count = 0;
      SwapElementsAlways(Word(keys), Word(keys + (minA - a) / L), kDraw);
      a += L;
      if (a >= B) return;
      ++keys;
      minA = a + L * (MinIndex(keys, lim) - keys);
    }
  }
}

// Wiki merge: from the end, each left block (its place's tag pair exchanged) is merged
// with what follows it up to b, the start of the merged part; the pair is restored.
// Returns the first position of the merged part.
int LocalMerges(int a, int b, int bufPos, int count, int L, int t1, int t2) {
  int l = (b - a) / L - 1;
  for (int round = 0; round < count && !Aborted(); ++round) {
    while (l >= 0 && Less(Word(t2 + l), Word(t1 + l))) --l;  // a right block's place
    if (l < 0) break;
    const int m = a + L * (l + 1);  // the end of the left block
    if (m < b) {
      const int t = Search(m, b, KeyAt(m - L), Bound::Lower);
      if (bufPos != kInPlace && b - t >= L) {
        const int g = t - m;  // the smaller elements behind the block
        CycleThreeBlocks(Word(bufPos), Word(bufPos + g), Word(m - L), Word(m));
        SwapBlocks(bufPos + g, bufPos + L - 1, t - L);
        HwangLinLeft(t - L, t, b, /*stored=*/true, bufPos);
      } else {
        BlockSwapInt(m - L, m, t - 1);
        MergeRuns(t - L, t, b, bufPos);
      }
      b = t - L;
    }
    SwapElements(Word(t2 + l), Word(t1 + l), kDraw);  // after the test of the same pair
    --l;
  }
  return b;
}

// The drivers pass inclusive runs lo..mid and mid+1..hi.
void Merge91(Word lo, Word mid, Word hi) { BufferedBlockMerge(lo, mid + 1, hi + 1); }
void Merge92(Word lo, Word mid, Word hi) { StableBufferedBlockMerge(lo, mid + 1, hi + 1); }
void Merge94(Word lo, Word mid, Word hi) { WikiBlockMerge(lo, mid + 1, hi + 1); }

constexpr MergeRunner kMerges[] = {
    {91, &Merge91},
    {92, &Merge92},
    {94, &Merge94},
};

}  // namespace

int CollectDistinct(int first, int last, int count) {
  int d = first;  // the gathered block is d..s-1
  int s = first;
  while (!Aborted() && s - d < count && s < last) {
    int b = s + 1;
    while (b < last && !NotEqual(Word(b), Word(s))) ++b;  // the copies of the element at s
    BlockSwapInt(d, s + 1, b - 1);
    d = b - (s - d + 1);
    s = b;
  }
  if (first < d && d < s) BlockSwapInt(first, d, s - 1);
  return s - d;
}

void ShiftThroughHole(int a, int e, int b) {
  TSortElement held;
  ReadElement(Word(a - 1), held);
  for (; !Aborted() && a != e; ++a, ++b) {
    MoveElement(Word(a - 1), Word(b));
    MoveElement(Word(b), Word(a));
  }
  WriteElement(Word(a - 1), held);  // into the hole, wherever it stopped
}

int MinIndex(int a, int e) {
  assert(a < e);
  int m = a;
  for (int i = a + 1; i < e; ++i)
    if (Less(Word(i), Word(m))) m = i;
  return m;
}

void BlockwiseRotateMerge(int first, int middle, int last, int buffer, int blen) {
  if (first >= middle || middle >= last) return;
  const int shortBlock = (middle - first) % blen;
  int b = first + (shortBlock == 0 ? blen : shortBlock) - 1;  // the first block's last
  do {
    const int o = SearchFor(middle, last, b, Bound::Lower);
    BlockSwapInt(b, middle, o - 1);
    const int m = o + b - middle;  // where the element from b is final
    MergeRuns(first, b, m, buffer);
    if (Aborted()) return;
    first = m + 1;
    middle = o;
    b = first + blen - 1;
  } while (middle > first);
}

void BufferedBlockMerge(int first, int middle, int last) {
  const int len1 = middle - first;
  if (len1 <= 0 || middle >= last) return;
  const int bl = SquareRootFloor(len1);
  // The buffer's last element and the rest of the left run go behind the right
  // elements smaller than it; it is final at r.
  const int o = Search(middle, last, KeyAt(first + bl - 1), Bound::Lower);
  BlockSwapInt(first + bl - 1, middle, o - 1);
  const int r = first + bl - 1 + o - middle;
  int u = r + 1;  // the current left block u..e-1
  int f = o;      // the right elements not merged yet: f..last-1
  int ph = bl;    // the head of the split block at f-ph..f-1; bl: none split
  int e = u + (len1 % bl == 0 ? bl : len1 % bl);
  while (!Aborted()) {
    const int x = f - e;  // left elements behind the current block
    const int v = SearchFor(f, last, e - 1, Bound::Lower);
    if (v - f >= x) {
      BlockSwapInt(e - 1, f, v - 1);
    } else {
      ShiftThroughHole(e, e + v - f, f);
      ph = SplitHead(ph, v - f, bl);
    }
    MergeRuns(u, e - 1, v - x - 1, first);
    u = v - x;
    f = v;
    if (f <= u) break;
    const int w = u + bl - ph;
    BringBlock(u, w, SelectBlock(w, f, bl, ph), f, bl, ph);
    e = u + bl;
  }
  if (Aborted()) return;
  SortBack(first, first + bl - 1);
  MergeRuns(first, first + bl, r, kInPlace);
}

void StableBufferedBlockMerge(int first, int middle, int last) {
  const int len1 = middle - first;
  if (len1 <= 0 || middle >= last) return;
  int bl = SquareRootFloor(len1);
  const int k = CollectDistinct(first, middle, 2 * bl);
  if (Aborted()) return;
  const int z = first + k;  // the keys stand at first..z-1
  const bool buffered = k == 2 * bl;
  int nt = 0;  // tags z-nt..z-1, one per waiting left block
  if (buffered) {
    nt = len1 / bl - 2;
  } else {
    nt = k;
    bl = (middle - z) / k;
  }
  const int buffer = buffered ? first : kInPlace;
  int u = z;
  int f = middle;
  int e = middle - nt * bl;
  if (e == u) {
    e = u + bl;
    --nt;
  }
  int ph = bl;
  while (!Aborted()) {
    const int x = f - e;
    const int v = SearchFor(f, last, e - 1, Bound::Lower);
    if (v - f >= x) {
      BlockSwapInt(e - 1, f, v - 1);
    } else {
      ShiftThroughHole(e, e + v - f, f);
      const int turn = ((ph + v - f - 1) / bl) % nt;  // the tags follow the blocks
      BlockSwapInt(z - nt, z - nt + turn, z - 1);
      ph = SplitHead(ph, v - f, bl);
    }
    MergeRuns(u, e - 1, v - x - 1, buffer);
    u = v - x;
    f = v;
    if (f <= u) break;
    const int w = u + bl - ph;
    const int m = MinIndex(z - nt, z);  // the earliest left block still waiting
    const int c = w + bl * (m - (z - nt));
    SwapElementsAlways(Word(z - nt), Word(m), kDraw);
    --nt;
    BringBlock(u, w, c, f, bl, ph);
    e = u + bl;
  }
  if (Aborted()) return;
  if (buffered) SortBack(first, first + bl - 1);
  MergeRuns(first, z, last, kInPlace);
}

void WikiBlockMerge(int first, int middle, int last) {
  const int len1 = middle - first;
  if (len1 <= 0 || middle >= last) return;
  const int bl = SquareRootFloor(len1);
  const int q = (last - first) / bl;  // block places, one tag pair each
  const int p = first + q;            // the first tag row is first..p-1
  // The second row starts behind the equals of the first row's last element.
  const int e1 = middle <= p ? middle : Search(p, middle, KeyAt(p - 1), Bound::Upper);
  const int e2 = e1 + q;
  if (middle <= e2) {
    BlockwiseRotateMerge(first, middle, last, kInPlace, bl);
    return;
  }
  const int k = CollectDistinct(e2, middle, bl);
  if (Aborted()) return;  // k may be 0 then
  int bufPos = k < bl ? kInPlace : e2;
  const int blockLength = k < bl ? (middle - first) / k : bl;
  const int a0 = e2 + k + (middle - e2 - k) % blockLength;  // the whole left blocks a0..middle-1
  RollBlocks(a0, middle, last, blockLength, e1, first, e2);
  if (Aborted()) return;
  const int b = LocalMerges(a0, last, bufPos, (middle - a0) / blockLength, blockLength, e1, first);
  if (Aborted()) return;
  // The second row's last element, the key block and the elements before a0 go behind
  // the merged elements smaller than that element.
  const int d = SearchFor(a0, b, e2 - 1, Bound::Lower);
  BlockSwapInt(e2 - 1, a0, d - 1);
  const int s = e2 + d - a0;  // the key block now
  if (bufPos != kInPlace) bufPos = s;
  if (Aborted()) return;
  MergeRuns(s + k, d, b, bufPos);
  if (Aborted()) return;
  const int d2 = SearchFor(s - 1 - (d - a0), s - 1, p - 1, Bound::Lower);
  BlockSwapInt(p - 1, e2 - 1, d2 - 1);
  if (Aborted()) return;
  BlockwiseRotateMerge(first, p - 1, p + d2 - e2, bufPos, bl);
  if (Aborted()) return;
  BlockwiseRotateMerge(d2 - q + 1, d2, s - 1, bufPos, bl);
  if (Aborted()) return;
  SortBack(s, s + k - 1);
  if (Aborted()) return;
  MergeRuns(s, s + k, last, kInPlace);
}

std::span<const MergeRunner> BufferedBlockMergeTable() { return kMerges; }

}  // namespace ord
