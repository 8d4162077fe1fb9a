// Merge-insertion sorts, entries 73 (pairs) and 74 (quadruples): the larger elements
// of small groups are merge-sorted into a main chain tagged with Mark, and the other
// elements are inserted into the chain group by group, in the order the bounds
// 3, 5, 11, 21, 43, ... (each twice the last, minus and plus one in turn) give.
// Not stable. An abort returns at once; an element held outside the array is put back
// first, and a merge that is cut short still writes back the groups it holds.

#include <cassert>
#include <vector>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/slot_table.h"
#include "sorts/insertion/insertion_family.h"

namespace ord {

namespace {

// The Jacobsthal-like bounds of the insertion groups: 3, 5, 11, 21, 43, ...
struct GroupBounds {
  int Previous = 1;
  int Bound = 3;
  int Sign = -1;
  void Advance() {
    Previous = Bound;
    Bound = 2 * Bound + Sign;
    Sign = -Sign;
  }
};

// The greatest j < i whose element has Mark set; the caller guarantees one exists.
int PrevMarked(int i) {
  int j = i - 1;
  while (j > 0 && !Elements[j].Mark) --j;
  assert(Elements[j].Mark);
  return j;
}

void SetMark(int i, bool on) { Elements[i].Mark = on; }

// --- sorting the groups by their last (largest) element ---

struct TreeNode {
  bool Exists = false;
  int Lo = 0;
  int Hi = 0;
};

// The top-down split tree over group indices 0..groups-1: node 1 is the whole range,
// node k's children 2k (lo..mid) and 2k+1 (mid+1..hi) exist when they hold at least
// two groups. Indexed up to lastNode.
std::vector<TreeNode> SplitTree(int groups, int lastNode) {
  std::vector<TreeNode> nodes(std::size_t(lastNode) + 1);
  if (groups < 1 || lastNode < 1) return nodes;
  nodes[1] = {true, 0, groups - 1};
  for (int k = 1; k <= lastNode; ++k) {
    if (!nodes[k].Exists) continue;
    const int lo = nodes[k].Lo, hi = nodes[k].Hi, mid = (lo + hi) / 2;
    const bool left = lo < mid, right = mid + 1 < hi;
    assert((!left || 2 * k <= lastNode) && (!right || 2 * k + 1 <= lastNode));
    if (left && 2 * k <= lastNode) nodes[2 * k] = {true, lo, mid};
    if (right && 2 * k + 1 <= lastNode) nodes[2 * k + 1] = {true, mid + 1, hi};
  }
  return nodes;
}

// Writes group `from` of AuxElements into group slot `to` of Elements.
void WriteGroup(int to, int from, int size) {
  for (int e = 0; e < size; ++e) WriteElement(Word(size * to + e), AuxElements[size * from + e]);
}

// Merges the groups lo..mid and mid+1..hi (of `size` elements each, ordered by their
// last element) through AuxElements; the left group goes first on equal keys. False
// when an abort stopped it; once writing began, the left groups still held are written
// back even then.
bool MergeGroups(int lo, int hi, int size) {
  const int mid = (lo + hi) / 2;
  for (int p = size * lo; p < size * (hi + 1); ++p) {
    if (Aborted()) return false;
    ReadElement(Word(p), AuxElements[p]);
  }
  const int last = size - 1;
  int l = lo, r = mid + 1, d = lo;
  while (l <= mid && r <= hi && !Aborted()) {
    if (AuxKeyLessEqual(Word(size * l + last), Word(size * r + last))) {
      WriteGroup(d++, l++, size);
    } else {
      WriteGroup(d++, r++, size);
    }
  }
  while (l <= mid) WriteGroup(d++, l++, size);
  return !Aborted();
}

// Merge-sorts groups 0..groups-1 of `size` elements by their last element, level by
// level: for m = P/size, P/(2 size), ..., 2 the nodes m/2..m of the split tree (P the
// smallest power of two above n - 2). False when an abort stopped it.
bool SortGroupsByLast(int groups, int size) {
  const int top = int(SlotPowerOfTwo(ColumnCount()) / unsigned(size));
  const std::vector<TreeNode> nodes = SplitTree(groups, top);
  for (int m = top; m >= 2; m /= 2) {
    for (int k = m / 2; k <= m; ++k) {
      if (Aborted()) return false;
      if (nodes[k].Exists && !MergeGroups(nodes[k].Lo, nodes[k].Hi, size)) return false;
    }
  }
  return !Aborted();
}

// --- insertion ---

// The position of the element whose StartPos is `startPos`, by a counted scan from 0.
// -1 when an abort stopped the scan.
int FindByStartPos(Word startPos) {
  const int hi = ColumnCount() - 1;
  int q = 0;
  for (;;) {
    if (Aborted()) return -1;
    if (!KeyNotEqual(Elements[q].StartPos, startPos)) return q;
    ++q;
    assert(q <= hi);
    if (q > hi) return -1;
  }
}

// From q down the chain while the marked element before q is greater than `key`.
// -1 when an abort stopped the walk.
int WalkDownChain(int q, std::int32_t key) {
  while (q > 0) {
    if (Aborted()) return -1;
    const int previous = PrevMarked(q);
    if (!KeyGreater(Elements[previous].Key, key)) break;
    q = previous;
  }
  return q;
}

// Moves the elements q..l-1 one place right and writes `held` (taken from l) to q.
// On abort the held element fills the hole and false is returned.
bool ShiftAndPlace(int l, int q, const TSortElement& held) {
  for (int k = l; k > q; --k) {
    if (Aborted()) {
      if (k != l) WriteElement(Word(k), held);
      return false;
    }
    MoveElement(Word(k), Word(k - 1));
  }
  WriteElement(Word(q), held);
  return true;
}

// How an element is placed when an unmarked element stands just before the chain
// element it stops at.
enum class BeforeUnmarked {
  CompareOnce,     // goes before that element when it is the greater one
  SkipAllOfThem,   // goes right behind the previous chain element
};

// Inserts the element with the start position of AuxElements2[i] into the chain and
// marks it. False on abort.
bool InsertIntoChain(int i, BeforeUnmarked rule) {
  const int l = FindByStartPos(AuxElements2[i].StartPos);
  if (l < 0) return false;
  TSortElement held;
  ReadElement(Word(l), held);
  int q = WalkDownChain(l, held.Key);
  if (q < 0) return false;
  if (q > 0 && !Elements[q - 1].Mark) {
    if (rule == BeforeUnmarked::SkipAllOfThem) {
      q = PrevMarked(q) + 1;
    } else if (Greater(Word(q - 1), Word(l))) {
      --q;
    }
  }
  if (!ShiftAndPlace(l, q, held)) return false;
  SetMark(q, true);
  return true;
}

// Linear insertion of the element at p into 0..p-1 (key comparisons not shown); it is
// written where it stops, also when nothing moved. False on abort, after putting it
// into its hole.
bool InsertLinearly(int p) {
  if (Aborted()) return false;
  TSortElement held;
  ReadElement(Word(p), held);
  int i = p;
  while (i > 0) {
    if (Aborted()) {
      if (i != p) WriteElement(Word(i), held);
      return false;
    }
    if (!KeyGreater(Elements[i - 1].Key, held.Key)) break;
    MoveElement(Word(i), Word(i - 1));
    --i;
  }
  WriteElement(Word(i), held);
  return true;
}

// Entry 74's first stage: the pair (S, T) ending at the element with the start position
// of AuxElements2[i] goes into the chain in front of the unmarked elements before the
// chain element where T stops; T is marked. False on abort.
bool InsertPairIntoChain(int i) {
  const int l = FindByStartPos(AuxElements2[i].StartPos);
  if (l < 0) return false;
  TSortElement t, s;
  ReadElement(Word(l), t);
  ReadElement(Word(l - 1), s);
  int q = WalkDownChain(l, t.Key);
  if (q < 0) return false;
  if (Elements[q].Mark) {
    while (q > 0 && !Elements[q - 1].Mark) --q;
  }
  if (q + 1 >= l) {
    SetMark(q, true);
    return true;
  }
  // Moving q..l-2 two places right; after the moves down to k, k-2 and k-1 are holes.
  int lastMoved = l + 1;
  for (int k = l; k >= q + 2; --k) {
    if (Aborted()) {
      if (lastMoved <= l) {
        WriteElement(Word(lastMoved - 2), s);
        WriteElement(Word(lastMoved - 1), t);
      }
      return false;
    }
    MoveElement(Word(k), Word(k - 2));
    lastMoved = k;
  }
  WriteElement(Word(q + 1), t);
  WriteElement(Word(q), s);
  SetMark(q + 1, true);
  if (q == 0) SetMark(0, true);
  return true;
}

}  // namespace

// Pairs put their larger element at the odd place, the pairs are merge-sorted by it, and
// the smaller elements (the first one precedes the chain) are inserted by a walk down
// the chain and one comparison with an unmarked neighbour. An odd last element is
// inserted linearly.
void MergeInsertionSortPairs() {
  const int n = ColumnCount();
  const int hi = n - 1;
  const int pairs = n / 2;
  for (int p = 0; p < pairs; ++p) {
    if (Aborted()) return;
    CompareExchange(Word(2 * p), Word(2 * p + 1), kAscending, kInteractive);
  }
  constexpr int kPair = 2;
  if (!SortGroupsByLast(pairs, kPair)) return;
  for (int p = 0; p <= hi; ++p) SetMark(p, p % 2 == 1);
  SetMark(0, true);
  // Pending element i is the smaller element of pair i-1.
  for (int i = 1; i <= pairs; ++i) {
    if (Aborted()) return;
    ReadElement(Word(2 * (i - 1)), AuxElements2[i]);
  }
  for (GroupBounds g; g.Bound <= hi; g.Advance()) {
    for (int i = MinWord(Word(g.Bound), Word(pairs)); i > g.Previous; --i) {
      if (!InsertIntoChain(i, BeforeUnmarked::CompareOnce)) return;
    }
  }
  if (n % 2 == 1) InsertLinearly(hi);
}

// Quadruples are ordered so that element 4q+3 is their largest and 4q+1 the larger of
// the other pair, and merge-sorted by 4q+3. The pairs ending at 4q+1 are inserted into
// the chain first, then every element still unmarked, each group's first and last
// member taking part (a member past the copied ones is the element of start position
// 0, placed again). The elements after the last quadruple are inserted linearly at the
// end.
void MergeInsertionSortQuadruples() {
  const int n = ColumnCount();
  const int hi = n - 1;
  constexpr int kQuadruple = 4;
  const int quadruples = n / kQuadruple;
  if (n >= kQuadruple) {
    for (int q = 0; q < quadruples; ++q) {
      if (Aborted()) return;
      const int a = kQuadruple * q;
      CompareExchange(Word(a), Word(a + 1), kAscending, kInteractive);
      CompareExchange(Word(a + 2), Word(a + 3), kAscending, kInteractive);
      if (Greater(Word(a + 1), Word(a + 3))) {
        // The pairs change places whole: (a, a+2) was not compared, so this exchange
        // is made whatever "option. tauschen" says.
        SwapElementsAlways(Word(a), Word(a + 2), kDraw);
        SwapElements(Word(a + 1), Word(a + 3), kDraw);
      }
    }
    if (!SortGroupsByLast(quadruples, kQuadruple)) return;
    // Only the largest of each quadruple is marked; the elements after the last
    // quadruple are pending like the unmarked ones.
    const int quadrupleEnd = kQuadruple * quadruples;
    for (int p = 0; p <= hi; ++p) SetMark(p, p < quadrupleEnd && p % kQuadruple == kQuadruple - 1);
    SetMark(0, true);
    SetMark(1, true);
    for (int q = 1; q < quadruples; ++q) {
      if (Aborted()) return;
      const int pairEnd = kQuadruple * q + 1;
      if (!Elements[pairEnd].Mark) ReadElement(Word(pairEnd), AuxElements2[q + 1]);
    }
    for (GroupBounds g; !Aborted() && g.Bound <= hi; g.Advance()) {
      for (int i = MinWord(Word(g.Bound), Word(quadruples)); i > g.Previous; --i) {
        if (!InsertPairIntoChain(i)) return;
      }
    }
    if (Aborted()) return;
    for (int i = 0; i <= hi; ++i) AuxElements2[i].StartPos = 0;
    int copied = 0;
    for (int p = 0; p <= hi; ++p) {
      if (Aborted()) return;
      if (!Elements[p].Mark) ReadElement(Word(p), AuxElements2[++copied]);
    }
    for (GroupBounds g; g.Bound <= hi; g.Advance()) {
      for (int i = MinWord(Word(g.Bound), Word(n / 2)); i >= g.Previous; --i) {
        if (!InsertIntoChain(i, BeforeUnmarked::SkipAllOfThem)) return;
      }
    }
  }
  for (int p = kQuadruple * quadruples; p <= hi; ++p) {
    if (!InsertLinearly(p)) return;
  }
}

}  // namespace ord
