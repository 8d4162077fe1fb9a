// The sequential exchange sorts: exact figures, trace order, stability, optional
// swapping and aborts that must leave a permutation.

#include "sorts/exchange/entries.h"
#include "sorts/exchange/exchange_sorts.h"

#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "engine/controls.h"
#include "engine/run_state.h"
#include "engine/trace.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

// Runs the sequential exchange sorts by their entry index and checks order, stability, exact
// counts and behaviour on abort. A test loads keys with StartRun, sets the switches it needs, runs
// the entry and then reads the element array, the global counters or the recorder's trace. Where a
// trace matters, the recorder starts after StartRun, so that nothing of the setup can enter it.
// The abort tests repeat setup and run with the abort at different calls.
constexpr int kAllEntries[] = {36, 37, 38, 39, 40, 41, 42, 43, 45, 164, 212, 248};

void RunEntry(int index) { RunEntryFrom(ExchangeEntries(), index); }

const std::vector<StartSet>& SortCases() {
  // Built at the first call and shared by later ones. Even and odd lengths both occur, so the
  // circle sorts meet ranges with and without a middle element.
  static const std::vector<StartSet> cases = {
      {"two reversed", {2, 1}},
      {"two sorted", {1, 2}},
      {"three", {3, 1, 2}},
      {"three reversed", {3, 2, 1}},
      {"duplicates", {3, 1, 3, 2, 1, 2, 3, 1}},
      {"sorted", Ascending(17)},
      {"reversed", Descending(17)},
      {"all equal", {5, 5, 5, 5, 5, 5}},
      {"random 200", RandomKeys(200, 60, 1)},
      {"random 201", RandomKeys(201, 500, 2)},
  };
  return cases;
}

class ExchangeSortsTest : public EngineTest {
 protected:
  // Aborts the entry at every step-th call. The step under way finishes (a shift and a
  // write-back at most), and so does the circle sort's sortedness test, which runs to
  // its end.
  void ExpectPermutationAfterEveryAbort(int entry, const std::vector<int>& keys, long step) {
    constexpr long kCallsToFinishAStep = 3;
    const bool circleSort = entry >= 41 && entry <= 43;
    // The sortedness test compares each of the n - 1 neighbouring pairs. For 10 keys an aborted
    // circle sort may thus make 3 + 9 = 12 more calls, for 200 keys 3 + 199 = 202, and the other
    // entries 3.
    const long sortednessTest = circleSort ? long(keys.size()) - 1 : 0;
    AbortAtEveryCall([&] { StartRun(keys); }, [&] { RunEntry(entry); }, {.Step = step},
                     [&](const CallRecorder& calls) {
                       EXPECT_LE(calls.CallsAfterAbort(), kCallsToFinishAStep + sortednessTest);
                     });
  }
};

TEST_F(ExchangeSortsTest, EveryEntrySortsAndKeepsWholeElements) {
  for (bool optionalSwapping : {false, true}) {
    for (int entry : kAllEntries) {
      for (const StartSet& set : SortCases()) {
        SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name +
                     (optionalSwapping ? ", option. tauschen" : ""));
        StartRun(set.Keys);
        Ctl.CheckBox17.SetChecked(optionalSwapping);
        // Taken before the run, so that the result can be compared as whole elements. Sorted keys
        // alone would not show an element that was lost and another that was doubled.
        const std::vector<TSortElement> start = CurrentSet();
        RunEntry(entry);
        EXPECT_TRUE(KeysSorted());
        EXPECT_TRUE(IsPermutationOf(start));
      }
    }
  }
}

TEST_F(ExchangeSortsTest, StableEntriesKeepEqualKeysInStartOrder) {
  struct Row {
    int Entry;
    bool OffersStableCompare;  // flag S
  };
  // The circle sorts 41 to 43 are absent because they can carry equal keys past each other; they
  // have their own test with CheckBox20.
  const Row rows[] = {{36, false}, {37, true}, {38, false}, {39, true}, {40, true},
                      {164, true}, {212, true}, {248, true}};
  const StartSet sets[] = {{"duplicates", {3, 1, 3, 2, 1, 2, 3, 1}},
                           {"all equal", {4, 4, 4, 4, 4}},
                           {"random 200", RandomKeys(200, 20, 3)}};
  for (const Row& row : rows) {
    for (bool stable : {false, true}) {
      // Entries 36 and 38 have no stable comparison, so they run with the plain one only.
      if (stable && !row.OffersStableCompare) continue;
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

TEST_F(ExchangeSortsTest, FiguresOfTheAlgorithms) {
  constexpr long kAny = -1;
  struct Row {
    const char* Name;
    int Entry;
    std::vector<int> Keys;
    long Comparisons, Swaps, Reads, Writes;
  };
  // 36 on ten sorted keys reads the first carried element and one more per step, 1 + 9 = 10. 37
  // needs eight passes to sort nine reversed keys and a ninth that finds nothing to exchange, 9 *
  // 8 = 72 comparisons. An exchange of neighbours removes one inversion, so 248 makes 66 for
  // twelve reversed keys. 164 makes four sweeps of six comparisons for seven keys. 212 has HI = 5
  // for six keys, so 5 / 2 + 1 = 3 sweeps, each forward and back over 5, 4 and 3 pairs: 24
  // comparisons.
  const Row rows[] = {
      {"36 sorted: one pass, a read per step", 36, Ascending(10), 9, 0, 10, 0},
      {"38 sorted: one pass, a read per step", 38, Ascending(10), 9, 0, 10, 0},
      {"36 two sorted", 36, {1, 2}, 1, 0, 2, 0},
      {"38 two sorted", 38, {1, 2}, 1, 0, 2, 0},
      {"37 reversed: n passes", 37, Descending(9), 9 * 8, kAny, 0, 0},
      {"39 reversed: n passes", 39, Descending(9), 9 * 8, kAny, 0, 0},
      {"248 reversed: one exchange per inversion", 248, Descending(12), kAny, 12 * 11 / 2, 0, 0},
      {"37 two reversed compares again", 37, {2, 1}, 2, 1, 0, 0},
      {"39 two reversed compares again", 39, {2, 1}, 2, 1, 0, 0},
      {"248 two reversed compares again", 248, {2, 1}, 2, 1, 0, 0},
      {"40 two sorted", 40, {1, 2}, 1, 0, 0, 0},
      {"41 two: exchange step and sortedness test", 41, {2, 1}, 2, 1, 0, 0},
      {"42 two: exchange step and sortedness test", 42, {2, 1}, 2, 1, 0, 0},
      {"45 two sorted: one pass", 45, {1, 2}, 1, 0, 0, 0},
      {"45 two reversed: a second pass", 45, {2, 1}, 2, 1, 0, 0},
      {"164 two: one sweep", 164, {2, 1}, 1, 1, 0, 0},
      {"212 two: forward and backward pass", 212, {1, 2}, 2, 0, 0, 0},
      {"164 reversed: ceil(n/2) sweeps", 164, Descending(7), 4 * 6, 7 * 6 / 2, 0, 0},
      {"212 reversed: HI/2 + 1 sweeps", 212, Descending(6), 2 * (5 + 4 + 3), 15, 0, 0},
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
    // Reads and writes are compared in every row, so kAny would fail here; a new row needs exact
    // figures for both.
    EXPECT_EQ(recorder.CountOf(TraceOp::Read), row.Reads);
    EXPECT_EQ(recorder.CountOf(TraceOp::Write), row.Writes);
  }
}

TEST_F(ExchangeSortsTest, CircleSortOnThreeComparesOuterPairMiddleThenLeftHalf) {
  StartRun({1, 2, 3});
  UseStableCompare(true);  // the stable comparison is visible, so the trace names the pair
  recorder.Start();
  RunEntry(41);
  // After the outer pair the middle element 1 has no partner and is compared with its right
  // neighbour. The right half is then a single element and needs no call. The last two pairs are
  // the n - 1 = 2 of the sortedness test.
  const std::vector<std::pair<int, int>> expected = {
      {0, 2}, {1, 2}, {0, 1},  // circle pass, middle element, left half
      {0, 1}, {1, 2}};         // the sortedness test
  EXPECT_EQ(recorder.VisibleComparisons(), expected);
}

TEST_F(ExchangeSortsTest, RandomCircleSortFollowsNeitherFixedOrder) {
  const std::vector<int> keys = RandomKeys(32, 100, 4);
  std::vector<TracedCall> traces[3];
  for (int k = 0; k < 3; ++k) {
    StartRun(keys);
    recorder.Start();
    // Entries 41, 42 and 43 get the same keys, so a difference between traces comes from the order
    // in which they work. The third trace belongs to the random one.
    RunEntry(41 + k);
    traces[k] = recorder.Calls();
    EXPECT_TRUE(KeysSorted());
  }
  EXPECT_NE(traces[2], traces[0]);
  EXPECT_NE(traces[2], traces[1]);
}

TEST_F(ExchangeSortsTest, CircleSortWithLokalEndsStable) {
  const StartSet sets[] = {{"2, 2, 1", {2, 2, 1}},
                           {"duplicates", {3, 1, 3, 2, 1, 2, 3, 1}},
                           {"random 200", RandomKeys(200, 15, 5)}};
  for (int entry : {41, 42, 43}) {
    for (const StartSet& set : sets) {
      SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name);
      StartRun(set.Keys);
      Ctl.CheckBox20.SetChecked(true);
      RunEntry(entry);
      EXPECT_TRUE(KeysSorted());
      EXPECT_TRUE(EqualKeysInStartOrder());
    }
  }
  // Without it the outer pair of 2, 2, 1 carries the first 2 past the second.
  StartRun({2, 2, 1});
  Ctl.CheckBox20.SetChecked(false);
  RunEntry(41);
  // The first comparison exchanges positions 0 and 2, which gives 1, 2, 2 with start positions 2,
  // 1, 0. Equal keys are not exchanged afterwards, so the order stays.
  EXPECT_EQ(StartPositions(), (std::vector<int>{2, 1, 0}));
}

TEST_F(ExchangeSortsTest, CarriedElementIsPutBackOnAbort) {
  struct Row {
    const char* Name;
    int Entry;
    std::vector<int> Keys;
    long AbortAtCall;
    std::vector<int> Expected;
  };
  // Call 1 is the read and call 2 the comparison that raises the abort. Entry 38 works from the
  // other end: it reads the 5 at index 0, compares it with the 4, shifts the 4 left and puts the 5
  // into the hole at index 1. Leaving without that last write would lose the carried element.
  const Row rows[] = {
      // read 5, compare with 6 (aborts), shift 6 right, then the 5 goes into the hole
      {"36 at its first comparison", 36, {4, 6, 5}, 2, {4, 5, 6}},
      {"38 at its first comparison", 38, {5, 4, 6}, 2, {4, 5, 6}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    StartRun(row.Keys);
    const std::vector<TSortElement> start = CurrentSet();
    recorder.Start(row.AbortAtCall);
    RunEntry(row.Entry);
    EXPECT_EQ(Keys(), row.Expected);
    EXPECT_TRUE(IsPermutationOf(start));
  }
}

TEST_F(ExchangeSortsTest, AbortAtAnyCallLeavesAPermutation) {
  const std::vector<int> small = {3, 7, 1, 7, 4, 2, 9, 1, 5, 3};
  const std::vector<int> large = RandomKeys(200, 60, 6);
  constexpr long kEveryCall = 1;
  constexpr long kLargeStep = 997;  // a prime, so the abort points fall on every kind of step
  for (bool lokal : {false, true}) {
    for (int entry : kAllEntries) {
      SCOPED_TRACE("entry " + std::to_string(entry) + (lokal ? ", lokal" : ""));
      // Set once here, while StartRun runs again for each abort point. The lokal round therefore
      // relies on StartRun leaving this switch alone.
      Ctl.CheckBox20.SetChecked(lokal);
      ExpectPermutationAfterEveryAbort(entry, small, kEveryCall);
      ExpectPermutationAfterEveryAbort(entry, large, kLargeStep);
    }
  }
}

}  // namespace
}  // namespace ord::testing
