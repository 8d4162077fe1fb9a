// The structures of a start set: how the sorted (or ramp) values are laid out.

#include "startset/structures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/random.h"
#include "engine/run_state.h"
#include "sorts/common/block_swap.h"

namespace ord {

namespace {

// Item indices of ComboBox2.
enum Structure : int {
  kUnsorted = 0,
  kSorted = 1,
  kScrambledSubsets = 2,
  kReversedSubsets = 3,
  kMixedSubsets = 4,
  kSortedSubsetsInSequence = 5,
  kReversedEqualSubsets = 6,
  kAlternatingSortedSubsets = 7,
  kTrianglePeakUp = 8,
  kTrianglePeakDown = 9,
  kTwoHalfTriangles = 10,
  kTwoAlternatingSequences1 = 11,
  kTwoAlternatingSequences2 = 12,
  kMixedSequences1 = 13,
  kMixedSequences2 = 14,
  kRhombus = 15,
  kAscendingSmallestLast = 16,
  kAscendingLargestFirst = 17,
  kAlmostSorted = 18,
};

constexpr int kRepeatingRamp = 19;        // ComboBox3 item that structure 0 leaves alone
constexpr int kRandomSubsetOrder = 1;     // RadioGroup6 "Zufall"
// Structure 4 draws one of this many cases per subset: 0 reverses, 1 leaves, 2..4 scramble.
constexpr int kMixedSubsetCases = 5;
constexpr int kReverseCase = 0;
constexpr int kLeaveCase = 1;

int LastPosition() { return ColumnCount() - 1; }

// k within its control's range 1..C div 3, which always leaves room for k - 1 marks.
int SubsetCount() {
  return std::clamp(Ctl.SpinEdit5.Value(), 1, std::max(1, ColumnCount() / 3));
}

// v[i], the value copy of element i. Structures 7, 11 (odd C) and 18 can name a source
// beyond the set; the records there are not part of it, so the nearest value of the
// set, the last one, stands for it and the set stays made of generated values.
std::int32_t Value(int i) { return Elements[std::min(i, LastPosition())].StartPos; }

void SetKey(int p, std::int32_t key) { Elements[p].Key = key; }

// Positions outside 0..N count as unmarked.
bool Marked(int p) { return p >= 0 && p <= LastPosition() && Elements[p].Mark; }

// Calls treat(a, b) for every subset [a..b] in position order; a single element left
// after the last subset is not a subset of its own.
template <typename Treat>
void ForEachSubset(Treat treat) {
  const int last = LastPosition();
  int a = 0;
  do {
    int b = a;
    while (b < last && !Elements[b].Mark) ++b;
    treat(a, b);
    a = b + 1;
  } while (a < last);
}

// Writes outward from the middle: a step with sign +1 writes mid + o div 2, one with
// sign -1 writes mid - o div 2, and the sign flips after every step.
class MiddleOutWriter {
 public:
  MiddleOutWriter() : mid_(LastPosition() / 2) {}
  int Sign() const { return sign_; }
  void Write(int o, std::int32_t value) {
    SetKey(mid_ + sign_ * (o / 2), value);
    sign_ = -sign_;
  }

 private:
  int mid_;
  int sign_ = +1;
};

// Odd positions ascending, then position 0, then for q = 2, 4, 8, ... < C the positions
// whose largest power-of-two divisor is q, ascending.
template <typename Fill>
void ForEachMixedSequencePosition(Fill fill) {
  const int columns = ColumnCount();
  for (int o = 1; o < columns; o += 2) fill(o);
  fill(0);
  for (int q = 2; q < columns; q *= 2)
    for (int o = q; o < columns; o += 2 * q) fill(o);
}

void Unsorted() {
  if (Ctl.ComboBox3.ItemIndex() == kRepeatingRamp) return;  // the ramp keeps its order
  const int columns = ColumnCount();
  for (int o = 0; o < columns; ++o) SwapElements(Word(o), Word(o + RandomInt(columns - o)), kNoDraw);
}

void SortedSubsetsInSequence() {
  const int k = SubsetCount();
  const int groups = ColumnCount() / k;
  int p = 0;
  for (int j = k - 1; j >= 0; --j)
    for (int o = 0; o < groups; ++o) SetKey(p++, Value(o * k + j));
}

void ReversedEqualSubsets() {
  const int k = SubsetCount();
  const double size = double(ColumnCount()) / k;
  for (int o = 0; o < k; ++o)
    ReverseRange(Word(int(o * size)), Word(int((o + 1) * size) - 1), kNoDraw);
}

void AlternatingSortedSubsets() {
  const int k = SubsetCount();
  const int columns = ColumnCount();
  for (int o = 0; o <= LastPosition(); ++o) {
    const double source = double(o) / k + double((o % k) * columns) / k;
    SetKey(o, Value(int(std::nearbyint(source))));  // half to even
  }
}

void TrianglePeakUp() {
  const int columns = ColumnCount();
  SetKey(LastPosition() / 2, Value(LastPosition()));
  MiddleOutWriter writer;
  for (int o = 2; o <= columns; ++o) writer.Write(o, Value(columns - o));
}

void TrianglePeakDown() {
  MiddleOutWriter writer;
  for (int o = 1; o <= LastPosition(); ++o) writer.Write(o, Value(o - 1));
}

// Values may repeat and some may be missing: the source depends on C mod 4.
void TwoHalfTriangles() {
  const int columns = ColumnCount();
  SetKey(LastPosition() / 2, Value(LastPosition()));
  MiddleOutWriter writer;
  for (int o = 2; o <= columns; ++o) {
    int source;
    if (o % 4 == 0 || o % 4 == 1) {
      source = columns - o + 1;
    } else {
      switch (columns % 4) {
        case 0: source = o; break;
        case 1: source = o + 1; break;
        case 2: source = writer.Sign() > 0 ? o - 1 : o + 1; break;
        default: source = o - 1; break;
      }
    }
    writer.Write(o, Value(source));
  }
}

void TwoAlternatingSequences1() {
  const int columns = ColumnCount();
  const int evenBase = columns % 2 == 0 ? columns - 1 : columns;
  for (int o = 0; o <= LastPosition(); ++o) SetKey(o, Value(o % 2 == 1 ? o - 1 : evenBase - o));
}

void TwoAlternatingSequences2() {
  const int columns = ColumnCount();
  for (int o = 0; o <= LastPosition(); ++o)
    SetKey(o, Value(o % 2 == 1 ? o / 2 : columns - o / 2 - 1));
}

void MixedSequences1() {
  int m = 0;
  ForEachMixedSequencePosition([&](int o) { SetKey(o, Value(m++)); });
}

void MixedSequences2() {
  int m = LastPosition();
  ForEachMixedSequencePosition([&](int o) {
    SetKey(o, Value(m));
    if (m > 0) --m;
  });
}

// With an odd row count the outer pairs are exchanged as well.
void Rhombus() {
  const int columns = ColumnCount();
  const int last = LastPosition();
  const int mid = last / 2;
  SetKey(mid, Value(last));
  MiddleOutWriter writer;
  for (int o = 2; o <= columns; ++o)
    writer.Write(o, Value(o % 4 == 0 || o % 4 == 1 ? last - (o - 1) / 2 : (o + 1) / 2 - 1));
  if (RowCount() % 2 == 1)
    for (int o = 1; o < mid; o += 2) SwapElements(Word(o - 1), Word(columns - o), kNoDraw);
}

void RotateKeysLeft() {
  const std::int32_t first = Elements[0].Key;
  for (int p = 0; p < LastPosition(); ++p) SetKey(p, Elements[p + 1].Key);
  SetKey(LastPosition(), first);
}

void RotateKeysRight() {
  const std::int32_t last = Elements[LastPosition()].Key;
  for (int p = LastPosition(); p > 0; --p) SetKey(p, Elements[p - 1].Key);
  SetKey(0, last);
}

void AlmostSorted() {
  for (int o = 0; o <= LastPosition(); ++o) SetKey(o, Value(o % 2 == 1 ? o : o + 2));
}

}  // namespace

void ScrambleRange(Word lo, Word hi) {
  const int count = hi - lo + 1;
  for (int q = lo; q <= hi; ++q) std::swap(Elements[q].Key, Elements[lo + RandomInt(count)].Key);
}

void MarkSubsetBounds() {
  const int last = LastPosition();
  for (int p = 0; p <= last; ++p) Elements[p].Mark = false;
  const int k = SubsetCount();
  for (int marks = 0; marks < k - 1;) {
    const int j = RandomInt(last) + 1;
    if (!Marked(j - 1) && !Marked(j) && !Marked(j + 1)) {
      Elements[j].Mark = true;
      ++marks;
    }
  }
}

void ArrangeSubsets() {
  if (Ctl.RadioGroup6.ItemIndex() != kRandomSubsetOrder) return;
  const int k = SubsetCount();
  const int last = LastPosition();
  std::vector<int> order(std::size_t(k) + 1);  // order[1..k]
  std::iota(order.begin(), order.end(), 0);
  for (int j = 1; j <= k; ++j) std::swap(order[j], order[RandomInt(k) + 1]);

  // Subset t covers positions first[t] .. first[t + 1] - 1 (empty after a mark at N).
  std::vector<int> first{0, 0};
  for (int p = 0; p <= last; ++p)
    if (Elements[p].Mark) first.push_back(p + 1);
  first.push_back(last + 1);
  const int subsets = int(first.size()) - 2;

  std::vector<std::int32_t> keys;
  keys.reserve(std::size_t(last) + 1);
  for (int j = 1; j <= k; ++j) {
    const int t = order[j];
    if (t > subsets) continue;
    for (int p = first[t]; p < first[t + 1]; ++p) keys.push_back(Elements[p].Key);
  }
  if (keys.size() != std::size_t(last) + 1) return;  // marks from elsewhere: leave the set
  for (int p = 0; p <= last; ++p) SetKey(p, keys[p]);
}

void SortValues(Word lo, Word hi) {
  if (hi <= lo) return;
  std::stable_sort(Elements.begin() + lo, Elements.begin() + hi + 1,
                   [](const TSortElement& a, const TSortElement& b) { return a.Key < b.Key; });
}

void ApplyStructure(int s) {
  const Word last = Word(LastPosition());
  switch (s) {
    case kUnsorted: Unsorted(); break;
    case kSorted: SortValues(0, last); break;
    case kScrambledSubsets:
      MarkSubsetBounds();
      ForEachSubset([](int a, int b) { ScrambleRange(Word(a), Word(b)); });
      ArrangeSubsets();
      break;
    case kReversedSubsets:
      MarkSubsetBounds();
      ForEachSubset([](int a, int b) { ReverseRange(Word(a), Word(b), kNoDraw); });
      ArrangeSubsets();
      break;
    case kMixedSubsets:
      MarkSubsetBounds();
      ForEachSubset([](int a, int b) {
        const int pick = RandomInt(kMixedSubsetCases);
        if (pick == kReverseCase) {
          ReverseRange(Word(a), Word(b), kNoDraw);
        } else if (pick != kLeaveCase) {
          ScrambleRange(Word(a), Word(b));
        }
      });
      ArrangeSubsets();
      break;
    case kSortedSubsetsInSequence: SortedSubsetsInSequence(); break;
    case kReversedEqualSubsets: ReversedEqualSubsets(); break;
    case kAlternatingSortedSubsets: AlternatingSortedSubsets(); break;
    case kTrianglePeakUp: TrianglePeakUp(); break;
    case kTrianglePeakDown: TrianglePeakDown(); break;
    case kTwoHalfTriangles: TwoHalfTriangles(); break;
    case kTwoAlternatingSequences1: TwoAlternatingSequences1(); break;
    case kTwoAlternatingSequences2: TwoAlternatingSequences2(); break;
    case kMixedSequences1: MixedSequences1(); break;
    case kMixedSequences2: MixedSequences2(); break;
    case kRhombus: Rhombus(); break;
    case kAscendingSmallestLast: RotateKeysLeft(); break;
    case kAscendingLargestFirst: RotateKeysRight(); break;
    case kAlmostSorted: AlmostSorted(); break;
    default: break;
  }
}

}  // namespace ord
