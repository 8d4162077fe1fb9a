// The 36 pre-sortings and pre-mixings of ComboBox4, applied silently as step 8 of the
// start-set build. They run on the interface thread at every rebuild, so where a method
// would repeat work that can no longer change the set (a pass that exchanged nothing,
// a sweep over a sorted set, shuffles that come back round) it stops or takes the
// shorter way to the very same set.

#include "startset/presort.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/random.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/common/radix_passes.h"
#include "sorts/heap/heap_sorts.h"
#include "sorts/common/perfect_shuffle.h"
#include "sorts/network/network_merges.h"
#include "sorts/common/partition_passes.h"
#include "sorts/common/range_quicksort.h"
#include "sorts/smooth/smoothsorts.h"
#include "startset/start_set.h"

namespace ord {

bool LoopFieldArmed = true;

bool PresortTakesLoops(int index) {
  switch (index) {
    case 3: case 4: case 13: case 16: case 17: case 18: case 22: case 23: case 25:
    case 26: case 27: case 32: case 33: case 34: case 35:
      return true;
    default:
      return false;
  }
}

namespace {

// The loop and step counts use the low 16 bits of SpinEdit4.
constexpr int kLoopBits = 0xFFFF;
// Up to this many element moves the perfect pre-shuffles are made one by one; beyond,
// the L-fold permutation is applied at once (the same set).
constexpr std::int64_t kShuffleMovesOneByOne = std::int64_t(1) << 22;
// RandomIndex's uniform mode.
constexpr int kUniformIndex = 1;

struct Presort {
  int C, N;     // ColumnCount and its last position
  int top;      // Log2Floor(RowCount)
  int L;        // SpinEdit4, low 16 bits
  int S;        // SpinEdit6
};

// The exchange step of the exchange-based entries: i and j are exchanged when element
// i is not ordered before element j.
inline void ExchangeStep(int i, int j) {
  CompareExchange(Word(i), Word(j), /*ascending=*/true, /*interactive=*/false);
}
inline void SilentSwap(int i, int j) { SwapElements(Word(i), Word(j), kNoDraw); }
inline std::int32_t& KeyAt(int i) { return Elements[std::size_t(i)].Key; }

// Tells whether an exchange was made since the watch began: a pass of exchange steps
// that made none left the set as it was, and the passes after it would make none either.
class ExchangeWatch {
 public:
  ExchangeWatch() : before_(SwapCount.load()) {}
  bool Changed() const { return SwapCount.load() != before_; }

 private:
  std::int64_t before_;
};

// A Fenwick tree of counts over 0..n-1.
class CountTree {
 public:
  explicit CountTree(int n, int fill = 0) : tree_(std::size_t(n) + 1, 0) {
    if (fill != 0)
      for (int i = 0; i < n; ++i) Add(i, fill);
  }
  void Add(int i, int count) {
    for (std::size_t r = std::size_t(i) + 1; r < tree_.size(); r += r & (~r + 1)) tree_[r] += count;
  }
  // The sum over 0..i-1.
  int Before(int i) const {
    int sum = 0;
    for (std::size_t r = std::size_t(i); r > 0; r -= r & (~r + 1)) sum += tree_[r];
    return sum;
  }
  // The smallest i whose sum over 0..i reaches k (k >= 1; counts of 0 or 1).
  int Find(int k) const {
    std::size_t at = 0;
    std::size_t step = 1;
    while (step * 2 < tree_.size()) step *= 2;
    for (; step > 0; step /= 2) {
      if (at + step < tree_.size() && tree_[at + step] < k) {
        at += step;
        k -= tree_[at];
      }
    }
    return int(at);
  }

 private:
  std::vector<int> tree_;
};

// S bubble passes over the whole set at once, for plain comparisons (where an exchange
// step exchanges only a greater key with a smaller one, so equal keys keep their order
// and rank by position). A pass carrying minima to the front lowers by one every
// element's nonzero count of smaller elements to its right; a pass carrying maxima to
// the back, every nonzero count of greater elements to its left. The passes of entries
// 1 and 2 leave the settled end alone, which a whole pass would not change either. The
// counts after S passes place the elements again, the largest (or smallest) first, each
// into the free place with as many free places beyond it as its count says.
void BubblePassesAtOnce(const Presort& p, bool toFront) {
  const int n = p.C;
  std::vector<int> byRank(static_cast<std::size_t>(n));
  std::iota(byRank.begin(), byRank.end(), 0);
  std::stable_sort(byRank.begin(), byRank.end(), [](int a, int b) { return KeyAt(a) < KeyAt(b); });
  std::vector<int> rank(static_cast<std::size_t>(n));
  for (int q = 0; q < n; ++q) rank[std::size_t(byRank[std::size_t(q)])] = q;

  std::vector<int> count(static_cast<std::size_t>(n));
  CountTree seen(n);
  if (toFront) {
    for (int i = n - 1; i >= 0; --i) {  // smaller ones to the right
      count[std::size_t(i)] = seen.Before(rank[std::size_t(i)]);
      seen.Add(rank[std::size_t(i)], 1);
    }
  } else {
    for (int i = 0; i < n; ++i) {  // greater ones to the left
      count[std::size_t(i)] = i - seen.Before(rank[std::size_t(i)] + 1);
      seen.Add(rank[std::size_t(i)], 1);
    }
  }
  CountTree free(n, 1);
  std::vector<TSortElement> placed(static_cast<std::size_t>(n));
  for (int step = 0; step < n; ++step) {
    const int q = toFront ? n - 1 - step : step;
    const int i = byRank[std::size_t(q)];
    const int left = std::max(0, count[std::size_t(i)] - p.S);
    // Free places: q + 1 when the largest go first, n - q when the smallest do.
    const int k = toFront ? q + 1 - left : left + 1;
    const int slot = free.Find(k);
    free.Add(slot, -1);
    placed[std::size_t(slot)] = Elements[std::size_t(i)];
  }
  std::copy(placed.begin(), placed.end(), Elements.begin());
}

// 1: S passes carrying the smallest key of o-1..N to o-1.
void BubbleToFront(const Presort& p) {
  if (!StableComparing()) {
    BubblePassesAtOnce(p, /*toFront=*/true);
    return;
  }
  for (int o = 1; o <= p.S; ++o) {
    const ExchangeWatch watch;
    for (int s = p.N; s >= o; --s) ExchangeStep(s - 1, s);
    if (!watch.Changed()) return;
  }
}

// 2: S passes carrying the largest key of 0..o to o.
void BubbleToBack(const Presort& p) {
  if (!StableComparing()) {
    BubblePassesAtOnce(p, /*toFront=*/false);
    return;
  }
  for (int o = p.N; o >= p.N - p.S + 1 && o >= 0; --o) {
    const ExchangeWatch watch;
    for (int s = 0; s <= o - 1; ++s) ExchangeStep(s, s + 1);
    if (!watch.Changed()) return;
  }
}

// 3: L circle sweeps: a range's mirror pairs are exchange-stepped, then its halves in
// turn (halves of two by one step), the pending halves on the stack.
void CircleSweeps(const Presort& p) {
  TStackemulator stack(2);
  for (int loop = 0; loop < p.L; ++loop) {
    const ExchangeWatch watch;
    int lo = 0, hi = p.N;
    for (;;) {
      const int L0 = lo, H0 = hi, half = (H0 - L0) / 2;
      while (lo < hi) ExchangeStep(lo++, hi--);
      if (lo == hi) ExchangeStep(lo, lo + 1);
      if (half == 1) {
        ExchangeStep(L0, L0 + 1);
      } else if (half > 1) {
        stack.Push2(Word(L0), Word(L0 + half));
      }
      if (L0 + half + 1 < H0) {
        if (H0 - L0 - half == 2) {
          ExchangeStep(L0 + half + 1, H0);
        } else {
          stack.Push2(Word(L0 + half + 1), Word(H0));
        }
      }
      Word a, b;
      stack.Pop2(a, b);
      lo = a;
      hi = b;
      if (stack.IsEmpty()) {
        stack.Push2(0, 0);  // the bottom frame: this sweep is done
        break;
      }
    }
    if (!watch.Changed()) break;
  }
  stack.Clear(true);
}

// The keys of positions c..N as a multiset, counted by rank in a Fenwick tree: the
// place of a cycle-sort item is c plus the number of keys below it there.
class KeysBelow {
 public:
  explicit KeysBelow(int n) : distinct_(std::size_t(n)) {
    for (int i = 0; i < n; ++i) distinct_[std::size_t(i)] = KeyAt(i);
    std::sort(distinct_.begin(), distinct_.end());
    distinct_.erase(std::unique(distinct_.begin(), distinct_.end()), distinct_.end());
    tree_.assign(distinct_.size() + 1, 0);
    for (int i = 0; i < n; ++i) Add(KeyAt(i), 1);
  }
  void Add(std::int32_t key, int count) {
    for (std::size_t r = Rank(key) + 1; r < tree_.size(); r += r & (~r + 1)) tree_[r] += count;
  }
  int Below(std::int32_t key) const {
    int sum = 0;
    for (std::size_t r = Rank(key); r > 0; r -= r & (~r + 1)) sum += tree_[r];
    return sum;
  }

 private:
  std::size_t Rank(std::int32_t key) const {
    return std::size_t(std::lower_bound(distinct_.begin(), distinct_.end(), key) - distinct_.begin());
  }
  std::vector<std::int32_t> distinct_;
  std::vector<int> tree_;
};

// 4: L cycle-sort starts on the keys: positions 0..L-1 end with the L smallest keys.
// While the cycle of start c runs, the keys of c+1..N together with the held item are
// the keys c..N held when it began, so the number of keys below the item in c+1..N is
// the number below it in that multiset: counted in log N instead of a scan of the rest.
void CycleSortSteps(const Presort& p) {
  KeysBelow rest(p.C);
  for (int c = 0; c < p.L && c <= p.N; ++c) {
    std::int32_t item = KeyAt(c);
    int pos = c + rest.Below(item);
    if (pos != c) {
      while (KeyAt(pos) == item) ++pos;
      std::swap(item, KeyAt(pos));
      while (pos != c) {
        pos = c + rest.Below(item);
        while (KeyAt(pos) == item) ++pos;
        std::swap(item, KeyAt(pos));
      }
    }
    rest.Add(KeyAt(c), -1);  // position c is final
  }
}

// 5 and 6: the heap sorts stopped early; S < 2 only builds the heap.
void HeapsortStopped(const Presort& p) {
  const int keep = p.S < 2 ? p.N + 1 : p.N - p.S + 2;
  Heapsort52(Word(keep), /*visual=*/false);
}
void InverseHeapsortStopped(const Presort& p) {
  InverseHeapsort(Word(p.S < 2 ? 0 : p.S - 1), /*visual=*/false);
}

// 7 to 9: a block of S elements sorted (front, back, middle).
void SortBlock(int lo, int length) {
  if (length < 2) return;
  QuicksortRange(Word(lo), Word(lo + length - 1), QuicksortMode::SmallerFirst, false, kNoStepLimit);
}

// Whether b and b + 1 stand in order for the run test of entry 13: in the order the
// joining quicksort makes (stable only where its exchanges compare stably). A test
// stricter than the join would see runs the join never closes, and the rounds would
// not come to an end.
bool InRunOrder(int b) {
  if (StableComparing()) return LessEqualStable(Word(b), Word(b + 1));
  return !Greater(Word(b), Word(b + 1));
}

// 13: L rounds that join each pair of neighbouring runs; a sorted set ends the rounds.
void NaturalMergeRounds(const Presort& p) {
  for (int round = 0; round < p.L; ++round) {
    int b = 0;
    while (b < p.N && InRunOrder(b)) ++b;
    if (b >= p.N) return;  // sorted: this round and all after it do nothing
    int lo = 0;
    for (;;) {
      int e1 = lo;
      while (e1 < p.N && InRunOrder(e1)) ++e1;
      if (e1 == p.N) break;
      int e2 = e1 + 1;
      while (e2 < p.N && InRunOrder(e2)) ++e2;
      QuicksortRange(Word(lo), Word(e2), QuicksortMode::SmallerFirst, false, kNoStepLimit);
      if (e2 == p.N) break;
      lo = e2 + 1;
    }
  }
}

// 14: S div 2 odd-even transposition rounds.
void OddEvenRounds(const Presort& p) {
  for (int round = 0; round < p.S / 2; ++round) {
    const ExchangeWatch watch;
    for (int j = 1; j <= p.N; j += 2) ExchangeStep(j - 1, j);
    for (int j = 2; j <= p.N; j += 2) ExchangeStep(j - 1, j);
    if (!watch.Changed()) return;
  }
}

// 15: S div 2 Partitsort rounds on ranges shrinking from both ends.
void PartitsortRounds(const Presort& p) {
  for (int k = 0; k < p.S / 2 && k < p.N - k; ++k) {
    const Word lo = Word(k), hi = Word(p.N - k);
    const Word m = PartitsortPass(lo, hi, PartitsortMode::Split, false);
    PartitsortPass(lo, m, PartitsortMode::MinimumToLo, false);
    PartitsortPass(Word(m + 1), hi, PartitsortMode::MaximumToHi, false);
  }
}

// A tree over positions 0..N that finds the leftmost smallest or the rightmost largest
// key of a range in log N: the selection passes would scan the rest of the set once per
// pass.
class ExtremeTree {
 public:
  ExtremeTree(int n, bool largest) : size_(1), largest_(largest) {
    while (size_ < n) size_ *= 2;
    nodes_.assign(std::size_t(2 * size_), -1);
    for (int i = 0; i < n; ++i) nodes_[std::size_t(size_ + i)] = i;
    for (int v = size_ - 1; v >= 1; --v) nodes_[std::size_t(v)] = Better(nodes_[2 * v], nodes_[2 * v + 1]);
  }
  void Update(int i) {
    for (int v = (size_ + i) / 2; v >= 1; v /= 2) nodes_[std::size_t(v)] = Better(nodes_[2 * v], nodes_[2 * v + 1]);
  }
  // The leftmost smallest (or rightmost largest) key's position in lo..hi.
  int Query(int lo, int hi) const {
    int best = -1;
    for (int l = lo + size_, r = hi + size_ + 1; l < r; l /= 2, r /= 2) {
      if (l & 1) best = Better(best, nodes_[std::size_t(l++)]);
      if (r & 1) best = Better(best, nodes_[std::size_t(--r)]);
    }
    return best;
  }

 private:
  int Better(int a, int b) const {
    if (a < 0) return b;
    if (b < 0) return a;
    const std::int32_t ka = KeyAt(a), kb = KeyAt(b);
    if (ka != kb) return (largest_ ? ka > kb : ka < kb) ? a : b;
    return largest_ ? std::max(a, b) : std::min(a, b);
  }
  int size_;
  bool largest_;
  std::vector<int> nodes_;
};

// 19: S selection passes from the front; among equal minima the leftmost.
void SelectionFromFront(const Presort& p) {
  ExtremeTree tree(p.C, /*largest=*/false);
  for (int o = 1; o <= p.S && o <= p.N; ++o) {
    const int m = tree.Query(o - 1, p.N);
    SilentSwap(o - 1, m);
    tree.Update(o - 1);
    tree.Update(m);
  }
}

// 20: S selection passes from the back; among equal maxima the rightmost.
void SelectionFromBack(const Presort& p) {
  ExtremeTree tree(p.C, /*largest=*/true);
  for (int o = p.N; o >= p.N - p.S + 1 && o >= 1; --o) {
    const int m = tree.Query(0, o);
    SilentSwap(o, m);
    tree.Update(o);
    tree.Update(m);
  }
}

// 21: S div 2 shaker rounds.
void ShakerRounds(const Presort& p) {
  for (int o = 1; o <= p.S / 2; ++o) {
    const ExchangeWatch watch;
    for (int j = 0; j <= p.N - o; ++j) ExchangeStep(j, j + 1);
    for (int j = p.N; j >= o; --j) ExchangeStep(j - 1, j);
    if (!watch.Changed()) return;
  }
}

// What the next shearsort loop decides by: the keys, and with stable comparison the
// start positions too. A loop after which these are as before ends the loops: the
// loops that would follow see the same set and make the same steps. (Exchanges alone
// do not tell: a descending row exchanges equal keys every time.)
std::vector<std::int64_t> ShearsortState(int n) {
  const bool stable = StableComparing();
  std::vector<std::int64_t> state(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const TSortElement& e = Elements[std::size_t(i)];
    state[std::size_t(i)] = stable ? (std::int64_t(e.Key) << 32) | std::uint32_t(e.StartPos) : e.Key;
  }
  return state;
}

// Rounding to the nearest integer, halves to even.
int RoundHalfEven(double x) { return int(std::nearbyint(x)); }

// 22: L shearsort loops on a grid of w rows of h elements (w * h = C), row 0 sorted
// descending; a last row phase all ascending once L is past round(ln w) + 1.
void ShearsortLoops(const Presort& p, std::int64_t fullL) {
  int w = RoundHalfEven(std::sqrt(double(p.C))) - 1;
  if (w == 0) w = 1;
  while (w > 1 && p.C % w != 0) --w;
  const int h = p.C / w;
  const auto rowPhase = [&](bool allAscending) {
    for (int t = 1; t <= h; ++t) {
      for (int r = 0; r < w; ++r) {
        const int b = r * h;
        StridePass(Word(b + (t & 1)), Word(b + h - 1), 1, allAscending || r % 2 == 1, false);
      }
    }
  };
  for (int loop = 0; loop < p.L; ++loop) {
    const std::vector<std::int64_t> before = ShearsortState(p.C);
    rowPhase(false);
    for (int t = 1; t <= w; ++t)
      for (int j = 0; j < h; ++j) StridePass(Word(j + (t & 1) * h), Word(j + p.C - h), Word(h), true, false);
    if (ShearsortState(p.C) == before) break;
  }
  if (fullL > RoundHalfEven(std::log(double(w))) + 1) rowPhase(true);
}

// 23: L Shellsort passes down the gaps ..., 80, 36, 16, 7, 3, 1; the shifts move keys.
void ShellsortPasses(const Presort& p) {
  int g = 1;
  do g = RoundHalfEven(2.2 * g + 0.5);
  while (g <= p.N);
  for (int pass = 0; pass < p.L; ++pass) {
    g = RoundHalfEven((g - 1) * 0.45454545454545453);
    if (g == 0) return;  // the set is sorted: the passes with gap 0 change nothing
    for (int i = g; i <= p.N; ++i) {
      const TSortElement held = Elements[std::size_t(i)];
      int j = i;
      while (j >= g && RecordGreater(Elements[std::size_t(j - g)], held)) {
        KeyAt(j) = KeyAt(j - g);
        j -= g;
      }
      KeyAt(j) = held.Key;
    }
  }
}

// 24: smoothsort stopped after S - 1 dequeue steps (none when S < 2).
void SmoothsortStopped(const Presort& p) {
  const int stopAt = p.S < 2 ? p.N + 1 : p.N - p.S + 2;
  Smoothsort(Word(p.N), Word(std::max(stopAt, 1)), /*visual=*/false);
}

// 25: bit passes for bits 0..L-1 (bit b mod 32). Bits above the top one are clear in
// every key, so their passes change nothing; after one full cycle of 32 passes the set
// is sorted and every further full cycle sorts it again. So the passes reduce to one
// cycle when L >= 32, followed by the bits of the last incomplete cycle.
void RadixLsdPasses(const Presort& p) {
  const auto passes = [&](int bits) {
    for (int b = 0; b < bits && b <= p.top; ++b) RadixBitPass(b, /*withRecords=*/false);
  };
  if (p.L >= 32) passes(32);
  passes(p.L % 32);
}

// 26: in-place MSD partitioning of the top L bits.
void RadixMsdPartitioning(const Presort& p) {
  const int low = p.L - 1 < p.top ? p.top - (p.L - 1) : 0;
  for (int b = p.top; b >= low; --b) {
    int s = 0;
    while (s < p.N) {
      const std::uint32_t above = std::uint32_t(KeyAt(s)) >> (b + 1);
      int e = s;
      while (e < p.N && (std::uint32_t(KeyAt(e + 1)) >> (b + 1)) == above) ++e;
      int i = s, j = e;
      do {
        while (KeyBit(KeyAt(i), b) == 0 && i < j) ++i;
        while (KeyBit(KeyAt(j), b) == 1 && i < j) --j;
        SilentSwap(i, j);
      } while (i != j);
      s = e + 1;
    }
  }
}

// 27: bit passes from the top bit downward; a loop count past the bits is lowered in
// the field first, without a second rebuild.
void BinaryPremixing(const Presort& p, std::int64_t fullL) {
  if (fullL > p.top + 1) {
    LoopFieldArmed = false;
    Ctl.SpinEdit4.SetValue(p.top + 1);
    LoopFieldArmed = true;
  }
  const int loops = Ctl.SpinEdit4.Value() & kLoopBits;
  for (int b = p.top; b >= p.top - loops + 1 && b >= 0; --b) RadixBitPass(b, /*withRecords=*/false);
}

// 28 to 31: S random exchanges.
void RandomExchanges(const Presort& p, int entry) {
  for (int o = 1; o <= p.S; ++o) {
    switch (entry) {
      case 28:  // partner in o-1 .. N-1: position N is never chosen
        SilentSwap(o - 1, o - 1 + RandomInt(p.C - o));
        break;
      case 29:
        SilentSwap(p.C - o, RandomIndex(0, Word(p.C - o), kUniformIndex));
        break;
      case 30:  // partner in o-1 .. S-2
        SilentSwap(o - 1, o - 1 + RandomInt(p.S - o));
        break;
      default:  // 31: the last S + 1 positions; with S = C the bound wraps and gives N
        SilentSwap(p.C - o, RandomIndex(Word(p.N - p.S), Word(p.N), kUniformIndex));
        break;
    }
  }
}

// The multiplier of a perfect shuffle of m places: the element at place d (1..m) comes
// from place d * factor mod (m + 1).
std::int64_t PowerMod(std::int64_t base, int exponent, std::int64_t modulus) {
  std::int64_t result = 1 % modulus;
  base %= modulus;
  for (; exponent > 0; exponent /= 2) {
    if (exponent & 1) result = result * base % modulus;
    base = base * base % modulus;
  }
  return result;
}

// 32 to 35: L perfect shuffles of lo..hi without drawing.
void PerfectShuffles(const Presort& p, int entry) {
  const bool inner = entry >= 34;
  const bool inShuffle = entry % 2 == 0;
  const int lo = inner ? 1 : 0;
  int hi = inner ? p.N - 1 : p.N;
  if ((hi - lo + 1) % 2 != 0) --hi;
  const int m = hi - lo + 1;
  if (m < 2 || p.L == 0) return;
  if (std::int64_t(p.L) * m <= kShuffleMovesOneByOne) {
    for (int loop = 0; loop < p.L; ++loop) PerfectShuffleInPlace(Word(lo), Word(hi), inShuffle, false);
    return;
  }
  // L shuffles at once: place d takes the key of place d * factor^L mod (m + 1).
  const std::int64_t factor = PowerMod(inShuffle ? m / 2 + 1 : 2, p.L, m + 1);
  std::vector<std::int32_t> keys(std::size_t(m) + 1);
  for (int d = 1; d <= m; ++d) keys[std::size_t(d)] = KeyAt(lo - 1 + d);
  for (int d = 1; d <= m; ++d) KeyAt(lo - 1 + d) = keys[std::size_t(d * factor % (m + 1))];
}

}  // namespace

void MergePresort(Word mode) {
  const int n = ColumnCount();
  int budget = std::max(Ctl.SpinEdit6.Value(), 0);
  TStackemulator stack(5);  // frames (lo, mid, hi, choice, state)
  enum State : Word { kBottom = 0, kFirstHalfDone = 1, kSecondHalfDone = 2 };
  enum Step { kDescend, kSecondHalf, kFinish };
  int lo = 0, hi = n - 1, mid = 0, choice = 0;
  // Whether the first half taken in a range is its left half.
  const auto leftFirst = [&] { return mode == 0 || (mode == 2 && choice == 0); };
  // Makes the left or right half current when it has two elements or more.
  const auto enter = [&](bool left, Word state) {
    const int first = left ? lo : mid + 1, last = left ? mid : hi;
    if (first >= last) return false;
    stack.Push5(Word(lo), Word(mid), Word(hi), Word(choice), state);
    lo = first;
    hi = last;
    --budget;
    return true;
  };
  Step step = kDescend;
  while (budget > 0) {
    if (step == kDescend) {
      mid = (lo + hi) / 2;
      choice = RandomInt(2);
      step = enter(leftFirst(), kFirstHalfDone) ? kDescend : kSecondHalf;
    } else if (step == kSecondHalf) {
      step = enter(!leftFirst(), kSecondHalfDone) ? kDescend : kFinish;
    } else {
      QuicksortRange(Word(lo), Word(hi), QuicksortMode::SmallerFirst, false, kNoStepLimit);
      Word l, md, h, c, state;
      stack.Pop5(l, md, h, c, state);
      lo = l;
      mid = md;
      hi = h;
      choice = c;
      if (state == kBottom) break;  // the whole set is sorted
      step = state == kFirstHalfDone ? kSecondHalf : kFinish;
    }
  }
  stack.Clear(true);  // pending frames are dropped
}

void ApplyPresort(Word topBit) {
  const int entry = Ctl.ComboBox4.ItemIndex();
  const int C = ColumnCount();
  if (entry <= 0 || entry >= kPresortCount || C < 2) return;
  const std::int64_t fullL = Ctl.SpinEdit4.Value();
  const Presort p{C, C - 1, topBit, int(fullL & kLoopBits), std::clamp(Ctl.SpinEdit6.Value(), 0, C)};
  switch (entry) {
    case 1: BubbleToFront(p); break;
    case 2: BubbleToBack(p); break;
    case 3: CircleSweeps(p); break;
    case 4: CycleSortSteps(p); break;
    case 5: HeapsortStopped(p); break;
    case 6: InverseHeapsortStopped(p); break;
    case 7: SortBlock(0, p.S); break;
    case 8: SortBlock(p.C - p.S, p.S); break;
    case 9: SortBlock((p.C - p.S) / 2, p.S); break;
    case 10: case 11: case 12: MergePresort(Word(entry - 10)); break;
    case 13: NaturalMergeRounds(p); break;
    case 14: OddEvenRounds(p); break;
    case 15: PartitsortRounds(p); break;
    case 16: case 17: case 18:
      if (p.L > 0) QuicksortRange(0, Word(p.N), QuicksortMode(entry - 16), false, Word(p.L));
      break;
    case 19: SelectionFromFront(p); break;
    case 20: SelectionFromBack(p); break;
    case 21: ShakerRounds(p); break;
    case 22: ShearsortLoops(p, fullL); break;
    case 23: ShellsortPasses(p); break;
    case 24: SmoothsortStopped(p); break;
    case 25: RadixLsdPasses(p); break;
    case 26: RadixMsdPartitioning(p); break;
    case 27: BinaryPremixing(p, fullL); break;
    case 28: case 29: case 30: case 31: RandomExchanges(p, entry); break;
    default: PerfectShuffles(p, entry); break;  // 32 to 35
  }
}

}  // namespace ord
