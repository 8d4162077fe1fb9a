// Smoothsorts and heap-list sorts: every set sorted, whole elements kept, the stable
// heapsort stable, optional swapping, aborts at any call, large sets, exact figures
// and the silent, bounded Smoothsort of the pre-sorting.

#include "sorts/smooth/entries.h"
#include "sorts/smooth/smoothsorts.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/run_state.h"
#include "engine/trace.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

constexpr int kAllEntries[] = {62, 237, 238, 239, 240};

// The entries whose catalogue flags enable "stabil vergleichen".
bool OffersStableCompare(int entry) { return entry == 62 || entry == 238; }

void RunEntry(int index) { RunEntryFrom(SmoothEntries(), index); }

// The comparisons and exchanges of the trace, without the moves.
std::vector<TracedCall> ComparisonsAndSwaps(const CallRecorder& recorder) {
  std::vector<TracedCall> calls;
  for (const TracedCall& c : recorder.Calls())
    if (c.Op == TraceOp::VisibleCompare || c.Op == TraceOp::KeyCompare || c.Op == TraceOp::Swap)
      calls.push_back(c);
  return calls;
}

const std::vector<StartSet>& SortCases() {
  static const std::vector<StartSet> cases = {
      {"two reversed", {2, 1}},
      {"two sorted", {1, 2}},
      {"two equal", {1, 1}},
      {"three", {3, 1, 2}},
      {"three reversed", {3, 2, 1}},
      {"2, 2, 1", {2, 2, 1}},
      {"duplicates", {3, 1, 3, 2, 1, 2, 3, 1}},
      {"sorted", Ascending(33)},
      {"reversed", Descending(33)},
      {"all equal", {5, 5, 5, 5, 5, 5, 5}},
      {"random 200", RandomKeys(200, 60, 1)},
      {"random 255", RandomKeys(255, 500, 2)},
      {"random 256", RandomKeys(256, 9, 3)},
      {"random 300", RandomKeys(300, 300, 4)},
  };
  return cases;
}

class SmoothsortsTest : public EngineTest {
 protected:
  // A fresh run of the entry on these keys: counters zero, no abort, and
  // "stabil vergleichen" enabled as the catalogue does for the entry.
  void Start(int entry, const std::vector<int>& keys, bool stable = false) {
    StartRun(keys);
    UseStableCompare(stable, /*offered=*/OffersStableCompare(entry));
  }

  // Aborts the entry at every step-th call. The step under way finishes: a smoothsort
  // step sinks one root through the trees, a heap-list sift ends at its next exchange.
  void ExpectPermutationAfterEveryAbort(int entry, const std::vector<int>& keys, long step,
                                        bool stable) {
    constexpr long kCallsToFinishAStep = 100;
    AbortAtEveryCall([&] { Start(entry, keys, stable); }, [&] { RunEntry(entry); },
                     {.Step = step}, [&](const CallRecorder& calls) {
                       EXPECT_LE(calls.CallsAfterAbort(), kCallsToFinishAStep);
                     });
  }
};

TEST_F(SmoothsortsTest, EveryEntrySortsAndKeepsWholeElements) {
  for (bool optionalSwapping : {false, true}) {
    for (int entry : kAllEntries) {
      for (bool stable : {false, true}) {
        if (stable && !OffersStableCompare(entry)) continue;
        for (const StartSet& set : SortCases()) {
          SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name +
                       (stable ? ", stabil vergleichen" : "") +
                       (optionalSwapping ? ", option. tauschen" : ""));
          Start(entry, set.Keys, stable);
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

TEST_F(SmoothsortsTest, StableHeapsortKeepsEqualKeysInStartOrder) {
  // 2, 2, 1 once ended (1, 2), (2, 1), (2, 0): the build sank the root past its
  // equal left child.
  Start(62, {2, 2, 1});
  RunEntry(62);
  EXPECT_EQ(Keys(), (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(StartPositions(), (std::vector<int>{2, 0, 1}));

  constexpr int kRandomSets = 300;
  constexpr int kMaxSize = 130;
  std::mt19937 gen(62);
  for (int round = 0; round < kRandomSets; ++round) {
    const int n = 2 + int(gen() % (kMaxSize - 1));
    const int maxKey = 1 + int(gen() % 6);
    const std::vector<int> keys = RandomKeys(n, maxKey, unsigned(round));
    for (bool stable : {false, true}) {
      for (bool optionalSwapping : {false, true}) {
        SCOPED_TRACE("set " + std::to_string(round) + ", n = " + std::to_string(n) +
                     ", keys 1.." + std::to_string(maxKey) +
                     (stable ? ", stabil vergleichen" : "") +
                     (optionalSwapping ? ", option. tauschen" : ""));
        Start(62, keys, stable);
        Ctl.CheckBox17.SetChecked(optionalSwapping);
        RunEntry(62);
        ASSERT_TRUE(KeysSorted());
        ASSERT_TRUE(EqualKeysInStartOrder());
      }
    }
  }
}

TEST_F(SmoothsortsTest, FiguresOfTheAlgorithms) {
  struct Row {
    const char* Name;
    int Entry;
    std::vector<int> Keys;
    long Comparisons, Swaps, Reads, Moves, Writes;
  };
  const Row rows[] = {
      // one build step (a trinkle and a sift on element 0), the closing trinkle and
      // sift on element 1, no extraction step
      {"237 two reversed", 237, {2, 1}, 1, 0, 4, 1, 1},
      {"237 two sorted", 237, {1, 2}, 1, 0, 4, 0, 0},
      // the second element is a final tree placed against the first
      {"238 two reversed", 238, {2, 1}, 1, 1, 0, 0, 0},
      {"238 two sorted", 238, {1, 2}, 1, 0, 0, 0, 0},
      // equal keys: the root is exchanged with an equal child, and a left root that is
      // not above it is carried right
      {"238 three equal", 238, {5, 5, 5}, 3, 2, 0, 0, 0},
      // one add step orders the two, exchanging when element 0 is greater
      {"239 two reversed", 239, {2, 1}, 1, 1, 0, 0, 0},
      {"239 two sorted", 239, {1, 2}, 1, 0, 0, 0, 0},
      {"239 equal keys are never exchanged", 239, {5, 5, 5, 5, 5, 5, 5, 5, 5}, -1, 0, 0, 0, 0},
      // the build orders the two in one comparison step, the extraction compares no more
      {"62 two reversed", 62, {2, 1}, 1, 1, 0, 0, 0},
      {"62 two sorted", 62, {1, 2}, 1, 0, 0, 0, 0},
      {"240 two reversed", 240, {2, 1}, 1, 1, 0, 0, 0},
      {"240 two sorted", 240, {1, 2}, 1, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    Start(row.Entry, row.Keys);
    recorder.Start();
    RunEntry(row.Entry);
    recorder.Stop();
    EXPECT_TRUE(KeysSorted());
    if (row.Comparisons >= 0) {
      EXPECT_EQ(CompareCount, row.Comparisons);
    }
    EXPECT_EQ(SwapCount, row.Swaps);
    EXPECT_EQ(recorder.CountOf(TraceOp::Read), row.Reads);
    EXPECT_EQ(recorder.CountOf(TraceOp::Move), row.Moves);
    EXPECT_EQ(recorder.CountOf(TraceOp::Write), row.Writes);
  }
}

TEST_F(SmoothsortsTest, AbortAtAnyCallLeavesAPermutation) {
  // Runs of equal keys under their roots, so that the stable sift rotates chains of
  // several elements.
  const std::vector<int> small = {3, 1, 3, 3, 2, 3, 3, 1, 2, 3, 3, 3, 1, 2, 3, 2, 1, 3, 3};
  const std::vector<int> large = RandomKeys(300, 12, 7);
  constexpr long kEveryCall = 1;
  constexpr long kLargeStep = 97;  // a prime, so the abort points fall on every kind of step
  Start(62, small);
  recorder.Start();
  RunEntry(62);
  recorder.Stop();
  ASSERT_GE(recorder.CountOf(TraceOp::Move), 2) << "the small set must make the rotation walk";
  for (bool optionalSwapping : {false, true}) {
    for (int entry : kAllEntries) {
      for (bool stable : {false, true}) {
        if (stable && !OffersStableCompare(entry)) continue;
        SCOPED_TRACE("entry " + std::to_string(entry) + (stable ? ", stabil vergleichen" : "") +
                     (optionalSwapping ? ", option. tauschen" : ""));
        Ctl.CheckBox17.SetChecked(optionalSwapping);
        ExpectPermutationAfterEveryAbort(entry, small, kEveryCall, stable);
        ExpectPermutationAfterEveryAbort(entry, large, kLargeStep, stable);
      }
    }
  }
}

TEST_F(SmoothsortsTest, RotationWalkStoppedEarlyFillsItsGap) {
  // Abort at every call of the stable heapsort on sets full of equal keys: whatever
  // call the walk stops at, the taken element goes into the gap it left.
  for (unsigned seed = 0; seed < 20; ++seed) {
    const std::vector<int> keys = RandomKeys(40, 2, 100 + seed);
    SCOPED_TRACE("seed " + std::to_string(seed));
    for (int entry : {62, 240}) ExpectPermutationAfterEveryAbort(entry, keys, 1, false);
  }
}

TEST_F(SmoothsortsTest, LargeSets) {
  struct Row {
    const char* Name;
    int Entry;
    int Size;
  };
  constexpr int kBeyondTwentyLeonardoNumbers = 30000;  // trees of order 20 from 21891 on
  constexpr int kQuadraticSize = 3000;  // the stable heapsort's sift grows with its subtree
  const Row rows[] = {
      {"237, trees of order 20", 237, kBeyondTwentyLeonardoNumbers},
      {"238, trees of order 20", 238, kBeyondTwentyLeonardoNumbers},
      {"239, trees of order 20", 239, kBeyondTwentyLeonardoNumbers},
      {"237, full width", 237, kMaxElements},
      {"238, full width: trees of order 22", 238, kMaxElements},
      {"239, full width", 239, kMaxElements},
      {"240, full width", 240, kMaxElements},
      {"62", 62, kQuadraticSize},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    Start(row.Entry, RandomKeys(row.Size, row.Size, unsigned(row.Size)));
    const std::vector<TSortElement> start = CurrentSet();
    RunEntry(row.Entry);
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(IsPermutationOf(start));
  }
}

// --- the silent, bounded form of the pre-sorting ---

class SilentSmoothsortTest : public SmoothsortsTest {
 protected:
  // Smoothsort(count, stopAt, false) on keys; the trace of the run is kept.
  void RunSilent(const std::vector<int>& keys, Word stopAt) {
    Start(237, keys);
    host.PumpCalls = 0;
    recorder.Start();
    Smoothsort(Word(keys.size() - 1), stopAt, kNoDraw);
    recorder.Stop();
  }
};

TEST_F(SilentSmoothsortTest, DrawsNothingAndCopiesOnlyKeys) {
  const std::vector<int> keys = RandomKeys(200, 150, 9);
  RunSilent(keys, 2);
  EXPECT_TRUE(KeysSorted());
  std::vector<int> sortedKeys = keys;
  std::sort(sortedKeys.begin(), sortedKeys.end());
  EXPECT_EQ(Keys(), sortedKeys);
  EXPECT_EQ(host.PumpCalls, 0);
  EXPECT_EQ(recorder.CountOf(TraceOp::Move), 0);
  EXPECT_EQ(recorder.CountOf(TraceOp::Write), 0);
  EXPECT_GT(recorder.CountOf(TraceOp::Read), 0);
  EXPECT_EQ(MoveCount, recorder.CountOf(TraceOp::Read));  // only the fetch of a carried element
  const std::vector<TracedCall> silent = ComparisonsAndSwaps(recorder);

  // The entry makes the same comparisons and exchanges, drawn.
  Start(237, keys);
  recorder.Start();
  RunEntry(237);
  recorder.Stop();
  EXPECT_EQ(ComparisonsAndSwaps(recorder), silent);
  EXPECT_GT(host.PumpCalls, 0);
}

TEST_F(SilentSmoothsortTest, StopsAfterItsExtractionSteps) {
  constexpr int kSize = 120;
  constexpr int kCount = kSize - 1;
  const std::vector<int> keys = RandomKeys(kSize, 1000, 10);
  std::vector<int> sortedKeys = keys;
  std::sort(sortedKeys.begin(), sortedKeys.end());
  RunSilent(keys, 2);
  const std::vector<TracedCall> full = ComparisonsAndSwaps(recorder);
  struct Row {
    const char* Name;
    int StopAt;
    int Steps;  // count - stopAt + 1, none when stopAt > count
  };
  const Row rows[] = {
      {"stopAt above count: build only", kCount + 1, 0},
      {"stopAt far above count", 65535, 0},
      {"stopAt = count: one step", kCount, 1},
      {"S = 10 of the pre-sorting: S - 1 steps", kCount - 9 + 1, 9},
      {"half way", kCount / 2, kCount - kCount / 2 + 1},
      {"stopAt 2: the entry's bound", 2, kCount - 1},
      {"stopAt 1: the last element too", 1, kCount},
      {"stopAt 0 acts as 1", 0, kCount},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    RunSilent(keys, Word(row.StopAt));
    const std::vector<TracedCall> bounded = ComparisonsAndSwaps(recorder);
    ASSERT_LE(bounded.size(), full.size());
    EXPECT_TRUE(std::equal(bounded.begin(), bounded.end(), full.begin()))
        << "a bounded run is the start of the full run";
    // Each step settles one more of the largest keys at the back.
    const std::vector<int> k = Keys();
    const int settled = row.Steps + 1;
    EXPECT_TRUE(std::equal(k.end() - settled, k.end(), sortedKeys.end() - settled));
    if (row.Steps < kCount - 1) {
      EXPECT_LT(bounded.size(), full.size());
      EXPECT_FALSE(KeysSorted());
    } else {
      EXPECT_TRUE(KeysSorted());
    }
  }
}

}  // namespace
}  // namespace ord::testing
