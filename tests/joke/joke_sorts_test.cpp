// The joke sorts: exact figures and orders of exchanges, the enumerations meeting every
// permutation, stability, optional swapping and aborts that must leave a permutation.

#include "sorts/joke/entries.h"
#include "sorts/joke/joke_family.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/controls.h"
#include "engine/run_state.h"
#include "engine/trace.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

void RunEntry(int index) { RunEntryFrom(JokeEntries(), index); }

constexpr long kAnyFigure = -1;

// Start sets of every shape at the size an entry can afford.
std::vector<StartSet> SortCases(int size) {
  return {
      {"two reversed", {2, 1}},
      {"two sorted", {1, 2}},
      {"two equal", {1, 1}},
      {"three", {3, 1, 2}},
      {"three reversed", {3, 2, 1}},
      {"duplicates", {3, 1, 3, 2, 1, 2}},
      {"sorted", Ascending(size)},
      {"reversed", Descending(size)},
      {"all equal", std::vector<int>(size, 5)},
      {"random", RandomKeys(size, size / 2, unsigned(size))},
  };
}

// The bogo and bozo sorts that exchange before they test cost n! steps; the ordering
// ones and the slow sorts afford a few dozen elements, swirl sort a few hundred.
struct EntrySize {
  int Entry;
  int Size;
  bool OffersStableCompare;  // flag S
};
constexpr EntrySize kEntrySizes[] = {
    {27, 7, false},    {28, 40, true},    {29, 7, false},   {30, 40, true},
    {31, 6, false},    {32, 7, false},    {33, 40, true},   {34, 40, true},
    {35, 40, true},    {235, 24, true},   {236, 24, true},  {249, 200, true},
    {254, 60, true},   {255, 60, true},
};

class JokeSortsTest : public EngineTest {
 protected:
  // Runs the entry on the keys and returns the exchanges it made, in order.
  Pairs SwapsOf(int entry, const std::vector<int>& keys) {
    StartRun(keys);
    recorder.Start();
    RunEntry(entry);
    recorder.Stop();
    return recorder.PairsOf(TraceOp::Swap);
  }

  // Aborts the entry at every call. The step under way may finish, and a test of
  // sortedness under way runs to its end; swirl sort finishes the pass's writes.
  void ExpectPermutationAfterEveryAbort(int entry, const std::vector<int>& keys) {
    const long n = long(keys.size());
    constexpr long kCallsToFinishAStep = 8;
    const long mayFollow = entry == 249 ? 3 * n : n + kCallsToFinishAStep;
    AbortAtEveryCall([&] { StartRun(keys); }, [&] { RunEntry(entry); }, {},
                     [&](const CallRecorder& calls) {
                       EXPECT_LE(calls.CallsAfterAbort(), mayFollow);
                     });
  }
};

TEST_F(JokeSortsTest, EveryEntrySortsAndKeepsWholeElements) {
  for (bool optionalSwapping : {false, true}) {
    for (const EntrySize& e : kEntrySizes) {
      for (const StartSet& set : SortCases(e.Size)) {
        SCOPED_TRACE("entry " + std::to_string(e.Entry) + ", " + set.Name +
                     (optionalSwapping ? ", option. tauschen" : ""));
        StartRun(set.Keys);
        Ctl.CheckBox17.SetChecked(optionalSwapping);
        const std::vector<TSortElement> start = CurrentSet();
        RunEntry(e.Entry);
        EXPECT_TRUE(KeysSorted());
        EXPECT_TRUE(IsPermutationOf(start));
      }
    }
  }
}

TEST_F(JokeSortsTest, StableEntriesKeepEqualKeysInStartOrder) {
  struct Row {
    int Entry;
    bool StableWithoutStableCompare;  // "stabil"; "bedingt stabil" needs the stable compare
  };
  const Row rows[] = {{28, true},   {30, true},   {33, true},   {254, true},
                      {235, false}, {236, false}, {249, false}, {255, false}};
  const StartSet sets[] = {{"2, 2, 1", {2, 2, 1}},
                           {"duplicates", {3, 1, 3, 2, 1, 2, 3, 1}},
                           {"all equal", {4, 4, 4, 4, 4}},
                           {"random 20", RandomKeys(20, 4, 7)}};
  for (const Row& row : rows) {
    for (bool stable : {false, true}) {
      if (!stable && !row.StableWithoutStableCompare) continue;
      for (const StartSet& set : sets) {
        SCOPED_TRACE("entry " + std::to_string(row.Entry) + ", " + set.Name +
                     (stable ? ", stabil vergleichen" : ""));
        StartRun(set.Keys);
        UseStableCompare(stable);
        RunEntry(row.Entry);
        EXPECT_TRUE(KeysSorted());
        EXPECT_TRUE(EqualKeysInStartOrder());
      }
    }
  }
}

TEST_F(JokeSortsTest, FiguresOfTheAlgorithms) {
  struct Row {
    const char* Name;
    int Entry;
    std::vector<int> Keys;
    long Loops, Swaps, Comparisons, Moves;
  };
  const Row rows[] = {
      {"27 sorted: stops before its first exchange", 27, Ascending(5), 0, 0, 4, 0},
      {"28 sorted: no transposition", 28, Ascending(5), 0, 0, 4, 0},
      {"29 sorted: stops in its first step", 29, Ascending(5), 1, 0, 4, 0},
      {"30 sorted: stops in its first step", 30, Ascending(5), 1, 0, 4, 0},
      {"31 sorted: no step", 31, Ascending(5), 0, 0, 4, 0},
      {"32 sorted: no step", 32, Ascending(5), 0, 0, 4, 0},
      {"33 sorted: no step", 33, Ascending(5), 0, 0, 4, 0},
      {"34 sorted: no step", 34, Ascending(5), 0, 0, 4, 0},
      {"35 sorted: no step", 35, Ascending(5), 0, 0, 4, 0},
      // tests of 3 2 1, 2 3 1, 2 1 3 and 1 2 3 compare one, two, one and two pairs
      {"27 descending three: three exchanges", 27, {3, 2, 1}, 3, 3, 6, 0},
      {"27 worst start of three: 3! - 1 exchanges", 27, {1, 3, 2}, 5, 5, kAnyFigure, 0},
      {"28 descending three: orders with three transpositions", 28, {3, 2, 1}, 3, 3, kAnyFigure, 0},
      // five exchange steps and the step that finds the set sorted
      {"29 descending three: five exchanges", 29, {3, 2, 1}, 6, 5, 15, 0},
      // one of the 14 steps only changes the level
      {"29 descending four: twelve exchanges", 29, {4, 3, 2, 1}, 14, 12, 37, 0},
      {"31 two elements: the neighbour pair 0, 1", 31, {2, 1}, 1, 1, 2, 0},
      {"254 two: the pair compared three times", 254, {2, 1}, 0, 1, 3, 0},
      {"255 two: the pair compared four times", 255, {2, 1}, 0, 1, 4, 0},
      {"254 four: three ranges of three", 254, {4, 3, 2, 1}, 0, kAnyFigure, 9, 0},
      {"235 four", 235, {4, 3, 2, 1}, 0, kAnyFigure, 6, 0},
      {"236 four", 236, {4, 3, 2, 1}, 0, kAnyFigure, 6, 0},
      // pass 1: four comparisons, the 1 and the four others read, five writes;
      // pass 2 compares four pairs and collects nothing
      {"249 only the last out of order: one pass moves it to the front", 249,
       {2, 3, 4, 5, 1}, 0, 0, 8, 10},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    StartRun(row.Keys);
    RunEntry(row.Entry);
    EXPECT_TRUE(KeysSorted());
    EXPECT_EQ(LoopCount, std::uint32_t(row.Loops));
    if (row.Swaps != kAnyFigure) {
      EXPECT_EQ(SwapCount, row.Swaps);
    }
    if (row.Comparisons != kAnyFigure) {
      EXPECT_EQ(CompareCount, row.Comparisons);
    }
    EXPECT_EQ(MoveCount, row.Moves);
  }
}

TEST_F(JokeSortsTest, OrderOfExchangesAndComparisons) {
  struct Row {
    const char* Name;
    int Entry;
    std::vector<int> Keys;
    TraceOp Op;  // exchanges, or the (stable, so visible) comparisons
    Pairs Expected;
  };
  const Row rows[] = {
      {"27 plain changes of three", 27, {1, 3, 2}, TraceOp::Swap,
       {{0, 1}, {1, 2}, {0, 1}, {1, 2}, {0, 1}}},
      {"29 symmetric exchanges of three", 29, {3, 2, 1}, TraceOp::Swap,
       {{0, 1}, {1, 2}, {0, 2}, {0, 1}, {1, 2}}},
      {"235 left half first", 235, {4, 3, 2, 1}, TraceOp::VisibleCompare,
       {{0, 1}, {2, 3}, {1, 3}, {0, 1}, {1, 2}, {0, 1}}},
      {"236 right half first", 236, {4, 3, 2, 1}, TraceOp::VisibleCompare,
       {{2, 3}, {0, 1}, {1, 3}, {0, 1}, {1, 2}, {0, 1}}},
      {"254 three", 254, {3, 2, 1}, TraceOp::VisibleCompare, {{0, 1}, {1, 2}, {0, 1}}},
      {"255 three: the end pair first", 255, {3, 2, 1}, TraceOp::VisibleCompare,
       {{0, 2}, {0, 1}, {1, 2}, {0, 1}}},
      {"254 four: first two thirds, last two thirds, first two thirds", 254, {4, 3, 2, 1},
       TraceOp::VisibleCompare,
       {{0, 1}, {1, 2}, {0, 1}, {1, 2}, {2, 3}, {1, 2}, {0, 1}, {1, 2}, {0, 1}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    StartRun(row.Keys);
    UseStableCompare(true);
    recorder.Start();
    RunEntry(row.Entry);
    recorder.Stop();
    EXPECT_EQ(recorder.PairsOf(row.Op), row.Expected);
  }
}

// From every start order of n distinct keys the sorted order is met, the worst after
// n! - 1 exchanges, which lead through n! distinct orders.
TEST_F(JokeSortsTest, EnumerationsMeetTheSortedOrderFromEveryStart) {
  for (int entry : {27, 29}) {
    for (int n : {3, 4, 5}) {
      SCOPED_TRACE("entry " + std::to_string(entry) + ", n = " + std::to_string(n));
      long factorial = 1;
      for (int k = 2; k <= n; ++k) factorial *= k;
      std::vector<int> keys = Ascending(n);
      long most = 0;
      do {
        const Pairs swaps = SwapsOf(entry, keys);
        ASSERT_TRUE(KeysSorted());
        most = std::max(most, long(swaps.size()));
        if (long(swaps.size()) != factorial - 1) continue;
        std::vector<int> order = Ascending(n);
        std::set<std::vector<int>> seen = {order};
        for (const auto& [i, j] : swaps) {
          std::swap(order[i], order[j]);
          seen.insert(order);
        }
        EXPECT_EQ(long(seen.size()), factorial);
      } while (std::next_permutation(keys.begin(), keys.end()));
      EXPECT_EQ(most, factorial - 1);
    }
  }
}

// The blind exchanges of 27, 29, 31 and 32 are their method; "option. tauschen" leaves
// them as they are, so the runs make the same exchanges with it and without it.
TEST_F(JokeSortsTest, OptionalSwappingLeavesTheBlindExchangesAlone) {
  for (int entry : {27, 29, 31, 32}) {
    SCOPED_TRACE("entry " + std::to_string(entry));
    const std::vector<int> keys = {4, 1, 5, 2, 3};
    const Pairs without = SwapsOf(entry, keys);
    Ctl.CheckBox17.SetChecked(true);
    const Pairs with = SwapsOf(entry, keys);
    Ctl.CheckBox17.SetChecked(false);
    EXPECT_EQ(with, without);
    EXPECT_FALSE(with.empty());
  }
}

TEST_F(JokeSortsTest, SwirlSortFinishesThePassWhenAbortedAmongItsWrites) {
  // calls: four comparisons, the read of the 1, the read of the 2, then its write
  constexpr long kFirstWrite = 7;
  StartRun({2, 3, 4, 5, 1});
  const std::vector<TSortElement> start = CurrentSet();
  recorder.Start(kFirstWrite);
  RunEntry(249);
  recorder.Stop();
  EXPECT_EQ(Keys(), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(IsPermutationOf(start));
  EXPECT_EQ(CompareCount, 4);  // no second pass
}

TEST_F(JokeSortsTest, AbortAtAnyCallLeavesAPermutation) {
  const std::vector<int> keys = {3, 1, 4, 1, 2};
  for (const EntrySize& e : kEntrySizes) {
    for (bool stable : {false, true}) {
      if (stable && !e.OffersStableCompare) continue;
      SCOPED_TRACE("entry " + std::to_string(e.Entry) + (stable ? ", stabil vergleichen" : ""));
      UseStableCompare(stable);
      ExpectPermutationAfterEveryAbort(e.Entry, keys);
      if (e.Size >= 24) ExpectPermutationAfterEveryAbort(e.Entry, RandomKeys(12, 6, 8));
    }
  }
}

}  // namespace
}  // namespace ord::testing
