// The heap sorts: every entry sorts and keeps its elements (also with "option.
// tauschen"), the conditionally stable ones are stable with stable comparison, exact
// figures, the parameters of the n-ary and heap-F sorts, the drawing-off forms of the
// pre-sorting, and aborts that must leave a permutation.

#include "sorts/heap/entries.h"
#include "sorts/heap/heap_sorts.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/parameters.h"
#include "engine/run_state.h"
#include "engine/trace.h"
#include "panel/parameter_prompts.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

constexpr int kAllEntries[] = {52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 63};
// "bedingt stabil": stable when "stabil vergleichen" is on.
constexpr int kConditionallyStable[] = {53, 55, 56, 58, 60, 61, 63};

void RunEntry(int index) { RunEntryFrom(HeapEntries(), index); }

// Keys 0..n-1: the start positions of n elements.
std::vector<int> Identity(int n) {
  std::vector<int> k(n);
  std::iota(k.begin(), k.end(), 0);
  return k;
}

const std::vector<StartSet>& SortCases() {
  static const std::vector<StartSet> cases = {
      {"two reversed", {2, 1}},
      {"two sorted", {1, 2}},
      {"two equal", {1, 1}},
      {"three", {3, 1, 2}},
      {"three reversed", {3, 2, 1}},
      {"duplicates", {3, 1, 3, 2, 1, 2, 3, 1}},
      {"sorted", Ascending(17)},
      {"reversed", Descending(16)},
      {"all equal", {5, 5, 5, 5, 5, 5}},
      {"random 200", RandomKeys(200, 60, 1)},
      {"random 201", RandomKeys(201, 500, 2)},
  };
  return cases;
}

// Keys of 0..last form a max-heap whose node c has the children 2c and 2c+1 and whose
// root has the one child 1.
bool IsMaxHeapAbove(int last) {
  const std::vector<int> k = Keys();
  if (last >= 1 && k[0] < k[1]) return false;
  for (int c = 1; 2 * c <= last; ++c) {
    if (k[c] < k[2 * c]) return false;
    if (2 * c + 1 <= last && k[c] < k[2 * c + 1]) return false;
  }
  return true;
}

// Keys of lo..HI form a min-heap rooted at HI whose node b has the children 2b-HI-1
// and 2b-HI.
bool IsMirroredMinHeapFrom(int lo) {
  const std::vector<int> k = Keys();
  const int hi = int(k.size()) - 1;
  for (int b = lo; b <= hi; ++b) {
    for (int child : {2 * b - hi - 1, 2 * b - hi}) {
      if (child < lo || child == b) continue;
      if (k[b] > k[child]) return false;
    }
  }
  return true;
}

class HeapSortsTest : public EngineTest {
 protected:
  // Aborts the entry at every step-th call. The step under way finishes: a sift's
  // write-back, an extraction's exchange through a record, or the rotation of a
  // bottom-up path of up to log2 n levels.
  void ExpectPermutationAfterEveryAbort(int entry, const std::vector<int>& keys, long step) {
    const long callsToFinishAStep = 5 + Log2Floor(Word(keys.size()));
    AbortAtEveryCall([&] { StartRun(keys); }, [&] { RunEntry(entry); }, {.Step = step},
                     [&](const CallRecorder& calls) {
                       EXPECT_LE(calls.CallsAfterAbort(), callsToFinishAStep);
                     });
  }
};

TEST_F(HeapSortsTest, EveryEntrySortsAndKeepsWholeElements) {
  for (bool optionalSwapping : {false, true}) {
    for (bool stable : {false, true}) {
      for (int entry : kAllEntries) {
        for (const StartSet& set : SortCases()) {
          SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name +
                       (optionalSwapping ? ", option. tauschen" : "") +
                       (stable ? ", stabil vergleichen" : ""));
          StartRun(set.Keys);
          UseStableCompare(stable);
          Ctl.CheckBox17.SetChecked(optionalSwapping);
          const std::vector<TSortElement> start = CurrentSet();
          RunEntry(entry);
          EXPECT_TRUE(KeysSorted());
          EXPECT_TRUE(IsPermutationOf(start));
          EXPECT_EQ(LoopCount, 0u);
        }
      }
    }
  }
}

TEST_F(HeapSortsTest, ParameterisedEntriesSortWithEveryArityAndFactor) {
  struct Row {
    const char* Name;
    int Entry;
    int Parameter;
  };
  const Row rows[] = {
      {"60 arity 1: a chain", 60, 1},
      {"60 arity 3", 60, 3},
      {"60 arity 7", 60, 7},
      {"60 arity above n: one level below the root", 60, 1000},
      {"60 stored arity 0 runs as 2", 60, 0},
      {"61 factor 1", 61, 1},
      {"61 factor 3", 61, 3},
      {"61 factor 17", 61, 17},
      {"61 factor 0 runs as 1", 61, 0},
  };
  for (const Row& row : rows) {
    for (bool stable : {false, true}) {
      for (const StartSet& set : SortCases()) {
        SCOPED_TRACE(std::string(row.Name) + ", " + set.Name + (stable ? ", stabil vergleichen" : ""));
        StartRun(set.Keys);
        UseStableCompare(stable);
        params::HeapNSort = params::HeapFSort = row.Parameter;
        const std::vector<TSortElement> start = CurrentSet();
        RunEntry(row.Entry);
        EXPECT_TRUE(KeysSorted());
        EXPECT_TRUE(IsPermutationOf(start));
        if (stable) {
          EXPECT_TRUE(EqualKeysInStartOrder());
        }
      }
    }
  }
}

TEST_F(HeapSortsTest, ConditionallyStableEntriesAreStableWithStableComparison) {
  const StartSet sets[] = {{"duplicates", {3, 1, 3, 2, 1, 2, 3, 1}},
                           {"all equal", {4, 4, 4, 4, 4, 4, 4}},
                           {"random 200", RandomKeys(200, 20, 3)},
                           {"random 257", RandomKeys(257, 5, 4)}};
  for (bool optionalSwapping : {false, true}) {
    for (int entry : kConditionallyStable) {
      for (const StartSet& set : sets) {
        SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name +
                     (optionalSwapping ? ", option. tauschen" : ""));
        StartRun(set.Keys);
        UseStableCompare(true);
        Ctl.CheckBox17.SetChecked(optionalSwapping);
        RunEntry(entry);
        EXPECT_TRUE(KeysSorted());
        EXPECT_TRUE(EqualKeysInStartOrder());
      }
    }
  }
}

TEST_F(HeapSortsTest, FiguresOfTheAlgorithms) {
  constexpr long kAny = -1;
  struct Row {
    const char* Name;
    int Entry;
    std::vector<int> Keys;
    long Comparisons, Swaps, Reads, Writes;
  };
  const std::vector<int> random = RandomKeys(100, 30, 5);
  const Row rows[] = {
      // keep = 1: n - 1 extractions, each one exchange; element 0 is left the smallest
      {"52 random 100: n - 1 exchanges", 52, random, kAny, 99, kAny, kAny},
      {"52 reversed 16: n - 1 exchanges", 52, Descending(16), kAny, 15, kAny, kAny},
      // the root's sift takes the maximum to position 1, the climb brings it back
      {"54 maximum first on two", 54, {2, 1}, 3, 3, 1, 1},
      // two comparisons per node visited: the root, then the leaf at which it ends
      {"57 two sorted: root and leaf", 57, {1, 2}, 4, 2, 0, 0},
      {"57 two reversed: the root only", 57, {2, 1}, 2, 1, 0, 0},
      {"57 four sorted", 57, {1, 2, 3, 4}, 16, 8, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    StartRun(row.Keys);
    recorder.Start();
    RunEntry(row.Entry);
    recorder.Stop();
    EXPECT_TRUE(KeysSorted());
    if (row.Comparisons != kAny) {
      EXPECT_EQ(CompareCount, row.Comparisons);
    }
    if (row.Swaps != kAny) {
      EXPECT_EQ(SwapCount, row.Swaps);
    }
    if (row.Reads != kAny) {
      EXPECT_EQ(recorder.CountOf(TraceOp::Read), row.Reads);
    }
    if (row.Writes != kAny) {
      EXPECT_EQ(recorder.CountOf(TraceOp::Write), row.Writes);
    }
  }
}

TEST_F(HeapSortsTest, ExchangeToLeafTakesTheMaximumDownAndBackUp) {
  StartRun({2, 1});
  recorder.Start();
  RunEntry(54);
  const std::vector<std::pair<int, int>> swaps = {{0, 1}, {1, 0}, {0, 1}};
  EXPECT_EQ(recorder.PairsOf(TraceOp::Swap), swaps);
  EXPECT_EQ(Keys(), (std::vector<int>{1, 2}));
}

TEST_F(HeapSortsTest, InverseHeapsortsLastStepRewritesTheLastElement) {
  const std::vector<int> keys = RandomKeys(40, 30, 6);
  StartRun(keys);
  recorder.Start();
  RunEntry(63);
  ASSERT_GE(recorder.Calls().size(), 2u);
  const TracedCall& read = recorder.Calls()[recorder.Calls().size() - 2];
  const TracedCall& write = recorder.Calls().back();
  EXPECT_EQ(read.Op, TraceOp::Read);
  EXPECT_EQ(read.A, 39);
  EXPECT_EQ(write.Op, TraceOp::Write);
  EXPECT_EQ(write.A, 39);
  EXPECT_TRUE(KeysSorted());
}

// A StableCompare left over from an earlier run while the selected entry does not offer
// "stabil vergleichen" (the box disabled): the stable-aware sifts must compare strictly,
// or the root would be compared with itself and never settle.
TEST_F(HeapSortsTest, StaleStableCompareWithTheBoxDisabledStillEnds) {
  for (bool visual : {false, true}) {
    SCOPED_TRACE(visual ? "visual" : "drawing off");
    StartRun({1, 2});
    UseStableCompare(true, /*offered=*/false);
    recorder.Start({.CallLimit = 1000});
    InverseHeapsort(1, visual);
    recorder.Stop();
    EXPECT_FALSE(recorder.RanAway());
    EXPECT_TRUE(KeysSorted());
  }
  StartRun({3, 1, 2, 5, 4, 4});
  UseStableCompare(true, /*offered=*/false);
  recorder.Start({.CallLimit = 10000});
  RunEntry(58);
  recorder.Stop();
  EXPECT_FALSE(recorder.RanAway());
  EXPECT_TRUE(KeysSorted());
}

TEST_F(HeapSortsTest, BottomUpHoleNeverReachesTheScratchSlots) {
  const StartSet sets[] = {{"two", {1, 2}},
                           {"four", {3, 1, 4, 2}},
                           {"sorted 10", Ascending(10)},
                           {"random 200", RandomKeys(200, 50, 7)}};
  constexpr int kLeftoverKey = 1000000;
  for (const StartSet& set : sets) {
    SCOPED_TRACE(set.Name);
    StartRun(set.Keys);
    const int n = ColumnCount();
    for (std::size_t i = std::size_t(n); i < Elements.size(); ++i) {
      Elements[i].Key = kLeftoverKey;
      Elements[i].StartPos = Word(i);
    }
    const std::vector<TSortElement> start = CurrentSet();
    recorder.Start();
    RunEntry(59);
    recorder.Stop();
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(IsPermutationOf(start));
    for (const TracedCall& c : recorder.Calls()) {
      if (c.Op == TraceOp::VisibleCompare || c.Op == TraceOp::Swap || c.Op == TraceOp::Move) {
        EXPECT_LT(c.A, n);
        EXPECT_LT(c.B, n);
      }
    }
  }
}

TEST_F(HeapSortsTest, ShapeOfTheParameterisedHeaps) {
  const std::vector<int> keys = RandomKeys(60, 40, 8);
  // Arity 1 is a chain: a node's only child needs no choosing.
  StartRun(keys);
  params::HeapNSort = 1;
  recorder.Start();
  RunEntry(60);
  EXPECT_EQ(recorder.CountOf(TraceOp::VisibleCompare), 0);
  EXPECT_TRUE(KeysSorted());
  // Arity at least n: every node below the root is a leaf, so every move leaves or
  // fills the root.
  StartRun(keys);
  params::HeapNSort = 60;
  recorder.Start();
  RunEntry(60);
  for (const auto& [d, s] : recorder.PairsOf(TraceOp::Move)) EXPECT_TRUE(d == 0 || s == 0) << d << " " << s;
  EXPECT_TRUE(KeysSorted());
  // Factor 1: each node's only child is the next element.
  StartRun(keys);
  params::HeapFSort = 1;
  recorder.Start();
  RunEntry(61);
  EXPECT_EQ(recorder.CountOf(TraceOp::VisibleCompare), 0);
  for (const auto& [i, j] : recorder.PairsOf(TraceOp::Swap)) EXPECT_EQ(j, i + 1);
  EXPECT_TRUE(KeysSorted());
}

TEST_F(HeapSortsTest, TooLargeArityEndsWithTheCarriedElementPutBack) {
  struct Row {
    const char* Name;
    int Arity;
    std::vector<int> Keys;
    std::vector<int> Expected;
  };
  constexpr int kTwoToThe30 = 1 << 30;
  const Row rows[] = {
      // n + m overflows: nothing is touched
      {"largest int", std::numeric_limits<int>::max(), {3, 1, 2}, {3, 1, 2}},
      // the root's element goes down to 9, whose first child 9 * 2^30 + 1 overflows
      {"2^30 on ten", kTwoToThe30, {1, 2, 9, 3, 4, 5, 6, 7, 8, 10}, {10, 2, 9, 3, 4, 5, 6, 7, 8, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    StartRun(row.Keys);
    host.ClearRecords();
    params::HeapNSort = row.Arity;
    const std::vector<TSortElement> start = CurrentSet();
    RunEntry(60);
    EXPECT_EQ(Keys(), row.Expected);
    EXPECT_TRUE(IsPermutationOf(start));
    EXPECT_EQ(host.Messages, std::vector<std::string>{"Der Parameter ist zu groß!"});
  }
}

TEST_F(HeapSortsTest, HeapFSortWithFactorAbove17RunsWith17) {
  ASSERT_TRUE(ApplyParameterText("Param_heapfsort", "25"));
  EXPECT_EQ(params::HeapFSort, 17);
  StartRun(RandomKeys(200, 60, 9));
  const std::vector<TSortElement> start = CurrentSet();
  RunEntry(61);
  EXPECT_TRUE(KeysSorted());
  EXPECT_TRUE(IsPermutationOf(start));
}

TEST_F(HeapSortsTest, HeapFSortChildPositionsPass16Bits) {
  // (k - s) * 17 passes 65535 here: held in 16 bits the sift wandered off and hung.
  StartRun(RandomKeys(3900, 3900, 10));
  params::HeapFSort = 17;
  const std::vector<TSortElement> start = CurrentSet();
  RunEntry(61);
  EXPECT_TRUE(KeysSorted());
  EXPECT_TRUE(IsPermutationOf(start));
}

TEST_F(HeapSortsTest, DrawingOffFormsDrawNothingAndStopAtTheirBound) {
  enum class Routine { Heapsort, Inverse };
  struct Row {
    const char* Name;
    Routine Which;
    int Bound;            // keep or count; negative: counted back from HI
    int SortedFront;      // positions 0 .. SortedFront-1 end with the smallest keys
    int SortedBack;       // the last SortedBack positions end with the largest keys
  };
  constexpr int kSize = 41;
  constexpr int kHi = kSize - 1;
  const Row rows[] = {
      {"52 keep above HI: only the heap", Routine::Heapsort, kHi + 1, 0, 0},
      {"52 keep HI - 2: three extractions", Routine::Heapsort, kHi - 2, 0, 3},
      {"52 keep 1: sorted", Routine::Heapsort, 1, kSize, 0},
      {"63 count 0: only the heap", Routine::Inverse, 0, 0, 0},
      {"63 count 2: three extractions", Routine::Inverse, 2, 3, 0},
      {"63 count HI: sorted", Routine::Inverse, kHi, kSize, 0},
  };
  const std::vector<int> keys = RandomKeys(kSize, 30, 11);
  std::vector<int> ascending = keys;
  std::sort(ascending.begin(), ascending.end());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    StartRun(keys);
    host.KeepPixels(true);
    host.RepaintProcessingWindow();
    std::vector<std::uint32_t> before;
    for (int x = 0; x < kSize; ++x)
      for (int y = 0; y < RowCount(); ++y) before.push_back(host.PixelBgr(x, y));
    host.ClearRecords();
    recorder.Start();
    if (row.Which == Routine::Heapsort)
      Heapsort52(Word(row.Bound), kNoDraw);
    else
      InverseHeapsort(Word(row.Bound), kNoDraw);
    recorder.Stop();

    std::vector<std::uint32_t> after;
    for (int x = 0; x < kSize; ++x)
      for (int y = 0; y < RowCount(); ++y) after.push_back(host.PixelBgr(x, y));
    EXPECT_EQ(after, before);
    EXPECT_EQ(host.PumpCalls, 0);
    // Only the reads of carried elements count as moves.
    EXPECT_EQ(MoveCount, recorder.CountOf(TraceOp::Read));
    EXPECT_EQ(recorder.CountOf(TraceOp::Write) + recorder.CountOf(TraceOp::Move), 0);

    std::vector<int> result = Keys();
    for (int i = 0; i < row.SortedFront; ++i) EXPECT_EQ(result[i], ascending[i]) << i;
    for (int i = kSize - row.SortedBack; i < kSize; ++i) EXPECT_EQ(result[i], ascending[i]) << i;
    if (row.Which == Routine::Heapsort) {
      const int extractions = std::max(0, kHi - row.Bound + 1);
      EXPECT_EQ(SwapCount, extractions);
      EXPECT_TRUE(IsMaxHeapAbove(kHi - extractions));
    } else {
      // Only keys travel: the other fields stay where they were.
      EXPECT_EQ(StartPositions(), Identity(kSize));
      EXPECT_EQ(SwapCount, 0);
      EXPECT_TRUE(IsMirroredMinHeapFrom(row.Bound == 0 ? 0 : std::min(row.Bound, kHi) + 1));
    }
    std::sort(result.begin(), result.end());
    EXPECT_EQ(result, ascending);
  }
}

TEST_F(HeapSortsTest, AbortAtAnyCallLeavesAPermutation) {
  const std::vector<int> small = {3, 7, 1, 7, 4, 2, 9, 1, 5, 3};
  const std::vector<int> large = RandomKeys(200, 60, 12);
  constexpr long kEveryCall = 1;
  constexpr long kLargeStep = 997;  // a prime, so the abort points fall on every kind of step
  struct Row {
    int Entry;
    int Parameter;  // arity of 60, factor of 61
  };
  const Row rows[] = {{52, 0}, {53, 0}, {54, 0}, {55, 0}, {56, 0}, {57, 0}, {58, 0},
                      {59, 0}, {60, 2}, {60, 3}, {61, 2}, {61, 3}, {63, 0}};
  for (bool stable : {false, true}) {
    for (const Row& row : rows) {
      SCOPED_TRACE("entry " + std::to_string(row.Entry) + " with " +
                   std::to_string(row.Parameter) + (stable ? ", stabil vergleichen" : ""));
      UseStableCompare(stable);
      params::HeapNSort = params::HeapFSort = row.Parameter;
      ExpectPermutationAfterEveryAbort(row.Entry, small, kEveryCall);
      ExpectPermutationAfterEveryAbort(row.Entry, large, kLargeStep);
    }
  }
}

}  // namespace
}  // namespace ord::testing
