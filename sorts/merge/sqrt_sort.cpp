// Sqrt-Sort. Positions are int throughout: the copies behind a set of 65259 or more
// elements reach past 65535 (the int-position primitives serve them; within 16 bits
// they are the plain ones).

#include "sorts/merge/sqrt_sort.h"

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/common/binary_insertion_sort.h"
#include "sorts/merge/grailsort.h"

namespace ord {

namespace {

// Ranges up to this length are sorted by binary insertion.
constexpr int kInsertionLength = 3;
constexpr int kLastWordPosition = 0xFFFF;

int BlockLength(int L) {
  int lblock = 1;
  while (lblock * lblock < L) lblock *= 2;
  return lblock;
}

std::int32_t KeyAt(int p) { return Elements[std::size_t(p)].Key; }

bool GreaterAt(int i, int j) {
  if (i <= kLastWordPosition && j <= kLastWordPosition) return Greater(Word(i), Word(j));
  return LessAt(j, i);
}

bool GreaterEqualStableAt(int i, int j) {
  if (i <= kLastWordPosition && j <= kLastWordPosition) return GreaterEqualStable(Word(i), Word(j));
  return LessEqualStableAt(j, i);
}

// Moves count elements from s.. to d.., ascending (d below s, or the runs apart).
// Never cut short: a phase's moves always finish.
void ShiftRun(int d, int s, int count) {
  for (int k = 0; k < count; ++k) MoveElementAt(d + k, s + k);
}

// Exchanges the count elements from x on with those from y on, pairwise.
void SwapBlocks(int x, int count, int y) {
  for (int k = 0; k < count; ++k) SwapElementsAlwaysAt(x + k, y + k, kDraw);
}

// Binary insertion of a..a+L-1 (L <= 3), each element brought into place by moves.
void InsertionSortShort(int a, int L) {
  if (L < 2) return;
  if (a + L - 1 <= kLastWordPosition) {
    BinaryInsertionSort(Word(a), Word(a + L - 1), Word(a + 1), kWithMoves);
    return;
  }
  // The copies far behind a full set: the same searches and moves with int positions.
  for (int x = a + 1; x < a + L; ++x) {
    int left = a, right = x - 1;
    while (right >= left) {
      const int mid = (left + right) / 2;
      if (GreaterAt(mid, x)) {
        right = mid - 1;
      } else {
        left = mid + 1;
      }
    }
    if (right + 1 < x) {
      TSortElement held;
      ReadElementAt(x, held);
      for (int j = x - 1; j >= right + 1; --j) MoveElementAt(j + 1, j);
      WriteElementAt(right + 1, held);
    }
  }
}

// Merges a..a+L1-1 with a+L1..a+L1+L2-1 into a+M.. upward (M < 0, -M >= L2).
void SqrtMergeLeft(int a, int L1, int L2, int M) {
  int i = 0, j = L1, d = M;
  while (j < L1 + L2) {
    if (i == L1 || GreaterAt(a + i, a + j)) {
      MoveElementAt(a + d, a + j++);
    } else {
      MoveElementAt(a + d, a + i++);
    }
    ++d;
  }
  if (d != i)
    while (i < L1) MoveElementAt(a + d++, a + i++);
}

// The mirror image from the top into ..a+L1+L2+M-1 (M > 0).
void SqrtMergeRight(int a, int L1, int L2, int M) {
  int i = L1 + L2 - 1, n = L1 - 1, d = L1 + L2 + M - 1;
  while (n >= 0) {
    if (i < L1 || GreaterAt(a + n, a + i)) {
      MoveElementAt(a + d--, a + n--);
    } else {
      MoveElementAt(a + d--, a + i--);
    }
  }
  if (d != i)
    while (i >= L1) MoveElementAt(a + d--, a + i--);
}

// Sorts a..a+L-1 into runs of 2K (K a power of two, at least 2), the K positions before
// a being scratch; afterwards the runs stand in their former place.
void SqrtBuildBlocks(int a, int L, int K) {
  for (int m = 1; m < L; m += 2) {
    const int u = GreaterAt(a + m - 1, a + m) ? 1 : 0;
    MoveElementAt(a + m - 3, a + m - 1 + u);
    MoveElementAt(a + m - 2, a + m - u);
  }
  if (L % 2 == 1) MoveElementAt(a + L - 3, a + L - 1);
  a -= 2;  // the ordered pairs stand two places lower
  int h = 2;
  while (h < K) {
    int p0 = 0;
    for (; p0 + 2 * h <= L; p0 += 2 * h) SqrtMergeLeft(a + p0, h, h, -h);
    const int rest = L - p0;
    if (rest > h) {
      SqrtMergeLeft(a + p0, h, rest - h, -h);
    } else {
      for (; p0 < L; ++p0) MoveElementAt(a + p0 - h, a + p0);
    }
    a -= h;
    h *= 2;
  }
  const int restk = L % (2 * K);
  int p = L - restk;
  if (restk <= K) {
    ShiftRun(a + p + K, a + p, restk);
  } else {
    SqrtMergeRight(a + p, K, restk - K, K);
  }
  while (p > 0) {
    p -= 2 * K;
    SqrtMergeRight(a + p, K, K, K);
  }
}

// The pending tail a..a+len1-1 (from the right run when fromRight) merged with the next
// block of len2 into the lkeys positions before a; afterwards len1 and fromRight
// describe the new tail. The comparisons are CompareWords: neither counted nor drawn.
void SqrtSmartMerge(int a, int& len1, bool& fromRight, int len2, int lkeys) {
  int p0 = -lkeys, p1 = 0, p2 = len1, q1 = len1, q2 = len1 + len2;
  const int ftype = fromRight ? 0 : 1;
  while (p1 < q1 && p2 < q2) {
    if (CompareWords(KeyAt(a + p1), KeyAt(a + p2)) - ftype < 0) {
      MoveElementAt(a + p0, a + p1++);
    } else {
      MoveElementAt(a + p0, a + p2++);
    }
    ++p0;
  }
  if (p1 < q1) {
    len1 = q1 - p1;
    while (q1 > p1) MoveElementAt(a + --q2, a + --q1);
  } else {
    len1 = q2 - p2;
    fromRight = ftype == 1;
  }
}

// Merges a row of tagged blocks of one pair of runs one block lower: nblock full
// blocks, then nblock2 blocks and llast elements of the unpaired rest.
void SqrtMergeBuffersLeft(const std::vector<Word>& tag, int midkey, int arr, int nblock, int lblock,
                          int nblock2, int llast) {
  if (nblock == 0) {
    SqrtMergeLeft(arr, nblock2 * lblock, llast, -lblock);
    return;
  }
  int lrest = lblock;
  bool frest = tag[0] >= midkey;
  int pidx = lblock;
  for (int cidx = 1; cidx < nblock; ++cidx) {
    const int prest = pidx - lrest;
    const bool fnext = tag[std::size_t(cidx)] >= midkey;
    if (fnext == frest) {
      ShiftRun(arr + prest - lblock, arr + prest, lrest);
      lrest = lblock;
    } else {
      SqrtSmartMerge(arr + prest, lrest, frest, lblock, lblock);
    }
    pidx += lblock;
  }
  int prest = pidx - lrest;
  if (llast != 0) {
    if (frest) {
      ShiftRun(arr + prest - lblock, arr + prest, lrest);
      prest = pidx;
      lrest = lblock * nblock2;
      frest = false;
    } else {
      lrest += lblock * nblock2;
    }
    SqrtMergeLeft(arr + prest, lrest, llast, -lblock);
  } else {
    ShiftRun(arr + prest - lblock, arr + prest, lrest);
  }
}

// Merges the runs of length LL in arr..arr+len-1 pairwise into runs of 2·LL; the
// lblock positions before arr are scratch. The data ends in its former place.
void SqrtCombineBlocks(int arr, int len, int LL, int lblock) {
  const int M = len / (2 * LL);
  int lrest = len % (2 * LL);
  if (lrest <= LL) {  // an unpaired last run stays where it is
    len -= lrest;
    lrest = 0;
  }
  std::vector<Word> tag;
  for (int b = 0; b <= M; ++b) {
    if (b == M && lrest == 0) break;
    const int arr1 = arr + 2 * LL * b;
    const int nblk = (b == M ? lrest : 2 * LL) / lblock;
    const int t = nblk + (b == M ? 1 : 0);
    tag.resize(std::size_t(t) + 1);
    for (int i = 0; i <= t; ++i) tag[std::size_t(i)] = Word(i);
    const int midkey = LL / lblock;  // tags from here on mark blocks of the right run
    for (int u = 1; u < nblk; ++u) {
      int p = u - 1;
      for (int v = u; v < nblk; ++v) {
        const int c = CompareWords(KeyAt(arr1 + p * lblock), KeyAt(arr1 + v * lblock));
        if (c > 0 || (c == 0 && tag[std::size_t(v)] < tag[std::size_t(p)])) p = v;
      }
      if (p != u - 1) {
        SwapBlocks(arr1 + (u - 1) * lblock, lblock, arr1 + p * lblock);
        std::swap(tag[std::size_t(u - 1)], tag[std::size_t(p)]);
      }
    }
    const int llast = b == M ? lrest % lblock : 0;
    int nbl2 = 0;
    if (llast != 0)
      while (nbl2 < nblk && LessAt(arr1 + nblk * lblock, arr1 + (nblk - nbl2 - 1) * lblock)) ++nbl2;
    SqrtMergeBuffersLeft(tag, midkey, arr1, nblk - nbl2, lblock, nbl2, llast);
  }
  for (int i = len - 1; i >= 0; --i) MoveElementAt(arr + i, arr + i - lblock);
}

}  // namespace

int SqrtSortReach(int a, int L) {
  while (L > kInsertionLength) {
    const int lblock = BlockLength(L);
    a += L;
    L = lblock;
  }
  return a + L;
}

void SqrtSort(int a, int L) {
  if (L <= kInsertionLength) {
    InsertionSortShort(a, L);
    return;
  }
  const int lblock = BlockLength(L);
  for (int k = 0; k < lblock; ++k) {
    if (Aborted()) return;  // nothing is overwritten yet
    ReadElementAt(a + k, Elements[std::size_t(a + L + k)]);  // stored uncounted, undrawn
  }
  SqrtSort(a + L, lblock);
  if (Aborted()) return;  // the front still holds its elements
  // From here a..a+lblock-1 is scratch and its elements live only in the copy. The
  // abort is tested between the phases, where the data stands in its place.
  SqrtBuildBlocks(a + lblock, L - lblock, lblock);
  for (int cbuf = lblock; !Aborted() && 2 * cbuf < L;) {
    cbuf *= 2;
    SqrtCombineBlocks(a + lblock, L - lblock, cbuf, lblock);
  }
  if (Aborted()) {
    ShiftRun(a, a + L, lblock);  // the copy back over the freed front
    return;
  }
  // The sorted rest merged with the sorted copy into a..; equal keys go to the copy.
  const int r = L - lblock;
  int i = 0, j = 0, d = a;
  while (j < lblock) {
    if (i == r || GreaterEqualStableAt(a + lblock + i, a + L + j)) {
      MoveElementAt(d, a + L + j++);
    } else {
      MoveElementAt(d, a + lblock + i++);
    }
    ++d;
  }
}

void SqrtSortEntry() {
  const int n = ColumnCount();
  const std::size_t records = Elements.size();
  const std::size_t reach = std::size_t(SqrtSortReach(0, n));
  if (records < reach) Elements.resize(reach);
  SqrtSort(0, n);
  if (Elements.size() != records) Elements.resize(records);
}

}  // namespace ord
