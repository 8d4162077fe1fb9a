// Grailsort: distinct keys gathered at the front serve as tags of the blocks and, when
// there are enough of them, as an internal buffer. Positions and lengths are computed
// in int: lblock², 2·LL and cbuf·found pass 16 bits on large sets.

#include "sorts/merge/grailsort.h"

#include <cstdint>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/common/binary_insertion_sort.h"
#include "sorts/common/block_swap.h"
#include "sorts/merge/simple_merge.h"

namespace ord {

namespace {

// With fewer distinct keys than this neither a buffer nor the two spare places of the
// pair step exist: the set is sorted by merges without a buffer instead.
constexpr int kFewestKeys = 4;

// Exchanges the adjacent blocks a..a+l1-1 and a+l1..a+l1+l2-1; nothing when either is empty.
void GrailRotate(int a, int l1, int l2) {
  if (l1 != 0 && l2 != 0) BlockSwap(Word(a), Word(a + l1), Word(a + l1 + l2 - 1));
}

// Swaps the count elements from x on with those from y on; nothing for count 0.
void SwapRun(int x, int count, int y) {
  if (count > 0) SwapEqualBlocks(Word(x), Word(x + count - 1), Word(y));
}

void SwapAlways(int i, int j) { SwapElementsAlways(Word(i), Word(j), kDraw); }

// The first i in 0..n-1 whose element at a+i is not below the one at k; n if none.
int GrailSearchLeft(int a, int n, int k) {
  int lo = -1, hi = n;
  while (lo < hi - 1) {
    const int m = (lo + hi) / 2;
    if (GreaterEqualStable(Word(a + m), Word(k))) {
      hi = m;
    } else {
      lo = m;
    }
  }
  return hi;
}

// The first i in 0..n-1 whose element at a+i is above the one at k; n if none.
int GrailSearchRight(int a, int n, int k) {
  int lo = -1, hi = n;
  while (lo < hi - 1) {
    const int m = (lo + hi) / 2;
    if (Greater(Word(a + m), Word(k))) {
      hi = m;
    } else {
      lo = m;
    }
  }
  return hi;
}

// Gathers up to `wanted` distinct elements, sorted, at a..; returns how many. Each key
// is the first of its value, and the other elements keep their order.
int GrailFindKeys(int a, int n, int wanted) {
  int h = 1;   // keys found, held as a sorted group at a+h0..a+h0+h-1
  int h0 = 0;
  for (int u = a + 1; u < a + n && h < wanted && !Aborted(); ++u) {
    const int r = GrailSearchLeft(a + h0, h, u);
    if (r == h || NotEqual(Word(u), Word(a + h0 + r))) {
      GrailRotate(a + h0, h, u - (a + h0 + h));  // the group travels up to just before u
      h0 = u - h - a;
      GrailRotate(a + h0 + r, h - r, 1);  // the new key into its sorted place
      ++h;
    }
  }
  GrailRotate(a, h0, h);
  return h;
}

// Merges a..a+L1-1 with a+L1..a+L1+L2-1 into a+M.. (M < 0: the buffer of -M elements
// lies before a and ends up behind the merged run).
void GrailMergeLeft(int a, int L1, int L2, int M) {
  int p0 = 0, p1 = L1;
  const int end = L1 + L2;
  while (p1 < end) {
    if (p0 == L1 || Greater(Word(a + p0), Word(a + p1))) {
      SwapAlways(a + M, a + p1++);
    } else {
      SwapAlways(a + M, a + p0++);
    }
    ++M;
  }
  if (M != p0) SwapRun(a + M, L1 - p0, a + p0);
}

// The mirror image: the buffer of M elements follows the runs and ends up before them.
void GrailMergeRight(int a, int L1, int L2, int M) {
  int p0 = L1 + L2 + M - 1, p2 = L1 + L2 - 1, p1 = L1 - 1;
  while (p1 >= 0) {
    if (p2 < L1 || Greater(Word(a + p1), Word(a + p2))) {
      SwapAlways(a + p0, a + p1--);
    } else {
      SwapAlways(a + p0, a + p2--);
    }
    --p0;
  }
  if (p2 != p0)
    while (p2 >= L1) SwapAlways(a + p0--, a + p2--);
}

// Sorts a..a+L-1 into runs of 2K (K a power of two, at least 2) with the K elements
// before a as buffer; afterwards the runs stand in their place and the buffer before them.
void GrailBuildBlocks(int a, int L, int K) {
  for (int m = 1; m < L; m += 2) {
    if (Aborted()) return;
    const int u = Greater(Word(a + m - 1), Word(a + m)) ? 1 : 0;
    SwapAlways(a + m - 3, a + m - 1 + u);
    SwapAlways(a + m - 2, a + m - u);
  }
  if (L % 2 == 1) SwapAlways(a + L - 1, a + L - 3);
  a -= 2;  // the ordered pairs stand two places lower
  int h = 2;
  while (h < K) {
    int p0 = 0;
    while (p0 <= L - 2 * h) {
      if (Aborted()) return;
      GrailMergeLeft(a + p0, h, h, -h);
      p0 += 2 * h;
    }
    const int rest = L - p0;
    if (rest > h) {
      GrailMergeLeft(a + p0, h, rest - h, -h);
    } else {
      GrailRotate(a + p0 - h, h, rest);
    }
    a -= h;
    h *= 2;
  }
  const int restk = L % (2 * K);
  int p = L - restk;
  if (restk <= K) {
    GrailRotate(a + p, restk, K);
  } else {
    GrailMergeRight(a + p, K, restk - K, K);
  }
  while (p > 0 && !Aborted()) {
    p -= 2 * K;
    GrailMergeRight(a + p, K, K, K);
  }
}

// The pending tail a..a+len1-1 (from the left run when type is 0) merged with the next
// block of len2 through the lkeys buffer elements before a. Afterwards len1 and type
// describe the new tail. The comparisons are CompareWords: neither counted nor drawn.
void GrailSmartMerge(int a, int& len1, int& type, int len2, int lkeys) {
  int p0 = -lkeys, p1 = 0, p2 = len1, q1 = len1, q2 = len1 + len2;
  const int ftype = 1 - type;
  while (!Aborted() && p1 < q1 && p2 < q2) {
    const int c = CompareWords(Elements[std::size_t(a + p1)].Key, Elements[std::size_t(a + p2)].Key);
    if (c - ftype < 0) {
      SwapAlways(a + p0, a + p1++);
    } else {
      SwapAlways(a + p0, a + p2++);
    }
    ++p0;
  }
  if (p1 < q1) {
    len1 = q1 - p1;
    while (q1 > p1) SwapAlways(a + --q1, a + --q2);
  } else {
    len1 = q2 - p2;
    type = ftype;
  }
}

// The same step without a buffer: each element of the tail is carried by one rotation
// past the elements of the next block that belong before it, found by a search (equal
// keys go to the left run's side). The tail is finished when its last element already
// belongs before the block's first. Same meaning of len1 and type afterwards.
void GrailSmartMergeWithoutBuffer(int a, int& len1, int& type, int len2) {
  if (len2 == 0) return;
  const bool tailFromLeft = type == 0;
  // Whether the element at x belongs before the one at y (x of the tail, y of the block).
  const auto before = [tailFromLeft](int x, int y) {
    return tailFromLeft ? !Greater(Word(x), Word(y)) : Less(Word(x), Word(y));
  };
  int l1 = len1;
  if (l1 > 0 && !before(a + l1 - 1, a + l1)) {
    while (l1 > 0 && !Aborted()) {
      const int h = tailFromLeft ? GrailSearchLeft(a + l1, len2, a) : GrailSearchRight(a + l1, len2, a);
      if (h != 0) {
        GrailRotate(a, l1, h);
        a += h;
        len2 -= h;
      }
      if (len2 == 0) {
        len1 = l1;  // the block is used up; the rest of the tail stays the tail
        return;
      }
      do {
        ++a;
        --l1;
      } while (l1 > 0 && before(a, a + l1));
    }
  }
  len1 = len2;
  type = 1 - type;
}

// Merges a row of tagged blocks of one pair of runs (see GrailCombineBlocks): nblock
// full blocks, then nblock2 blocks and llast elements of the unpaired rest.
void GrailMergeBuffersLeft(int keys, int midkey, int arr, int nblock, int lblock, bool havebuf,
                           int nblock2, int llast) {
  if (nblock == 0) {
    const int l = nblock2 * lblock;
    if (havebuf) {
      GrailMergeLeft(arr, l, llast, -lblock);
    } else {
      GrailMergeWithoutBuffer(arr, l, llast);
    }
    return;
  }
  int lrest = lblock;
  int frest = Less(Word(keys), Word(midkey)) ? 0 : 1;
  int pidx = lblock;
  for (int cidx = 1; cidx < nblock; ++cidx) {
    if (Aborted()) return;
    const int prest = pidx - lrest;
    const int fnext = Less(Word(keys + cidx), Word(midkey)) ? 0 : 1;
    if (fnext == frest) {
      if (havebuf) SwapRun(arr + prest - lblock, lrest, arr + prest);
      lrest = lblock;
    } else if (havebuf) {
      GrailSmartMerge(arr + prest, lrest, frest, lblock, lblock);
    } else {
      GrailSmartMergeWithoutBuffer(arr + prest, lrest, frest, lblock);
    }
    pidx += lblock;
  }
  int prest = pidx - lrest;
  if (llast != 0) {
    if (frest == 1) {
      if (havebuf) SwapRun(arr + prest - lblock, lrest, arr + prest);
      prest = pidx;
      lrest = lblock * nblock2;
      frest = 0;
    } else {
      lrest += lblock * nblock2;
    }
    if (havebuf) {
      GrailMergeLeft(arr + prest, lrest, llast, -lblock);
    } else {
      GrailMergeWithoutBuffer(arr + prest, lrest, llast);
    }
  } else if (havebuf) {
    SwapRun(arr + prest, lrest, arr + prest - lblock);
  }
}

// Merges the runs of length LL in arr..arr+len-1 pairwise into runs of 2·LL, blocks of
// lblock elements tagged by the keys from `keys` on; with havebuf the lblock elements
// before arr are the buffer, and they stand there again afterwards.
void GrailCombineBlocks(int keys, int arr, int len, int LL, int lblock, bool havebuf) {
  const int M = len / (2 * LL);
  int lrest = len % (2 * LL);
  if (lrest <= LL) {  // an unpaired last run stays where it is
    len -= lrest;
    lrest = 0;
  }
  for (int b = 0; b <= M; ++b) {
    if (b == M && lrest == 0) break;
    const int arr1 = arr + 2 * LL * b;
    const int nblk = (b == M ? lrest : 2 * LL) / lblock;
    const int sortedKeys = nblk + (b == M ? 1 : 0);
    BinaryInsertionSort(Word(keys), Word(keys + sortedKeys - 1), Word(keys + 1), kWithMoves);
    if (Aborted()) return;
    // Selection of the blocks by their first elements; equal ones by their tags.
    int midkey = LL / lblock;
    for (int u = 1; u < nblk; ++u) {
      if (Aborted()) return;
      int p = u - 1;
      for (int v = u; v < nblk; ++v) {
        const Word first = Word(arr1 + p * lblock), other = Word(arr1 + v * lblock);
        if (Greater(first, other) || (Equal(first, other) && Greater(Word(keys + p), Word(keys + v))))
          p = v;
      }
      if (p != u - 1) {
        SwapRun(arr1 + (u - 1) * lblock, lblock, arr1 + p * lblock);
        SwapAlways(keys + u - 1, keys + p);
        if (midkey == u - 1) {
          midkey = p;
        } else if (midkey == p) {
          midkey = u - 1;
        }
      }
    }
    int nbl2 = 0;
    const int llast = b == M ? lrest % lblock : 0;
    if (llast != 0)
      while (nbl2 < nblk && Less(Word(arr1 + nblk * lblock), Word(arr1 + (nblk - nbl2 - 1) * lblock)))
        ++nbl2;
    GrailMergeBuffersLeft(keys, keys + midkey, arr1, nblk - nbl2, lblock, havebuf, nbl2, llast);
  }
  if (havebuf)
    for (int i = len - 1; i >= 0 && !Aborted(); --i) SwapAlways(arr + i, arr + i - lblock);
}

// The sort of a set with fewer than kFewestKeys distinct keys: runs of doubling length
// merged bottom-up without a buffer (few distinct keys make each merge a few rotations).
void SortWithoutBuffer(int n) {
  for (int width = 1; width < n; width *= 2) {
    for (int lo = 0; lo + width < n; lo += 2 * width) {
      if (Aborted()) return;
      const int right = n - lo - width < width ? n - lo - width : width;
      GrailMergeWithoutBuffer(lo, width, right);
    }
  }
}

void GrailMergeWithoutBufferEntry(Word lo, Word mid, Word hi) {
  GrailMergeWithoutBuffer(lo, mid - lo + 1, hi - mid);
}
void GrailRecursiveMergeEntry(Word lo, Word mid, Word hi) {
  GrailRecursiveMerge(lo, mid - lo + 1, hi - mid);
}

constexpr MergeRunner kGrailMerges[] = {
    {98, GrailMergeWithoutBufferEntry},
    {99, GrailRecursiveMergeEntry},
};

constexpr int kLastMergeRotating = 49;
constexpr int kLastMergeRecursive = 50;

}  // namespace

int CompareWords(std::int32_t x, std::int32_t y) {
  const auto a = std::uint16_t(x), b = std::uint16_t(y);
  return a < b ? -1 : (a > b ? 1 : 0);
}

void GrailMergeWithoutBuffer(int a, int len1, int len2) {
  if (len1 < len2) {
    while (len1 > 0 && !Aborted()) {
      // The right elements below the left run's first go before the left run.
      const int h = GrailSearchLeft(a + len1, len2, a);
      if (h > 0) {
        GrailRotate(a, len1, h);
        a += h;
        len2 -= h;
      }
      if (len2 == 0) return;
      do {
        ++a;
        --len1;
      } while (len1 > 0 && LessEqualStable(Word(a), Word(a + len1)));
    }
  } else {
    while (len2 > 0 && !Aborted()) {
      // The left elements above the right run's last go behind the right run.
      const int h = GrailSearchRight(a, len1, a + len1 + len2 - 1);
      if (h != len1) {
        GrailRotate(a + h, len1 - h, len2);
        len1 = h;
      }
      if (len1 == 0) return;
      do {
        --len2;
      } while (len2 > 0 && LessEqualStable(Word(a + len1 - 1), Word(a + len1 + len2 - 1)));
    }
  }
}

void GrailRecursiveMerge(int a, int len1, int len2) {
  TStackemulator frames(3);  // (a, len1, len2); the bottom frame of zeros ends the merge
  for (;;) {
    PumpMessages();
    if (Aborted()) return;
    const int pivot = a + (len1 < len2 ? len1 + len2 / 2 : len1 / 2);
    // Left run: below the pivot 0..b-1, equal to it b..c-1; right run likewise d, e.
    const int b = GrailSearchLeft(a, len1, pivot);
    int c = b;
    if (b < len1 && Equal(Word(a + b), Word(pivot))) c = b + GrailSearchRight(a + b, len1 - b, pivot);
    const int d = GrailSearchLeft(a + len1, len2, pivot);
    int e = d;
    if (d < len2 && Equal(Word(a + len1 + d), Word(pivot)))
      e = d + GrailSearchRight(a + len1 + d, len2 - d, pivot);
    if (b == c) {
      GrailRotate(a + c, len1 - c, e);
    } else {
      GrailRotate(a + b, len1 - b, d);
      if (d != e) GrailRotate(a + c + d, len1 - c, e - d);
    }
    if (b != 0 && d != 0) frames.Push3(Word(a), Word(b), Word(d));
    if (c < len1 && e < len2) {
      a += c + e;
      len1 -= c;
      len2 -= e;
    } else {
      Word fa = 0, f1 = 0, f2 = 0;
      frames.Pop3(fa, f1, f2);
      if (frames.IsEmpty()) return;
      a = fa;
      len1 = f1;
      len2 = f2;
    }
  }
}

void Grailsort(int entry) {
  const int n = ColumnCount();
  if (n < 4) {
    if (n >= 2) BinaryInsertionSort(0, Word(n - 1), 1, kWithMoves);
    return;
  }
  int lblock = 1;
  while (n > lblock * lblock) lblock *= 2;
  int lkeys = (n - 1) / lblock + 1;
  const int found = GrailFindKeys(0, n, lblock + lkeys);
  if (Aborted()) return;
  bool havebuf = true;
  if (found < lkeys + lblock) {
    if (found < kFewestKeys) {
      SortWithoutBuffer(n);
      return;
    }
    lkeys = lblock;
    while (lkeys > found) lkeys /= 2;
    havebuf = false;
    lblock = 0;
  }
  const int ptr = lblock + lkeys;
  int cbuf = havebuf ? lblock : lkeys;
  GrailBuildBlocks(ptr, n - ptr, cbuf);
  if (Aborted()) return;
  while (n - ptr > 2 * cbuf) {
    if (Aborted()) return;
    cbuf *= 2;
    int lb = lblock;
    bool chavebuf = havebuf;
    if (!havebuf) {
      if (lkeys > 4 && lkeys * lkeys / 8 >= cbuf) {
        lb = lkeys / 2;  // half of the keys lend themselves as the buffer
        chavebuf = true;
      } else {
        int nk = 1;
        std::int64_t s = std::int64_t(cbuf) * found / 2;
        while (lkeys > nk && s != 0) {
          nk *= 2;
          s /= 8;
        }
        lb = 2 * cbuf / nk;
      }
    }
    GrailCombineBlocks(0, ptr, n - ptr, cbuf, lb, chavebuf);
  }
  BinaryInsertionSort(0, Word(ptr - 1), 1, kWithMoves);
  if (Aborted()) return;
  if (entry == kLastMergeRotating) {
    GrailMergeWithoutBuffer(0, ptr, n - ptr);
  } else if (entry == kLastMergeRecursive) {
    GrailRecursiveMerge(0, ptr, n - ptr);
  } else {
    SimpleMerge(0, ptr - 1, n - 1);
  }
}

std::span<const MergeRunner> GrailMerges() { return kGrailMerges; }

}  // namespace ord
