// The tree sorts: every entry sorts and keeps its whole elements, the stable ones are
// stable (also with keys from 32768 up), sets beyond 32768 elements, the skip list's
// levels and draws, figures of the algorithms, and aborts that must leave a
// permutation.

#include "sorts/tree/entries.h"
#include "sorts/tree/tree_sorts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/run_state.h"
#include "engine/trace.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

constexpr int kAllEntries[] = {0, 1, 2, 3, 174, 206, 234, 241, 253};
constexpr int kTournamentEntry = 253;  // the one tree sort that is not stable
constexpr int kSkipSortEntry = 234;

void RunEntry(int index) { RunEntryFrom(TreeEntries(), index); }

const std::vector<StartSet>& SortCases() {
  static const std::vector<StartSet> cases = {
      {"two reversed", {2, 1}},
      {"two sorted", {1, 2}},
      {"two equal", {1, 1}},
      {"three", {3, 1, 2}},
      {"three reversed", {3, 2, 1}},
      {"keys 0 among them", {2, 0, 1, 0, 2}},
      {"keys from 32768 up", {32768, 1, 65535, 32768, 40000, 1}},
      {"duplicates", {3, 1, 3, 2, 1, 2, 3, 1}},
      {"sorted", Ascending(40)},
      {"reversed", Descending(41)},
      {"all equal", {5, 5, 5, 5, 5, 5, 5}},
      {"random 300", RandomKeys(300, 40, 1)},
      {"random 333 wide", RandomKeys(333, 60000, 2)},
  };
  return cases;
}

class TreeSortsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetSkipListLevelSource();
  }
};

TEST_F(TreeSortsTest, EveryEntrySortsAndKeepsWholeElementsStableWhereItPromises) {
  for (int entry : kAllEntries) {
    for (const StartSet& set : SortCases()) {
      SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name);
      StartRun(set.Keys);
      const std::vector<TSortElement> start = CurrentSet();
      RunEntry(entry);
      EXPECT_TRUE(KeysSorted());
      EXPECT_TRUE(IsPermutationOf(start));
      if (entry != kTournamentEntry) {
        EXPECT_TRUE(EqualKeysInStartOrder());
      }
    }
  }
}

// The tournament has 2n entries: beyond 32768 elements a 16-bit leaf index would wrap.
TEST_F(TreeSortsTest, EveryEntrySortsASetOfMoreThan32768Elements) {
  const std::vector<int> keys = RandomKeys(32769, 65535, 3);
  for (int entry : kAllEntries) {
    SCOPED_TRACE(entry);
    StartRun(keys);
    const std::vector<TSortElement> start = CurrentSet();
    RunEntry(entry);
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(IsPermutationOf(start));
  }
}

// The read-out carries each element to its computed place, also with "option.
// tauschen" checked.
TEST_F(TreeSortsTest, InPlaceEntriesMoveByOneExchangeAtMostPerPosition) {
  for (bool optionalSwapping : {false, true}) {
    for (int entry : {0, 2}) {
      SCOPED_TRACE(std::to_string(entry) + (optionalSwapping ? ", option. tauschen" : ""));
      StartRun(RandomKeys(200, 50, 4));
      Ctl.CheckBox17.SetEnabled(true);
      Ctl.CheckBox17.SetChecked(optionalSwapping);
      const std::vector<TSortElement> start = CurrentSet();
      RunEntry(entry);
      EXPECT_TRUE(KeysSorted());
      EXPECT_TRUE(IsPermutationOf(start));
      EXPECT_TRUE(EqualKeysInStartOrder());
      EXPECT_EQ(MoveCount, 0);
      EXPECT_LE(SwapCount, 199);
    }
  }
}

TEST_F(TreeSortsTest, FiguresOfTheAlgorithms) {
  struct Row {
    const char* Name;
    int Entry;
    std::vector<int> Keys;
    long Comparisons, Moves, Swaps;
  };
  const Row rows[] = {
      // one node under the root: one comparison; the read-out exchanges once
      {"0 on two", 0, {2, 1}, 1, 0, 1},
      {"1 on two: n reads and n writes", 1, {2, 1}, 1, 4, 0},
      // one list of two elements: one comparison; the copies of 3 are not counted
      {"2 on two", 2, {2, 1}, 1, 0, 1},
      {"3 on two", 3, {2, 1}, 1, 2, 0},
      // AVL rotations: ascending keys go right and get rebalanced, 3 + 2 comparisons
      {"1 on four sorted", 1, {1, 2, 3, 4}, 5, 8, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    StartRun(row.Keys);
    RunEntry(row.Entry);
    EXPECT_TRUE(KeysSorted());
    EXPECT_EQ(CompareCount, row.Comparisons);
    EXPECT_EQ(MoveCount, row.Moves);
    EXPECT_EQ(SwapCount, row.Swaps);
  }
}

long gDraws = 0;
void CountDraw(const RandomDraw&) { ++gDraws; }

// The level word starts empty: the first insertion takes 15 pairs 00 and ends at the
// top level with one fresh draw; later words come fresh from the generator too.
TEST_F(TreeSortsTest, SkipListDrawsItsLevelWordsFromTheGenerator) {
  gDraws = 0;
  gRandomTraceHook = &CountDraw;
  StartRun({2, 1});
  RunEntry(kSkipSortEntry);
  EXPECT_EQ(gDraws, 1);
  gDraws = 0;
  StartRun(RandomKeys(4096, 4000, 5));
  RunEntry(kSkipSortEntry);
  gRandomTraceHook = nullptr;
  EXPECT_TRUE(KeysSorted());
  // about 1.33 takes per level draw, 15 takes per word
  EXPECT_GT(gDraws, 4096 / 15);
  EXPECT_LT(gDraws, 4096);
}

// Levels that repeat would cost hundreds of thousands of comparisons here; a skip list
// whose levels grow by a quarter per level needs a few times n log n.
TEST_F(TreeSortsTest, SkipListLevelsDoNotRepeatFromRunToRun) {
  constexpr int kSize = 4096;
  constexpr long kComparisonBound = 3L * kSize * 12;
  for (int run = 0; run < 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    StartRun(RandomKeys(kSize, 60000, 6 + unsigned(run)));
    RunEntry(kSkipSortEntry);
    EXPECT_TRUE(KeysSorted());
    EXPECT_LT(CompareCount, kComparisonBound);
  }
}

TEST_F(TreeSortsTest, AbortAtAnyCallLeavesAPermutation) {
  const std::vector<StartSet> sets = {{"[2, 1]", {2, 1}},
                                      {"[2, 3, 1]", {2, 3, 1}},
                                      {"duplicates", {3, 1, 3, 2, 1, 2, 3, 0}},
                                      {"random", RandomKeys(40, 30, 7)}};
  for (int entry : kAllEntries) {
    for (const StartSet& set : sets) {
      SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name);
      AbortAtEveryCall([&] { StartRun(set.Keys); }, [&] { RunEntry(entry); });
    }
  }
}

// Once the write-out has begun it is finished: an abort at the first write of the
// out-of-place read-outs leaves the set sorted (by a tree sort that needs no more
// comparisons for it) or at least whole.
TEST_F(TreeSortsTest, AbortAtTheFirstWriteFinishesTheWriteOut) {
  for (int entry : kAllEntries) {
    if (entry == 0 || entry == 2) continue;  // in place: exchanges only
    SCOPED_TRACE(entry);
    StartRun({2, 3, 1});
    recorder.Start();
    RunEntry(entry);
    recorder.Stop();
    const std::vector<TracedCall> calls = recorder.Calls();
    const auto firstWrite = std::find_if(calls.begin(), calls.end(),
                                         [](const TracedCall& c) { return c.Op == TraceOp::Write; });
    ASSERT_NE(firstWrite, calls.end());
    StartRun({2, 3, 1});
    const std::vector<TSortElement> start = CurrentSet();
    recorder.Start(long(firstWrite - calls.begin()) + 1);
    RunEntry(entry);
    recorder.Stop();
    EXPECT_TRUE(IsPermutationOf(start));
    EXPECT_EQ(recorder.CountOf(TraceOp::Write), 3);
    if (entry != 174 && entry != kTournamentEntry) {
      EXPECT_TRUE(KeysSorted());
    }
  }
}

// Dealing the piles only compares (n^2 / 2 comparisons on a sorted set); a key pressed
// meanwhile must end the run with the set untouched.
TEST_F(TreeSortsTest, PatienceSortSeesAnAbortKeyWhileDealing) {
  StartRun(Ascending(300));
  const std::vector<TSortElement> start = CurrentSet();
  host.OnProcessMessages = [] { AbortRequested = true; };
  RunEntry(174);
  host.OnProcessMessages = nullptr;
  EXPECT_EQ(CompareCount, 0);
  EXPECT_TRUE(std::equal(start.begin(), start.end(), Elements.begin(), SameElement));
}

}  // namespace
}  // namespace ord::testing
