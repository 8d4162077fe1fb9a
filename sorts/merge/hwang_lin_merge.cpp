// The Hwang-Lin merge, in place and with the scratch buffer behind the set.

#include "sorts/merge/hwang_lin_merge.h"

#include <algorithm>
#include <cassert>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/common/block_swap.h"
#include "sorts/common/bound_search.h"

namespace ord {

namespace {

// The buffered form's pairwise exchange of first..lastOfFirst with the block at
// second..: ascending, so a block may slide down over an overlapping one. Never cut
// short: a scratch record that came into the set must go back.
void SwapBlocksWhole(int first, int lastOfFirst, int second) {
  for (int i = first; i <= lastOfFirst; ++i) SwapElementsAlwaysAt(i, second + (i - first), kDraw);
}

// Exchanges from..to-1 with the block that starts at dest, ascending: per element the
// one at dest is held, the one at i moves there, the held one goes to i (three moves,
// two where dest is i's own place). Never cut short, as above.
void ExchangeForward(int from, int to, int dest) {
  for (int i = from; i < to; ++i, ++dest) {
    TSortElement held;
    ReadElementAt(dest, held);
    MoveElementAt(dest, i);
    WriteElementAt(i, held);
  }
}

// The same from the right ends: to-1 with dest-1, to-2 with dest-2, .., from.
void ExchangeBackward(int from, int to, int dest) {
  for (int i = to - 1; i >= from; --i) {
    --dest;
    TSortElement held;
    ReadElementAt(dest, held);
    MoveElementAt(dest, i);
    WriteElementAt(i, held);
  }
}

// Buffered, left run shorter, t = 1: a linear merge forward from the stored left run
// and the right run into first.. . The left run wins ties.
void BufferMergeForward(int first, int middle, int last, bool stored, int buffer) {
  if (first >= middle) return;
  if (!stored) SwapBlocksWhole(first, middle - 1, buffer);
  int a = middle;
  int b = buffer;
  const int e = buffer + (middle - first);
  int c = first;
  if (a >= last) {
    ExchangeForward(b, e, c);
    return;
  }
  for (;; ++c) {
    if (LessAt(a, b)) {
      SwapElementsAlwaysAt(c, a, kDraw);
      if (a + 1 >= last) {
        ExchangeForward(b, e, c + 1);
        return;
      }
      ++a;
    } else {
      SwapElementsAlwaysAt(c, b, kDraw);
      if (b + 1 >= e) {
        ExchangeForward(a, last, c + 1);
        return;
      }
      ++b;
    }
  }
}

// Buffered, right run shorter or equal, t = 1: a linear merge backward from the left
// run and the stored right run into ..last-1. The right run is placed last on ties.
void BufferMergeBackward(int first, int middle, int last, int buffer) {
  if (middle >= last) return;
  const int m = last - middle;
  SwapBlocksWhole(middle, last - 1, buffer);
  int d = last;
  if (first >= middle) {
    ExchangeBackward(buffer, buffer + m, d);
    return;
  }
  int b = middle - 1;
  int e = buffer + m - 1;
  for (;;) {
    --d;
    if (LessAt(e, b)) {
      SwapElementsAlwaysAt(d, b, kDraw);
      if (first >= b) {
        ExchangeBackward(buffer, e + 1, d);
        return;
      }
      --b;
    } else {
      SwapElementsAlwaysAt(d, e, kDraw);
      if (buffer >= e) {
        ExchangeBackward(first, b + 1, d);
        return;
      }
      --e;
    }
  }
}

}  // namespace

int HwangLinWidth(int ratio) {
  int t = 1;
  while (t <= ratio / 2) t *= 2;
  return t;
}

ProbeWindow HwangLinProbeRight(int middle, int last, int t, int v, bool abortable) {
  int o = middle + t - 1;
  int r = middle;
  while (!abortable || !Aborted()) {
    if (o >= last) break;
    if (KeyGreaterEqual(Elements[std::size_t(o)].Key, v)) break;
    r = o + 1;
    o += t;
  }
  return {r, std::min(o, last)};
}

ProbeWindow HwangLinProbeLeft(int first, int middle, int t, int v, bool abortable) {
  int q = middle;
  int h = middle - t;
  while (!abortable || !Aborted()) {
    if (h < first) break;
    if (KeyGreaterEqual(v, Elements[std::size_t(h)].Key)) break;
    q = h;
    h -= t;
  }
  return {std::max(h, first - 1) + 1, q};
}

void HwangLinLeft(int first, int middle, int last, bool stored, int buffer) {
  const bool buffered = buffer != kInPlace;
  int h = middle - first;  // left elements still to place
  if (h <= 0) return;
  // A stored run must come back even when there is no right run to merge it with.
  if (middle >= last && !stored) return;
  const int t = HwangLinWidth((last - middle) / h);
  if (buffered) {
    if (t == 1) {
      BufferMergeForward(first, middle, last, stored, buffer);
      return;
    }
    if (!stored) SwapBlocksWhole(first, middle - 1, buffer);
    buffer += h;  // one past the stored run
  }
  for (;;) {
    const int v = Elements[std::size_t(buffered ? buffer - h : first)].Key;
    const ProbeWindow window = HwangLinProbeRight(middle, last, t, v, /*abortable=*/!buffered);
    const int p = BoundSearch(Word(window.From), Word(window.To), v, Bound::Lower);
    if (buffered) {
      SwapBlocksWhole(middle, p - 1, first);
      SwapElementsAlwaysAt(p - h, buffer - h, kDraw);
    } else {
      BlockSwap(Word(first), Word(middle), Word(p - 1));
    }
    middle = p;
    --h;
    first = p - h;
    if (middle >= last) {
      if (buffered) SwapBlocksWhole(first, last - 1, buffer - h);
      return;
    }
    if (h == 0 || (!buffered && Aborted())) return;
  }
}

void HwangLinRight(int first, int middle, int last, int buffer) {
  const bool buffered = buffer != kInPlace;
  int m = last - middle;  // right elements still to place
  if (m <= 0 || middle <= first) return;
  const int t = HwangLinWidth((middle - first) / m);
  if (buffered) {
    if (t == 1) {
      BufferMergeBackward(first, middle, last, buffer);
      return;
    }
    SwapBlocksWhole(middle, last - 1, buffer);
  }
  for (;;) {
    const int v = Elements[std::size_t(buffered ? buffer + m - 1 : last - 1)].Key;
    const ProbeWindow window = HwangLinProbeLeft(first, middle, t, v, /*abortable=*/!buffered);
    const int p = BoundSearch(Word(window.From), Word(window.To), v, Bound::Upper);
    if (buffered) {
      ExchangeBackward(p, middle, last);
      SwapElementsAlwaysAt(p + m - 1, buffer + m - 1, kDraw);
    } else {
      BlockSwap(Word(p), Word(middle), Word(last - 1));
    }
    middle = p;
    --m;
    last = p + m;
    if (middle <= first) {
      if (buffered && m > 0) SwapBlocksWhole(first, last - 1, buffer);
      return;
    }
    if (m == 0 || (!buffered && Aborted())) return;
  }
}

void HwangLinMerge(int first, int middle, int last, int buffer) {
  assert(0 <= first && first <= middle && middle <= last);
  if (first >= middle || middle >= last) return;
  assert(buffer == kInPlace ||
         std::size_t(buffer + std::min(middle - first, last - middle)) <= Elements.size());
  if (middle - first < last - middle) {
    HwangLinLeft(first, middle, last, /*stored=*/false, buffer);
  } else {
    HwangLinRight(first, middle, last, buffer);
  }
}

namespace {

// The drivers pass inclusive runs lo..mid and mid+1..hi.
void BufferedHwangLin(Word lo, Word mid, Word hi) { HwangLinMerge(lo, mid + 1, hi + 1, ColumnCount()); }
void InPlaceHwangLin(Word lo, Word mid, Word hi) { HwangLinMerge(lo, mid + 1, hi + 1, kInPlace); }

constexpr MergeRunner kMerges[] = {
    {96, &BufferedHwangLin},
    {97, &InPlaceHwangLin},
};

}  // namespace

std::span<const MergeRunner> HwangLinMerges() { return kMerges; }

}  // namespace ord
