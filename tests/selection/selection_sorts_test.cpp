// The selection sorts: sorting with and without optional swapping, stability, exact
// figures and pair orders, the refusals of the simplified plasel sort, and aborts that
// must leave a permutation.

#include "sorts/selection/entries.h"
#include "sorts/selection/selection_family.h"

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/controls.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "engine/trace.h"
#include "startset/start_set.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

constexpr int kAllEntries[] = {47, 166, 167, 175, 176, 208, 209, 210, 229, 230, 231, 232, 233};
constexpr int kSimplifiedPlasel = 176;
constexpr int kCycleSort = 47;
constexpr int kRotatingPancake = 167;

void RunEntry(int index) { RunEntryFrom(SelectionEntries(), index); }

// Far more calls than any of these quadratic sorts needs for n elements.
long RunawayLimit(std::size_t n) {
  constexpr long kCallsPerPair = 20;
  constexpr long kSlack = 1000;
  return kCallsPerPair * long(n) * long(n) + kSlack;
}

// --- start sets ---
// Keys 1..n in an order drawn from the seed.
std::vector<int> RandomPermutation(int n, unsigned seed) {
  std::vector<int> k = Ascending(n);
  std::shuffle(k.begin(), k.end(), std::mt19937(seed));
  return k;
}

const std::vector<StartSet>& SortCases() {
  static const std::vector<StartSet> cases = {
      {"two reversed", {2, 1}},
      {"two sorted", {1, 2}},
      {"two equal", {4, 4}},
      {"three", {3, 1, 2}},
      {"three reversed", {3, 2, 1}},
      {"duplicates", {3, 1, 3, 2, 1, 2, 3, 1}},
      {"sorted", Ascending(17)},
      {"reversed", Descending(17)},
      {"all equal", {5, 5, 5, 5, 5, 5}},
      {"random permutation 150", RandomPermutation(150, 7)},
      {"random 200", RandomKeys(200, 60, 1)},
      {"random 201", RandomKeys(201, 500, 2)},
  };
  return cases;
}

bool HasEqualKeys(std::vector<int> keys) {
  std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

std::string EntryName(int entry) { return "entry " + std::to_string(entry); }

class SelectionSortsTest : public EngineTest {
 protected:
  // A fresh run on these keys: counters zero, no abort, no refusal. Entry 176 sorts
  // unsorted sets only under the last value distribution.
  void Start(const std::vector<int>& keys) {
    StartRun(keys);
    RunRefused = false;
    host.Messages.clear();
  }

  void UseNaturalNumbersOnce() { Ctl.ComboBox3.SetItemIndex(kNaturalNumbersOnce); }

  // Runs the entry under the runaway guard; false (and a failure) if it did not end.
  bool RunGuarded(int entry) {
    recorder.Start({.CallLimit = RunawayLimit(Keys().size())});
    RunEntry(entry);
    recorder.Stop();
    EXPECT_FALSE(recorder.RanAway()) << "the run did not end";
    return !recorder.RanAway();
  }

  // Aborts the entry at every step-th call, each run under the runaway guard.
  void ExpectPermutationAfterEveryAbort(int entry, const std::vector<int>& keys, long step) {
    // The scan under way runs on (two tests per position in entry 210, a counter scan
    // behind it in 175), and in 167 the rotation buffers and writes back its block as
    // well.
    constexpr long kCallsToFinishAStep = 3;
    const long callsPerPosition = entry == kRotatingPancake ? 3 : 2;
    const long mayFollow = callsPerPosition * long(keys.size()) + kCallsToFinishAStep;
    AbortAtEveryCall([&] { Start(keys); }, [&] { RunEntry(entry); },
                     {.Step = step, .CallLimit = RunawayLimit(keys.size())},
                     [&](const CallRecorder& calls) {
                       if (entry == kCycleSort) {
                         EXPECT_TRUE(KeysSorted()) << "the cycle sort ignores the abort";
                       } else {
                         EXPECT_LE(calls.CallsAfterAbort(), mayFollow);
                       }
                     });
  }
};

TEST_F(SelectionSortsTest, EveryEntrySortsAndKeepsWholeElements) {
  UseNaturalNumbersOnce();
  for (bool optionalSwapping : {false, true}) {
    for (bool stable : {false, true}) {
      for (int entry : kAllEntries) {
        for (const StartSet& set : SortCases()) {
          SCOPED_TRACE(EntryName(entry) + ", " + set.Name +
                       (optionalSwapping ? ", option. tauschen" : "") +
                       (stable ? ", stabil vergleichen" : ""));
          Start(set.Keys);
          UseStableCompare(stable);
          Ctl.CheckBox17.SetChecked(optionalSwapping);
          const std::vector<TSortElement> start = CurrentSet();
          if (!RunGuarded(entry)) continue;
          EXPECT_TRUE(IsPermutationOf(start));
          // Entry 176 may decline a set with equal keys, and only such a set.
          const bool mayRefuse = entry == kSimplifiedPlasel && HasEqualKeys(set.Keys);
          if (RunRefused) {
            EXPECT_TRUE(mayRefuse);
          } else {
            EXPECT_TRUE(KeysSorted());
          }
        }
      }
    }
  }
}

TEST_F(SelectionSortsTest, ConditionallyStableEntriesKeepEqualKeysInStartOrder) {
  struct Row {
    int Entry;
    bool Stable;  // "stabil vergleichen"
    bool Lokal;
  };
  const Row rows[] = {
      {166, true, false}, {167, true, false}, {208, true, false}, {209, true, false},
      {210, true, false}, {229, true, false}, {230, true, false}, {231, true, false},
      {232, true, false}, {233, true, false},
      // "lokal" makes 208 and 209 stable with plain comparisons too (210's second
      // placement can pass equal keys over: 2, 2, 1, 1 ends unstable).
      {208, false, true}, {209, false, true}};
  const StartSet sets[] = {{"2, 2, 1", {2, 2, 1}},
                           {"duplicates", {3, 1, 3, 2, 1, 2, 3, 1}},
                           {"all equal", {4, 4, 4, 4, 4}},
                           {"random 200", RandomKeys(200, 20, 3)},
                           {"random 201", RandomKeys(201, 7, 4)}};
  for (bool optionalSwapping : {false, true}) {
    for (const Row& row : rows) {
      for (const StartSet& set : sets) {
        SCOPED_TRACE(EntryName(row.Entry) + ", " + set.Name +
                     (row.Stable ? ", stabil vergleichen" : "") + (row.Lokal ? ", lokal" : "") +
                     (optionalSwapping ? ", option. tauschen" : ""));
        Start(set.Keys);
        UseStableCompare(row.Stable);
        Ctl.CheckBox20.SetChecked(row.Lokal);
        Ctl.CheckBox17.SetChecked(optionalSwapping);
        RunEntry(row.Entry);
        EXPECT_TRUE(KeysSorted());
        EXPECT_TRUE(EqualKeysInStartOrder());
      }
    }
  }
}

TEST_F(SelectionSortsTest, SelectionSortNeedsLokalForStabilityWithPlainComparisons) {
  struct Row {
    const char* Name;
    bool Lokal;
    std::vector<int> ExpectedStartPositions;
  };
  // 2, 2, 1: the minimum's exchange carries the first 2 past the second.
  const Row rows[] = {{"without lokal", false, {2, 1, 0}}, {"with lokal", true, {2, 0, 1}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    Start({2, 2, 1});
    Ctl.CheckBox20.SetChecked(row.Lokal);
    RunEntry(208);
    EXPECT_EQ(StartPositions(), row.ExpectedStartPositions);
  }
}

TEST_F(SelectionSortsTest, ExchangeSelectionSortsComparePairsInTheirOrder) {
  using Pairs = std::vector<std::pair<int, int>>;
  struct Row {
    int Entry;
    int Count;
    Pairs Expected;
  };
  const Row rows[] = {
      {229, 4, {{0, 3}, {0, 2}, {0, 1}, {1, 3}, {1, 2}, {2, 3}}},
      {230, 4, {{0, 3}, {1, 3}, {2, 3}, {0, 2}, {1, 2}, {0, 1}}},
      {231, 4, {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}},
      {232, 4, {{0, 3}, {0, 2}, {1, 3}, {0, 1}, {1, 2}, {2, 3}}},
      {233, 4, {{2, 3}, {1, 3}, {0, 3}, {1, 2}, {0, 2}, {0, 1}}},
      {233, 5, {{3, 4}, {2, 4}, {1, 4}, {2, 3}, {0, 4}, {1, 3}, {0, 3}, {1, 2}, {0, 2}, {0, 1}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(EntryName(row.Entry) + ", n = " + std::to_string(row.Count));
    Start(Ascending(row.Count));  // sorted: no exchange adds a comparison
    UseStableCompare(true);       // the stable comparison is visible, so the trace names the pair
    recorder.Start();
    RunEntry(row.Entry);
    recorder.Stop();
    EXPECT_EQ(recorder.VisibleComparisons(), row.Expected);
  }
}

TEST_F(SelectionSortsTest, FiguresOfTheAlgorithms) {
  constexpr long kAny = -1;
  struct Row {
    const char* Name;
    int Entry;
    std::vector<int> Keys;
    long Comparisons, Swaps;
    std::vector<int> Expected;
  };
  const Row rows[] = {
      // m = 0: the flip of 0..0 does nothing, the flip of 0..1 exchanges the two.
      {"166 two, first greater: one exchange", 166, {2, 1}, 1, 1, {1, 2}},
      {"166 two sorted: flipped there and back", 166, {1, 2}, 1, 2, {1, 2}},
      // One pass over 0..2, two tests per position; the middle element then stays.
      {"210 three: one pass", 210, {3, 2, 1}, 6, 1, {1, 2, 3}},
      {"210 three, middle largest", 210, {1, 3, 2}, 6, 1, {1, 2, 3}},
      {"208 reversed: n(n-1)/2 tests", 208, Descending(8), 28, 4, Ascending(8)},
      {"209 reversed: n(n-1)/2 tests", 209, Descending(8), 28, 4, Ascending(8)},
      // 3 2 1: 2 + 2 + 1 rank tests, 1 + 2 + 2 counter tests; the last scan stops at
      // HI+1 instead of reading the uncleared counter behind the set.
      {"175 reversed three", 175, {3, 2, 1}, 10, 1, {1, 2, 3}},
      {"175 equal keys go one after another", 175, {2, 2, 1}, kAny, 2, {1, 2, 2}},
      {"176 sorted set is taken", 176, {1, 2, 3}, 2 + 2 + 1, 0, {1, 2, 3}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    Start(row.Keys);
    RunEntry(row.Entry);
    EXPECT_EQ(Keys(), row.Expected);
    if (row.Comparisons != kAny) {
      EXPECT_EQ(CompareCount, row.Comparisons);
    }
    EXPECT_EQ(SwapCount, row.Swaps);
  }
}

TEST_F(SelectionSortsTest, CycleSortWritesEachPositionAtMostOnce) {
  const StartSet sets[] = {{"many equal keys", {2, 1, 2, 1, 2, 2, 1, 1, 2, 3, 1, 2}},
                           {"two values", RandomKeys(120, 2, 8)},
                           {"random 150", RandomKeys(150, 40, 9)}};
  for (const StartSet& set : sets) {
    SCOPED_TRACE(set.Name);
    Start(set.Keys);
    recorder.Start();
    RunEntry(kCycleSort);
    recorder.Stop();
    EXPECT_TRUE(KeysSorted());
    std::vector<int> writes(set.Keys.size(), 0);
    for (const TracedCall& c : recorder.Calls())
      if (c.Op == TraceOp::Write) ++writes[c.A];
    EXPECT_LE(*std::max_element(writes.begin(), writes.end()), 1);
    EXPECT_EQ(SwapCount, 0);
  }
}

TEST_F(SelectionSortsTest, SimplifiedPlaselSortRefusesSetsItCannotSort) {
  struct Row {
    const char* Name;
    bool NaturalNumbersOnce;
    std::vector<int> Keys;
    bool Refused;
    long ComparisonsBeforeRefusal;  // only checked for a refusal at once (no exchange)
  };
  constexpr long kAfterWork = -1;
  const Row rows[] = {
      {"first distribution, distinct but unsorted: at once", false, {1, 3, 2, 4}, true, 2},
      {"first distribution, first pair out of order", false, {2, 1, 3}, true, 1},
      {"first distribution, sorted with equal keys", false, {1, 1, 2, 2}, false, 0},
      {"last distribution, permutation", true, {3, 1, 4, 2}, false, 0},
      {"last distribution, equal keys that never meet", true, {2, 1, 1}, false, 0},
      // C = 8, structure 10 under the last distribution: 8 repeats, 1 is missing.
      {"last distribution, structure 10", true, {8, 5, 4, 8, 3, 6, 7, 2}, true, kAfterWork},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    Ctl.ComboBox3.SetItemIndex(row.NaturalNumbersOnce ? kNaturalNumbersOnce : 0);
    Start(row.Keys);
    const std::vector<TSortElement> start = CurrentSet();
    host.ShowControlPanel(false);
    PanelVisible = false;
    Running = true;
    if (!RunGuarded(kSimplifiedPlasel)) continue;
    EXPECT_EQ(RunRefused, row.Refused);
    EXPECT_TRUE(IsPermutationOf(start));
    if (!row.Refused) {
      EXPECT_TRUE(KeysSorted());
      EXPECT_TRUE(host.Messages.empty());
      Running = false;
      continue;
    }
    EXPECT_EQ(host.Messages, std::vector<std::string>{kSimplifiedPlaselRefusalText});
    EXPECT_TRUE(host.ControlPanelVisible);
    EXPECT_TRUE(PanelVisible);
    EXPECT_FALSE(Running);
    if (row.ComparisonsBeforeRefusal != kAfterWork) {
      EXPECT_EQ(CompareCount, row.ComparisonsBeforeRefusal);
      EXPECT_EQ(SwapCount, 0);
      EXPECT_EQ(Keys(), row.Keys);
    }
  }
}

TEST_F(SelectionSortsTest, StructureTenUnderNaturalNumbersRepeatsAKey) {
  // The set that made entry 176 run for ever, as the start-set preparation builds it.
  PanelReady = true;
  Ctl.ComboBox3.SetItemIndex(kNaturalNumbersOnce);
  Ctl.ComboBox2.SetItemIndex(10);
  UseColumns(8);
  BuildStartSet();
  ASSERT_EQ(Keys(), (std::vector<int>{8, 5, 4, 8, 3, 6, 7, 2}));
  const std::vector<TSortElement> start = CurrentSet();
  ResetCounters();
  RunRefused = false;
  ASSERT_TRUE(RunGuarded(kSimplifiedPlasel));
  EXPECT_TRUE(RunRefused);
  EXPECT_TRUE(IsPermutationOf(start));
}

TEST_F(SelectionSortsTest, RotatingPancakeSortPutsTheBlockBackOnAbort) {
  struct Row {
    const char* Name;
    long AbortAtCall;
    std::vector<int> Expected;
  };
  // 3 1 2, k = 2: two tests find m = 0; 3 goes to the buffer (call 3); 1 and 2 shift
  // left (calls 4, 5); 3 is written at 2.
  const Row rows[] = {
      {"while buffering: the block goes back where it was", 3, {3, 1, 2}},
      {"at the first shift: the block fills the gap behind it", 4, {1, 3, 2}},
      {"at the write: the whole block is written", 6, {1, 2, 3}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    Start({3, 1, 2});
    const std::vector<TSortElement> start = CurrentSet();
    recorder.Start(row.AbortAtCall);
    RunEntry(167);
    recorder.Stop();
    EXPECT_EQ(Keys(), row.Expected);
    EXPECT_TRUE(IsPermutationOf(start));
  }
}

TEST_F(SelectionSortsTest, AbortAtAnyCallLeavesAPermutation) {
  UseNaturalNumbersOnce();
  const std::vector<int> small = {3, 7, 1, 7, 4, 2, 9, 1, 5, 3};
  const std::vector<int> distinct = RandomPermutation(12, 10);
  const std::vector<int> large = RandomKeys(200, 60, 6);
  constexpr long kEveryCall = 1;
  constexpr long kLargeStep = 997;  // a prime, so the abort points fall on every kind of step
  for (bool lokal : {false, true}) {
    for (int entry : kAllEntries) {
      SCOPED_TRACE(EntryName(entry) + (lokal ? ", lokal" : ""));
      Ctl.CheckBox20.SetChecked(lokal);
      ExpectPermutationAfterEveryAbort(entry, small, kEveryCall);
      ExpectPermutationAfterEveryAbort(entry, distinct, kEveryCall);
      ExpectPermutationAfterEveryAbort(entry, large, kLargeStep);
    }
  }
}

}  // namespace
}  // namespace ord::testing
