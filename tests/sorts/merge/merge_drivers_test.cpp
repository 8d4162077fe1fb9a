// The mergesort drivers: top-down (75, 76, 110-115), iterative (125), natural (129, 130,
// 131, 172, 173) and the run stack (163). Every entry sorts, keeps its whole elements
// and its stability; exact figures of splits, merges and pile layouts; aborts at every
// call leave a permutation; the large sets where 16-bit positions would wrap.

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/parameters.h"
#include "engine/run_state.h"
#include "engine/slot_table.h"
#include "engine/trace.h"
#include "sorts/merge/entries.h"
#include "sorts/merge/merge_drivers.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

// The driver entries with out-of-place merges; all promise stability but 76.
constexpr int kDriverEntries[] = {75, 76, 110, 111, 112, 113, 114, 115,
                                  125, 129, 130, 131, 163, 172, 173};

// Runs a merge-family entry as the run driver would: AlgorithmIndex set, the slot
// table reset for the set.
void RunEntry(int entry) {
  AlgorithmIndex = Word(entry);
  ResetSlotTable(ColumnCount());
  RunEntryFrom(MergeEntries(), entry);
}

const std::vector<StartSet>& SortCases() {
  static const std::vector<StartSet> cases = {
      {"two reversed", {2, 1}},
      {"two equal", {1, 1}},
      {"three", {3, 1, 2}},
      {"five", {5, 4, 1, 3, 2}},  // 125: one node deeper than the others
      {"nine", {9, 1, 8, 2, 7, 3, 6, 4, 5}},
      {"duplicates", {2, 1, 2, 1, 3, 2, 1, 3, 2, 2, 1}},
      {"sorted", Ascending(17)},
      {"reversed", Descending(33)},
      {"all equal", std::vector<int>(12, 4)},
      {"descending stretches", {5, 4, 3, 9, 8, 1, 2, 7, 6, 6, 0}},
      {"random 300", RandomKeys(300, 40, 7)},
      {"random 257", RandomKeys(257, 1000, 8)},
  };
  return cases;
}

// The ranges lo..hi that SimpleMerge wrote, in order: each merge moves lo, lo+1, ..,
// hi to AuxElements (between its comparisons) and then writes them back.
std::vector<std::pair<int, int>> MergedRanges(const CallRecorder& calls) {
  std::vector<std::pair<int, int>> ranges;
  bool inMerge = false;
  for (const TracedCall& c : calls.Calls()) {
    if (c.Op == TraceOp::Write) inMerge = false;
    if (c.Op != TraceOp::MoveToBuffer) continue;
    if (!inMerge) ranges.push_back({c.A, c.A});
    ranges.back().second = c.A;
    inMerge = true;
  }
  return ranges;
}

class MergeDriversTest : public EngineTest {
 protected:
  void TearDown() override {
    params::ResetToInitialValues();
    EngineTest::TearDown();
  }
};

TEST_F(MergeDriversTest, EveryEntrySortsKeepsWholeElementsAndStability) {
  for (bool stable : {false, true}) {
    for (int entry : kDriverEntries) {
      for (const StartSet& set : SortCases()) {
        SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name +
                     (stable ? ", stabil vergleichen" : ""));
        StartRun(set.Keys);
        UseStableCompare(stable);
        const std::vector<TSortElement> start = CurrentSet();
        RunEntry(entry);
        EXPECT_TRUE(KeysSorted());
        EXPECT_TRUE(IsPermutationOf(start));
        if (entry != 76) {
          EXPECT_TRUE(EqualKeysInStartOrder());
        }
      }
    }
  }
}

TEST_F(MergeDriversTest, TwoElementsAreOneSimpleMerge) {
  StartRun({2, 1});
  recorder.Start();
  RunEntry(75);
  recorder.Stop();
  using enum TraceOp;
  const std::vector<TracedCall> expected = {
      {VisibleCompare, 0, 1}, {MoveToBuffer, 0, 1}, {MoveToBuffer, 1, 0}, {Write, 0, 1},
      {Write, 1, 2}};  // a write's b is the key it writes
  EXPECT_EQ(recorder.Calls(), expected);
}

TEST_F(MergeDriversTest, SplitsAndTheOrderOfTheHalves) {
  using Ranges = std::vector<std::pair<int, int>>;
  struct Row {
    const char* Name;
    int Entry;
    Ranges Merges;  // of 0..9, ratio 3
  };
  const Row rows[] = {
      // 75 splits 0..9 at 4, 110 at 3, 111 at 6.
      {"halves", 75, {{0, 1}, {0, 2}, {3, 4}, {0, 4}, {5, 6}, {5, 7}, {8, 9}, {5, 9}, {0, 9}}},
      {"left part smaller", 110,
       {{0, 1}, {2, 3}, {0, 3}, {4, 5}, {6, 7}, {8, 9}, {6, 9}, {4, 9}, {0, 9}}},
      {"left part larger", 111,
       {{0, 1}, {0, 2}, {3, 4}, {0, 4}, {5, 6}, {0, 6}, {7, 8}, {7, 9}, {0, 9}}},
      {"right halves first", 114,
       {{8, 9}, {5, 6}, {5, 7}, {5, 9}, {3, 4}, {0, 1}, {0, 2}, {0, 4}, {0, 9}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    StartRun(Descending(10));
    params::Ratio = 3;
    recorder.Start();
    RunEntry(row.Entry);
    recorder.Stop();
    EXPECT_EQ(MergedRanges(recorder), row.Merges);
    EXPECT_TRUE(KeysSorted());
  }
}

TEST_F(MergeDriversTest, HugeRatiosStillSplitInsideTheRange) {
  // In 32 bits the split products wrap: 110 then split 0..4 at 65535 for ever.
  struct Row {
    int Entry;
    int Ratio;
    int Size;
  };
  for (const Row& row : {Row{110, 1'000'000'000, 5}, Row{111, (1 << 30) + 1, 3},
                         Row{112, 2'147'483'647, 7}}) {
    SCOPED_TRACE("entry " + std::to_string(row.Entry) + ", ratio " + std::to_string(row.Ratio));
    StartRun(Descending(row.Size));
    params::Ratio = row.Ratio;
    recorder.Start({.CallLimit = 1000});
    RunEntry(row.Entry);
    recorder.Stop();
    EXPECT_FALSE(recorder.RanAway());
    EXPECT_TRUE(KeysSorted());
  }
}

TEST_F(MergeDriversTest, EveryRangeDrawsItsCoinAfterItsSplit) {
  // 113 draws mid (one draw of hi - lo + 1) and then the coin (a draw of 2) per range.
  static std::vector<long long> draws;
  draws.clear();
  gRandomTraceHook = [](const RandomDraw& d) { draws.push_back(d.Range); };
  StartRun(Descending(6));
  RunEntry(113);
  gRandomTraceHook = nullptr;
  ASSERT_GE(draws.size(), 2u);
  EXPECT_EQ(draws[0], 6);
  EXPECT_EQ(draws[1], 2);
  for (std::size_t i = 1; i < draws.size(); i += 2) EXPECT_EQ(draws[i], 2) << "draw " << i;
  EXPECT_TRUE(KeysSorted());
}

TEST_F(MergeDriversTest, SortedSetsMakeEveryMergeOrOnlyTheirCheck) {
  struct Row {
    int Entry;
    long Comparisons;
    long Moves;
  };
  // 75 on 8 sorted: every merge of the tree, the left run used up first (4+4+4
  // comparisons, 16 moves per level). 125 merges the first node of the two lower
  // levels again (1 + 2 comparisons, 4 + 8 moves). The natural sorts only check: n-1
  // comparisons; the pile layouts add n-1 of their own.
  for (const Row& row : {Row{75, 12, 48}, Row{125, 15, 60}, Row{129, 7, 0}, Row{130, 7, 0},
                         Row{131, 7, 0}, Row{163, 7, 0}, Row{172, 14, 0}, Row{173, 14, 0}}) {
    SCOPED_TRACE("entry " + std::to_string(row.Entry));
    StartRun(Ascending(8));
    UseStableCompare(false);
    RunEntry(row.Entry);
    EXPECT_EQ(CompareCount, row.Comparisons);
    EXPECT_EQ(MoveCount, row.Moves);
  }
}

TEST_F(MergeDriversTest, DescendingSetWith130IsReversedInOnePass) {
  StartRun(Descending(9));
  UseStableCompare(false);
  RunEntry(130);
  EXPECT_TRUE(KeysSorted());
  EXPECT_EQ(SwapCount, 4);
  EXPECT_EQ(MoveCount, 0);
  // the sortedness check, the first run's test, 8 descending steps
  EXPECT_EQ(CompareCount, 1 + 1 + 8);
}

TEST_F(MergeDriversTest, ScratchMergeCopiesTheShorterRun) {
  struct Row {
    const char* Name;
    std::vector<int> Keys;
    std::pair<int, int> FirstMove;  // (destination, source)
  };
  // n = 3: the working room starts at 3. Equal lengths merge forward.
  const Row rows[] = {
      {"left shorter, forward", {3, 1, 2}, {3, 0}},
      {"right shorter, backward", {2, 3, 1}, {3, 2}},
      {"equal lengths, forward", {2, 1}, {2, 0}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    StartRun(row.Keys);
    recorder.Start();
    RunEntry(131);
    recorder.Stop();
    const Pairs moves = recorder.PairsOf(TraceOp::Move);
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.front(), row.FirstMove);
    EXPECT_TRUE(KeysSorted());
  }
}

TEST_F(MergeDriversTest, PileLayouts) {
  struct Row {
    const char* Name;
    bool Left;
    std::vector<int> Keys;
    std::vector<int> Laid;
    std::vector<int> Marked;  // positions whose Mark is set
  };
  const Row rows[] = {
      // 1 starts a new pile, 2 goes onto the pile of 1: [3], [1, 2]
      {"left, 3 1 2", true, {3, 1, 2}, {3, 1, 2}, {0, 2}},
      {"left, 2 3 1 4", true, {2, 3, 1, 4}, {2, 3, 4, 1}, {2, 3}},
      // from the right: 1 goes before 2, 3 starts a pile: [3], [1, 2]
      {"right, 3 1 2", false, {3, 1, 2}, {3, 1, 2}, {0, 1}},
      // 1 goes onto the pile of 2 and comes to rest before it: [3], [1, 2]
      {"right, 1 3 2", false, {1, 3, 2}, {3, 1, 2}, {0, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    StartRun(row.Keys);
    if (row.Left) {
      BuildPilesLeft();
    } else {
      BuildPilesRight();
    }
    EXPECT_EQ(Keys(), row.Laid);
    std::vector<int> marked;
    for (int p = 0; p < ColumnCount(); ++p)
      if (Elements[p].Mark) marked.push_back(p);
    EXPECT_EQ(marked, row.Marked);
  }
}

TEST_F(MergeDriversTest, RunStackMergesLikeItsLevelsSay) {
  // Runs of 5, 5, 5: the first two merge, the third is copied through the buffer
  // (level 1) and then merged with them.
  StartRun({6, 7, 8, 9, 10, 1, 2, 3, 4, 5, 0, 11, 12, 13, 14});
  recorder.Start();
  RunEntry(163);
  recorder.Stop();
  const std::vector<std::pair<int, int>> expected = {{0, 9}, {10, 14}, {0, 14}};
  EXPECT_EQ(MergedRanges(recorder), expected);
  EXPECT_TRUE(KeysSorted());

  // Eight runs of two. The merges are 2+2, 4+2, 2+2, 6+4, 2+2, 4+2, 10+6, not those of a
  // binary counter; every single run after a merged one is first copied (the twos).
  std::vector<int> keys;
  for (int r = 0; r < 8; ++r) {
    keys.push_back(20 - 2 * r);
    keys.push_back(21 - 2 * r);
  }
  StartRun(keys);
  recorder.Start();
  RunEntry(163);
  recorder.Stop();
  std::vector<int> lengths;
  for (auto [lo, hi] : MergedRanges(recorder)) lengths.push_back(hi - lo + 1);
  const std::vector<int> expectedLengths = {4, 2, 6, 2, 2, 4, 10, 2, 2, 4, 2, 6, 16};
  EXPECT_EQ(lengths, expectedLengths);
  EXPECT_TRUE(KeysSorted());
}

TEST_F(MergeDriversTest, AbortsAtEveryCallLeaveAPermutation) {
  struct Row {
    int Entry;
    std::vector<int> Keys;
  };
  // The first rows are the sets on which a cut-short gathering, scratch placing or
  // pile rotation lost elements.
  const Row rows[] = {
      {76, {1, 2, 3}},          {131, {2, 1}},         {172, {3, 1, 2, 4}},
      {173, {3, 1, 2, 4}},      {76, Descending(11)},  {131, RandomKeys(23, 5, 3)},
      {172, RandomKeys(19, 6, 4)}, {173, RandomKeys(19, 6, 5)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("entry " + std::to_string(row.Entry));
    AbortAtEveryCall([&] { StartRun(row.Keys); }, [&] { RunEntry(row.Entry); },
                     {.CallLimit = 100000});
  }
  for (int entry : kDriverEntries) {
    SCOPED_TRACE("entry " + std::to_string(entry));
    AbortAtEveryCall([&] { StartRun(RandomKeys(40, 12, unsigned(entry))); },
                     [&] { RunEntry(entry); }, {.Step = 7, .CallLimit = 100000});
  }
}

TEST_F(MergeDriversTest, LargeSetsWhereSixteenBitsWouldWrap) {
  // 125: G = 65536 above 32768 elements; 131: the working room passes 65535 above
  // 43690 elements.
  struct Row {
    int Entry;
    int Size;
  };
  for (const Row& row : {Row{125, 32769}, Row{125, 65535}, Row{131, 65535}, Row{131, 43691},
                         Row{75, 65535}, Row{163, 65535}}) {
    SCOPED_TRACE("entry " + std::to_string(row.Entry) + " on " + std::to_string(row.Size));
    StartRun(RandomKeys(row.Size, 60000, unsigned(row.Size)));
    const std::vector<TSortElement> start = CurrentSet();
    RunEntry(row.Entry);
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(IsPermutationOf(start));
    EXPECT_TRUE(EqualKeysInStartOrder());
  }
}

}  // namespace
}  // namespace ord::testing
