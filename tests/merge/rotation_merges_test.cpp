// The rotation merges and BoundSearch: their top-down and natural entries sort stably
// with every block-swap way, exact figures of the searches and splits, aborts at every
// call, and the positions that wrap in 16 bits.

#include "sorts/merge/entries.h"
#include "sorts/merge/rotation_merges.h"

#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/run_state.h"
#include "engine/slot_table.h"
#include "engine/trace.h"
#include "sorts/common/bound_search.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

// Entry numbers the two sweeps below run through RunEntry. Each must sort stably with stable
// compare switched off; LargeSets repeats seven of them at full size.
constexpr int kRotationEntries[] = {88,  90,  93,  100, 103, 104,
                                    141, 143, 146, 153, 155, 156};
constexpr int kBlockSwapOptions = 16;

// Call it after StartRun: the slot table is reset to ColumnCount(), the size of the set then laid
// out.
void RunEntry(int entry) {
  AlgorithmIndex = Word(entry);
  ResetSlotTable(ColumnCount());
  RunEntryFrom(MergeEntries(), entry);
}

void ChooseBlockSwap(int option, bool fast) {
  Ctl.RadioGroup7.SetItemIndex(option);
  Ctl.CheckBox23.SetChecked(fast);  // "schneller Blocktausch"
}

// Built once and shared, as the sort sweep passes over it 16 * 2 * 12 = 384 times. The 90 random
// records draw on so few key values that equal keys are certain, which gives the stability check
// something to catch.
const std::vector<StartSet>& SortCases() {
  static const std::vector<StartSet> cases = {
      {"two reversed", {2, 1}},
      {"two equal", {1, 1}},
      {"three", {5, 2, 4}},
      {"duplicates", {2, 1, 2, 1, 3, 2, 1, 3, 2, 2, 1}},
      {"reversed", Descending(21)},
      {"all equal", std::vector<int>(9, 3)},
      {"random 90", RandomKeys(90, 15, 11)},
      {"random 64", RandomKeys(64, 200, 12)},
  };
  return cases;
}

using RotationMergesTest = EngineTest;

TEST_F(RotationMergesTest, EveryEntrySortsStablyWithEveryBlockSwap) {
  for (int option = 0; option < kBlockSwapOptions; ++option) {
    for (bool fast : {false, true}) {
      for (int entry : kRotationEntries) {
        for (const StartSet& set : SortCases()) {
          SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name +
                       ", block swap " + std::to_string(option) + (fast ? " fast" : ""));
          StartRun(set.Keys);
          // With the option off, stability has to come from the merges themselves.
          UseStableCompare(false);
          ChooseBlockSwap(option, fast);
          // Taken before the entry runs, as the reference for the permutation check.
          const std::vector<TSortElement> start = CurrentSet();
          RunEntry(entry);
          EXPECT_TRUE(KeysSorted());
          EXPECT_TRUE(IsPermutationOf(start));
          EXPECT_TRUE(EqualKeysInStartOrder());
        }
      }
    }
  }
}

TEST_F(RotationMergesTest, AbortsAtEveryCallLeaveAPermutation) {
  for (int option : {0, 3, 6, 9, 12, 15}) {
    for (int entry : kRotationEntries) {
      SCOPED_TRACE("entry " + std::to_string(entry) + ", block swap " + std::to_string(option));
      AbortAtEveryCall(
          [&] {
            // The entry number is the seed, so an entry meets the same 24 keys under every
            // block-swap option.
            StartRun(RandomKeys(24, 8, unsigned(entry)));
            ChooseBlockSwap(option, option == 9);
          },
          [&] { RunEntry(entry); }, {.Step = 3, .CallLimit = 200000});
    }
  }
}

// The window is half-open, Lo included and Hi not. Lower gives the first position whose key is not
// less than Key, Upper the first whose key is greater; if there is none, the result is Hi, and an
// empty window returns its own start.
TEST_F(RotationMergesTest, BoundSearchFindsTheFirstPositionPastTheBound) {
  struct Row {
    const char* Name;
    int Lo, Hi;
    int Key;
    Bound Mode;
    int Expected;
  };
  // keys 1 2 2 2 3 at 0..4
  const Row rows[] = {
      {"lower bound of 2", 0, 5, 2, Bound::Lower, 1},
      {"upper bound of 2", 0, 5, 2, Bound::Upper, 4},
      {"lower bound below all", 0, 5, 0, Bound::Lower, 0},
      {"upper bound of the largest", 0, 5, 3, Bound::Upper, 5},
      {"inside a window", 2, 4, 2, Bound::Upper, 4},
      {"empty window", 3, 3, 1, Bound::Lower, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    StartRun({1, 2, 2, 2, 3});
    recorder.Start();
    EXPECT_EQ(BoundSearch(Word(row.Lo), Word(row.Hi), row.Key, row.Mode), row.Expected);
    recorder.Stop();
    EXPECT_EQ(recorder.VisibleComparisons().size(), 0u);  // key comparisons only
  }
}

TEST_F(RotationMergesTest, BoundSearchEndsAboveSixteenBitMidpoints) {
  // (lo + hi) div 2 in 16 bits wraps above 32767 and the search never ends.
  StartRun(Ascending(65535));
  // The limit turns an endless search into a failed RanAway check. Halving 25535 positions takes
  // at most 15 probes, so two searches stay far below 100. The first midpoint shows the wrap:
  // 40000 + 65535 = 105535 becomes 39999 in 16 bits, and half of that, 19999, lies below the
  // window.
  recorder.Start({.CallLimit = 100});
  EXPECT_EQ(BoundSearch(40000, 65535, 70000, Bound::Upper), 65535);
  EXPECT_EQ(BoundSearch(40000, 65535, 50000, Bound::Lower), 49999);
  recorder.Stop();
  EXPECT_FALSE(recorder.RanAway());
}

TEST_F(RotationMergesTest, RunsAlreadyInOrder) {
  // DuelMerge stops after one comparison; SymMerge and BisectionMerge search and move
  // nothing.
  struct Row {
    const char* Name;
    void (*Merge)();
    // Exact count expected; -1 means only that some comparison must happen.
    long Comparisons;
  };
  // The bounds differ by merge: DuelMerge takes the last position of each run (3 and 7), the other
  // two take the start of the right run and the position behind it (4 and 8). All three describe
  // runs of four and four.
  const Row rows[] = {
      {"DuelMerge", [] { DuelMerge(0, 3, 7); }, 1},
      {"SymMerge", [] { SymMerge(0, 4, 8); }, -1},
      {"BisectionMerge", [] { BisectionMerge(0, 4, 8); }, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    StartRun(Ascending(8));
    UseStableCompare(false);
    row.Merge();
    if (row.Comparisons >= 0) {
      EXPECT_EQ(CompareCount, row.Comparisons);
    }
    EXPECT_GT(CompareCount, 0);
    EXPECT_EQ(MoveCount + SwapCount, 0);
  }
}

TEST_F(RotationMergesTest, OneLeftElementIsPlacedByOneSearch) {
  // SplitRotateMerge: the bound search over the four right elements (2 key
  // comparisons), one rotation, nothing more.
  StartRun({5, 1, 2, 3, 4});
  recorder.Start();
  SplitRotateMerge(0, 1, 5);
  recorder.Stop();
  // Key 5 is greater than all of 1 2 3 4, so the window 1..5 is probed at 3, then at 4, and closes
  // at 5. A key belonging further left could need a third probe.
  EXPECT_EQ(recorder.CountOf(TraceOp::KeyCompare), 2);
  EXPECT_EQ(recorder.VisibleComparisons().size(), 0u);
  EXPECT_TRUE(KeysSorted());
}

TEST_F(RotationMergesTest, MannilaUkkonenMergesBlocksOfTheSquareRoot) {
  // A left run of 10 goes in blocks of 3 (3, 3, 3, 1), each merged through the buffer.
  std::vector<int> keys = Ascending(10);
  keys.push_back(11);
  StartRun(keys);
  recorder.Start();
  MannilaUkkonenMerge(0, 9, 10);
  recorder.Stop();
  std::vector<int> blocks;
  bool inMerge = false;
  // Block lengths are read off the trace: the first MoveToBuffer after a Write opens a new block,
  // further ones lengthen it, and other calls leave the state alone. As inMerge starts false,
  // blocks is never empty when its last count is raised.
  for (const TracedCall& c : recorder.Calls()) {
    if (c.Op == TraceOp::Write) inMerge = false;
    if (c.Op != TraceOp::MoveToBuffer) continue;
    if (!inMerge) blocks.push_back(0);
    ++blocks.back();
    inMerge = true;
  }
  EXPECT_EQ(blocks, (std::vector<int>{3, 3, 3, 1}));
  EXPECT_EQ(recorder.VisibleComparisons().size(), 4u);
}

TEST_F(RotationMergesTest, MergesOfRunsAtTheStartOfTheSet) {
  // A split point at 0 once wrapped "f - 1 >= lo" and similar tests.
  struct Row {
    const char* Name;
    void (*Merge)();
  };
  // Both ways of giving bounds describe the same runs, 9 alone at position 0 and 1 2 3 behind it:
  // (0, 0, 3) names last positions, (0, 1, 4) the right run's start and the end. The 9 has to
  // cross the whole right run.
  const Row rows[] = {
      {"DuelMerge", [] { DuelMerge(0, 0, 3); }},
      {"SplitRotateMerge", [] { SplitRotateMerge(0, 1, 4); }},
      {"SymMerge", [] { SymMerge(0, 1, 4); }},
      {"BisectionMerge", [] { BisectionMerge(0, 1, 4); }},
      {"MannilaUkkonenMerge", [] { MannilaUkkonenMerge(0, 0, 3); }},
      {"SimplifiedMannilaUkkonenMerge", [] { SimplifiedMannilaUkkonenMerge(0, 0, 3); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    StartRun({9, 1, 2, 3});
    const std::vector<TSortElement> start = CurrentSet();
    recorder.Start({.CallLimit = 1000});
    row.Merge();
    recorder.Stop();
    EXPECT_FALSE(recorder.RanAway());
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(IsPermutationOf(start));
  }
}

TEST_F(RotationMergesTest, LargeSets) {
  for (int entry : {88, 90, 93, 100, 103, 146, 153}) {
    SCOPED_TRACE("entry " + std::to_string(entry));
    // 65535 records share about 30000 key values, so equal keys must occur and the stability check
    // has work at this size too.
    StartRun(RandomKeys(65535, 30000, unsigned(entry)));
    const std::vector<TSortElement> start = CurrentSet();
    RunEntry(entry);
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(IsPermutationOf(start));
    EXPECT_TRUE(EqualKeysInStartOrder());
  }
}

}  // namespace
}  // namespace ord::testing
