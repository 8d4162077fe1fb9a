// The quicksort family 181..193: every entry sorts and keeps its whole elements (also
// with "option. tauschen"), the stable ones keep equal keys in start order, the stable
// partitions against std::stable_partition, exact figures of the small cases, the
// parameters of 185..187, and aborts that must leave a permutation.

#include "sorts/quick/entries.h"
#include "sorts/quick/quicksorts.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/parameters.h"
#include "engine/random.h"
#include "engine/run_state.h"
#include "engine/trace.h"
#include "panel/catalogue_rules.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

constexpr int kAllEntries[] = {181, 182, 184, 185, 186, 187, 188, 189, 190, 191, 192, 193};
constexpr int kStableEntries[] = {185, 186, 187, 188, 189, 190};
// Entries whose item text offers "option. tauschen" (flag V).
constexpr int kOptionalSwapEntries[] = {181, 188, 191, 193};

const std::vector<StartSet>& SortCases() {
  static const std::vector<StartSet> cases = {
      {"two reversed", {2, 1}},
      {"two sorted", {1, 2}},
      {"two equal", {1, 1}},
      {"three", {3, 1, 2}},
      {"three reversed", {3, 2, 1}},
      {"duplicates", {3, 1, 3, 2, 1, 2, 3, 1}},
      {"with zero keys", {0, 3, 0, 2, 1, 0, 3}},
      {"sorted", Ascending(40)},
      {"reversed", Descending(40)},
      {"largest first", {9, 1, 5, 2, 8, 3, 7, 4, 6}},
      {"all equal", std::vector<int>(25, 6)},
      {"random 300 of 40", RandomKeys(300, 40, 1)},
      {"random 257 of 1000", RandomKeys(257, 1000, 2)},
  };
  return cases;
}

class QuicksortsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PanelReady = true;
  }

  // A fresh run of the entry on these keys, with the options the panel gives it.
  void Prepare(int entry, const std::vector<int>& keys) {
    StartRun(keys);
    ChooseCatalogueEntry(entry);
    StableCompare = Ctl.CheckBox22.Checked();
  }
  void Run(int entry) { RunEntryFrom(QuickEntries(), entry); }
};

TEST_F(QuicksortsTest, EveryEntrySortsKeepsWholeElementsAndTheStableOnesKeepStartOrder) {
  for (int entry : kAllEntries) {
    const bool stable = std::count(std::begin(kStableEntries), std::end(kStableEntries), entry) > 0;
    const bool swapOption =
        std::count(std::begin(kOptionalSwapEntries), std::end(kOptionalSwapEntries), entry) > 0;
    for (bool optionalSwapping : {false, true}) {
      if (optionalSwapping && !swapOption) continue;
      for (const StartSet& set : SortCases()) {
        SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name +
                     (optionalSwapping ? ", option. tauschen" : ""));
        Prepare(entry, set.Keys);
        Ctl.CheckBox17.SetChecked(optionalSwapping);
        const std::vector<TSortElement> start = CurrentSet();
        Run(entry);
        EXPECT_TRUE(KeysSorted());
        EXPECT_TRUE(IsPermutationOf(start));
        if (stable) {
          EXPECT_TRUE(EqualKeysInStartOrder());
        }
      }
    }
  }
}

TEST_F(QuicksortsTest, TheBlockSwapEntriesSortStablyWithEveryBlockSwapAlgorithm) {
  const std::vector<int> keys = RandomKeys(180, 25, 10);
  for (int entry : {186, 187, 188, 190}) {
    for (int way = 0; way < 16; ++way) {
      for (bool fast : {false, true}) {
        SCOPED_TRACE("entry " + std::to_string(entry) + ", block swap " + std::to_string(way) +
                     (fast ? ", schneller Blocktausch" : ""));
        Prepare(entry, keys);
        params::SmallSegmentSizeCb = params::SmallSegmentSizeTb = way % 7;  // 0..6: with and without pre-pass
        Ctl.RadioGroup7.SetItemIndex(way);
        Ctl.CheckBox23.SetChecked(fast);
        const std::vector<TSortElement> start = CurrentSet();
        Run(entry);
        EXPECT_TRUE(KeysSorted());
        EXPECT_TRUE(IsPermutationOf(start));
        EXPECT_TRUE(EqualKeysInStartOrder());
      }
    }
  }
}

TEST_F(QuicksortsTest, HalfStableLomutoIsStableWithStableComparisonAndWithLocalStabilising) {
  for (const StartSet& set : SortCases()) {
    SCOPED_TRACE(set.Name);
    Prepare(184, set.Keys);
    Run(184);
    EXPECT_TRUE(EqualKeysInStartOrder());

    // Plain comparison: the right parts lose their order unless "lokal" restores it.
    Prepare(184, set.Keys);
    UseStableCompare(false, true);
    Ctl.CheckBox2.SetChecked(true);
    UpdateStabilityBoxes(false);
    Ctl.CheckBox20.SetChecked(true);
    ASSERT_TRUE(Ctl.CheckBox20.Active());
    const std::vector<TSortElement> start = CurrentSet();
    Run(184);
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(IsPermutationOf(start));
    EXPECT_TRUE(EqualKeysInStartOrder());
  }
}

// The stable partitions against the standard library's, on sets with few and many
// runs, for every row count and small-segment size that changes the path taken.
TEST_F(QuicksortsTest, StablePartitionsGatherTheLesserKeysInOrderAndCountThem) {
  struct Partition {
    const char* Name;
    int (*Call)(Word, Word, std::int32_t, int);
    std::vector<int> Parameters;
  };
  const Partition partitions[] = {
      {"RunGatherPartition", &RunGatherPartition, {2, 3, 4, 5, 9, 64}},
      {"ChunkPartition", &ChunkPartition, {0, 3, 5, 8, 17, 1000}},
      {"HalvingPartition", &HalvingPartition, {0, 1, 2, 5, 16, 1000}},
      {"CopyPartitionLow", [](Word lo, Word hi, std::int32_t p, int) { return CopyPartitionLow(lo, hi, p); }, {0}},
  };
  const std::vector<int> sets[] = {RandomKeys(200, 10, 3), RandomKeys(150, 150, 4), Descending(64),
                                   {5, 1, 5, 1, 5, 1, 5, 1, 5}, {1, 9, 9, 9, 9, 9, 9, 9, 1}};
  for (const Partition& p : partitions) {
    for (int parameter : p.Parameters) {
      for (const std::vector<int>& keys : sets) {
        for (int pivot : {1, 3, 5, 8}) {
          SCOPED_TRACE(std::string(p.Name) + " with " + std::to_string(parameter) + ", pivot " +
                       std::to_string(pivot) + ", " + std::to_string(keys.size()) + " keys");
          // Leave one element on each side untouched to show the range is kept to.
          std::vector<int> framed = keys;
          framed.insert(framed.begin(), 1000);
          framed.push_back(0);
          StartRun(framed);
          std::vector<TSortElement> expected = CurrentSet();
          const auto middle = std::stable_partition(expected.begin() + 1, expected.end() - 1,
                                                    [&](const TSortElement& e) { return e.Key <= pivot; });
          const int count = p.Call(1, Word(framed.size() - 2), pivot, parameter);
          EXPECT_EQ(count, middle - expected.begin() - 1);
          const std::vector<TSortElement> result = CurrentSet();
          for (std::size_t i = 0; i < result.size(); ++i) {
            ASSERT_TRUE(SameElement(result[i], expected[i])) << "at " << i;
          }
        }
      }
    }
  }
}

TEST_F(QuicksortsTest, CopyPartitionHighPutsTheGreaterKeysFirst) {
  StartRun({4, 1, 5, 2, 6, 3});
  EXPECT_EQ(CopyPartitionHigh(0, 5, 3), 3);
  EXPECT_EQ(Keys(), (std::vector<int>{4, 5, 6, 1, 2, 3}));
  EXPECT_EQ(MoveCount, 3 + 3 + 2);  // three to the buffer and back, two closing up
}

TEST_F(QuicksortsTest, RandomPivotsAreDrawnAsThreeUniformPositionsPerSegment) {
  std::vector<RandomDraw> draws;
  static std::vector<RandomDraw>* sink;
  sink = &draws;
  for (int entry : {185, 186, 187}) {
    SCOPED_TRACE(entry);
    draws.clear();
    Prepare(entry, RandomKeys(50, 20, 5));
    gRandomTraceHook = [](const RandomDraw& d) { sink->push_back(d); };
    Run(entry);
    gRandomTraceHook = nullptr;
    ASSERT_GE(draws.size(), 9u);
    ASSERT_EQ(draws.size() % 9, 0u);
    for (std::size_t i = 0; i < draws.size(); i += 3) {
      EXPECT_TRUE(draws[i].Real && draws[i + 1].Real && !draws[i + 2].Real);
    }
    for (std::size_t i = 2; i < 9; i += 3) EXPECT_EQ(draws[i].Range, 50);  // the whole set first
  }
}

TEST_F(QuicksortsTest, UniformSegmentsOf185To187AreDroppedAfterOneScan) {
  for (int entry : {185, 186, 187}) {
    SCOPED_TRACE(entry);
    Prepare(entry, std::vector<int>(30, 4));
    Run(entry);
    EXPECT_EQ(CompareCount, 30);  // KeyNotEqual over the whole segment
    EXPECT_EQ(MoveCount, 0);
    EXPECT_EQ(SwapCount, 0);
  }
}

TEST_F(QuicksortsTest, RunTableOfTwoRowsWhenThePromptLeavesOne) {
  // With two or three columns the prompt's upper bound C div 2 gives 1.
  for (const std::vector<int>& keys : {std::vector<int>{1, 3, 1}, std::vector<int>{2, 1}, std::vector<int>{3, 1, 2}}) {
    Prepare(185, keys);
    params::PivotBufferSize = 1;
    const std::vector<TSortElement> start = CurrentSet();
    Run(185);
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(IsPermutationOf(start));
    EXPECT_TRUE(EqualKeysInStartOrder());
  }
}

TEST_F(QuicksortsTest, HalvingPartitionShowsItsRangeInTheCaptionAndTheRunGivesItBack) {
  StartRun({3, 1, 2, 5, 4});
  HalvingPartition(1, 4, 3, 0);
  EXPECT_EQ(host.WindowCaption, "1 4");
  Prepare(187, {3, 1, 2, 5, 4});
  Run(187);
  EXPECT_EQ(host.WindowCaption, "Sortieren");
}

TEST_F(QuicksortsTest, SampleMedianQuicksortKeepsItsBufferWithinAuxElements) {
  // 1460 elements: the buffer limit is 100 ln n = 728, and the block swaps of a
  // halved range of 1460 buffer blocks of 730 in AuxElements.
  for (int blockSwap : {0, 1, 2}) {
    SCOPED_TRACE(blockSwap);
    Prepare(188, RandomKeys(1460, 1460, 6));
    Ctl.RadioGroup7.SetItemIndex(blockSwap);
    const std::vector<TSortElement> start = CurrentSet();
    Run(188);
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(IsPermutationOf(start));
    EXPECT_TRUE(EqualKeysInStartOrder());
    EXPECT_EQ(AuxElements.size(), 1461u);
  }
}

TEST_F(QuicksortsTest, SampleMedianQuicksortOnEqualKeysIsOneRoundNotOnePerElement) {
  // Every sample median is then the largest key; each copy of it used to cost a full
  // pass and a level of recursion.
  constexpr int n = 5000;
  Prepare(188, std::vector<int>(n, 7));
  Run(188);
  EXPECT_TRUE(EqualKeysInStartOrder());
  EXPECT_LT(CompareCount, 4 * n);
  EXPECT_LT(MoveCount, 3 * n);
}

TEST_F(QuicksortsTest, TheLargestSetSortsWherePositionsPass65535) {
  for (int entry : {182, 185, 186, 187, 188, 189, 191}) {
    SCOPED_TRACE(entry);
    Prepare(entry, RandomKeys(kMaxElements, 5000, 7));
    const std::vector<TSortElement> start = CurrentSet();
    Run(entry);
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(IsPermutationOf(start));
  }
}

TEST_F(QuicksortsTest, ExactFiguresOfSmallCases) {
  struct Row {
    const char* Name;
    int Entry;
    std::vector<int> Keys;
    long Comparisons, Moves, Swaps;
  };
  const Row rows[] = {
      // 1.5 is the mean of [1, 2]: its integer part 1 sends 2 right at once.
      {"Meansort on a fractional mean", 182, {1, 2}, 3, 0, 0},
      {"Meansort of a reversed pair", 182, {2, 1}, 3, 0, 1},
      // Lomuto's p - 1 below 0 ends the step instead of wrapping.
      {"Lomuto on a reversed pair", 184, {2, 1}, 2, 1, 1},  // a stable test: KeyLess, KeyEqual
      {"three-way on three equal keys", 181, {2, 2, 2}, 6, 0, 0},
      {"IQ-Sort of a reversed pair", 191, {2, 1}, 7, 5, 0},
      {"O-Sort of a reversed triple", 192, {3, 2, 1}, 18, 9, 0},
      {"Trisort of a reversed triple", 189, {3, 2, 1}, 3, 6, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    Prepare(r.Entry, r.Keys);
    Run(r.Entry);
    EXPECT_TRUE(KeysSorted());
    EXPECT_EQ(CompareCount, r.Comparisons);
    EXPECT_EQ(MoveCount, r.Moves);
    EXPECT_EQ(SwapCount, r.Swaps);
  }
}

TEST_F(QuicksortsTest, IQSortWritesItsOwnStopperBehindTheRange) {
  // A stale key below every key behind the set (O-Sort leaves -1 there) and the largest
  // key first: the first upward scan must stop at the stopper.
  Prepare(191, {9, 3, 7, 1, 8, 2});
  Elements[6].Key = -1;
  Run(191);
  EXPECT_TRUE(KeysSorted());
}

TEST_F(QuicksortsTest, OSortEndsWithEveryKeyPositiveAgain) {
  Prepare(192, RandomKeys(120, 30, 8));
  Run(192);
  EXPECT_TRUE(KeysSorted());
  for (int k : Keys()) EXPECT_GE(k, 0);
}

TEST_F(QuicksortsTest, EveryAbortLeavesAPermutationWithItsKeys) {
  const std::vector<int> sets[] = {{2, 1}, {3, 2, 1}, {1, 3, 1}, {2, 1, 2, 1, 3, 2, 1, 3}, RandomKeys(40, 12, 9)};
  for (int entry : kAllEntries) {
    for (const std::vector<int>& keys : sets) {
      SCOPED_TRACE("entry " + std::to_string(entry) + " on " + std::to_string(keys.size()) + " keys");
      // The permutation check compares keys too: O-Sort's signs must be back.
      AbortAtEveryCall([&] { Prepare(entry, keys); }, [&] { Run(entry); }, {.CallLimit = 100000});
    }
  }
}

TEST_F(QuicksortsTest, AbortsInTheParameterisedPartitionsLeaveAPermutation) {
  struct Row {
    const char* Name;
    int Entry;
    int Parameter;
    int BlockSwap;
  };
  const Row rows[] = {
      {"185 with two rows", 185, 2, 0},       {"185 with three rows", 185, 3, 0},
      {"186 with the pre-pass", 186, 5, 0},   {"186 pre-pass, block swap 7", 186, 6, 7},
      {"187 through the buffer", 187, 3, 0},  {"187, block swap 12", 187, 0, 12},
      {"188, block swap 5", 188, 0, 5},       {"190, block swap 9", 190, 0, 9},
  };
  const std::vector<int> keys = RandomKeys(60, 9, 11);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    AbortAtEveryCall(
        [&] {
          Prepare(r.Entry, keys);
          params::PivotBufferSize = params::SmallSegmentSizeCb = params::SmallSegmentSizeTb = r.Parameter;
          Ctl.RadioGroup7.SetItemIndex(r.BlockSwap);
        },
        [&] { Run(r.Entry); }, {.CallLimit = 100000});
  }
}

}  // namespace
}  // namespace ord::testing
