// The parallel entries through the run driver: sorted, whole elements, one report, no
// thread left, the same figures in Modus 1 and 2 and with any thread limit, and aborts
// that leave a permutation. Every run stands under a watchdog: a deadlock fails loudly.

#include <algorithm>
#include <bit>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <random>
#include <string>
#include <thread>

#include "engine/controls.h"
#include "engine/main_thread_queue.h"
#include "engine/parameters.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "panel/catalogue_rules.h"
#include "parallel/entries.h"
#include "parallel/runtime/simple_thread.h"
#include "parallel/runtime/thread_state.h"
#include "parallel/runtime/tree_workers.h"
#include "run/run_driver.h"
#include "tests/parallel/parallel_test_support.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

// A run that takes longer than this has deadlocked.
constexpr std::chrono::seconds kRunTimeout{60};



struct Figures {
  std::int64_t Comparisons, Moves, Swaps;
  std::uint32_t Threads;
  bool operator==(const Figures&) const = default;
};

class ParallelSortsTest : public ParallelEntryTest {
 protected:
  // One run through the driver in the given mode and thread limit, aborted at call
  // abortAt (0: never). Checks what every run must give; returns its figures.
  Figures Run(int entry, std::vector<int> keys, int mode, int limit, long abortAt = 0) {
    // The networks of 2^k elements get a set the driver need not rebuild.
    if (NeedsPowerOfTwo(entry)) keys.resize(std::bit_floor(keys.size()));
    const std::string what = "entry " + std::to_string(entry) + ", " + std::to_string(keys.size()) +
                             " elements, Modus " + std::to_string(mode) + ", limit " +
                             std::to_string(limit) + ", abort at " + std::to_string(abortAt);
    SCOPED_TRACE(what);
    SetKeys(keys);
    const std::vector<TSortElement> start = CurrentSet();
    ChooseCatalogueEntry(entry);
    Ctl.RadioGroup8.SetItemIndex(mode - 1);
    params::ThreadLimit = limit;
    host.ClearRecords();
    gRunResult.clear();
    recorder.Start({.AbortAtCall = abortAt, .KeepCalls = false});
    {
      const Watchdog watchdog(what, kRunTimeout);
      EXPECT_TRUE(Button2Click());
    }
    recorder.Stop();
    EXPECT_EQ(LiveThreadCount(), 0) << "threads outlived the run";
    EXPECT_FALSE(MainThreadCallsPending());
    EXPECT_FALSE(IsRunning());
    EXPECT_EQ(host.Reports.size(), 1u) << "the report once";
    const std::vector<TSortElement> result = gRunResult.empty() ? CurrentSet() : gRunResult;
    std::copy(result.begin(), result.end(), Elements.begin());
    EXPECT_TRUE(IsPermutationOf(start));
    if (abortAt == 0) {
      EXPECT_TRUE(KeysSorted());
      EXPECT_FALSE(LastRunOutcome.Aborted);
    }
    return {LastRunOutcome.Comparisons, LastRunOutcome.Moves, LastRunOutcome.Swaps,
            LastRunOutcome.Threads};
  }
};

std::vector<int> Duplicates(int n, unsigned seed) { return RandomKeys(n, 5, seed); }

// Entries that start one thread per pair (the fragile speed class): quadratic thread
// counts, small sets only.
bool PairPerThread(int entry) { return CatalogueAt(Word(entry)).Speed == SpeedClass::Fragile; }
// The shaker's two workers of a step share one element: who takes it first can change
// the figures (never the result).
bool FiguresFixedByDivision(int entry) { return entry != 213 && entry != 214; }

TEST_F(ParallelSortsTest, EveryEntrySortsInBothModesWithAndWithoutLimitAndGivesTheSameFigures) {
  for (const EntryRunner& e : ParallelEntries()) {
    const int largest = PairPerThread(e.Index) ? 40 : 300;
    for (const std::vector<int>& keys :
         {std::vector<int>{2, 1}, std::vector<int>{3, 1, 2}, std::vector<int>{7, 7},
          Duplicates(17, 1), RandomKeys(largest, 40, 2), Descending(largest)}) {
      const Figures first = Run(e.Index, keys, 1, 0);
      for (const auto& [mode, limit] : {std::pair{2, 0}, std::pair{1, 1}, std::pair{2, 1}, std::pair{1, 3}}) {
        const Figures again = Run(e.Index, keys, mode, limit);
        if (FiguresFixedByDivision(e.Index)) {
          EXPECT_EQ(again, first) << "entry " << e.Index << " on " << keys.size()
                                  << " elements, Modus " << mode << ", limit " << limit;
        }
      }
    }
  }
}

TEST_F(ParallelSortsTest, AnAbortAnywhereEndsEveryThreadAndLeavesAPermutation) {
  std::mt19937 pick(7);
  for (const EntryRunner& e : ParallelEntries()) {
    const std::vector<int> keys = Duplicates(PairPerThread(e.Index) ? 24 : 120, 3);
    SetKeys(keys);
    const long calls = [&] {
      Run(e.Index, keys, 1, 0);
      return recorder.Count();
    }();
    for (int sample = 0; sample < 6; ++sample) {
      const long at = sample == 0 ? 1 : 1 + long(pick() % std::uint64_t(calls));
      Run(e.Index, keys, 1 + sample % 2, sample % 3, at);
      EXPECT_TRUE(LastRunOutcome.Aborted) << "entry " << e.Index << " at " << at;
    }
  }
}

TEST_F(ParallelSortsTest, WorkersHighlightingTheirComparisonsLeaveTheImageOfTheSortedSet) {
  SetStartSetRebuildHook(nullptr);  // the sorted set stays on screen after the report
  for (const EntryRunner& e : ParallelEntries()) {
    SCOPED_TRACE("entry " + std::to_string(e.Index));
    const int n = PairPerThread(e.Index) ? 20 : 64;
    const std::vector<int> keys = RandomKeys(n, n, 4);  // a square set: rows = columns
    SetKeys(keys);
    host.KeepPixels(true);
    const int rows = RowCount();
    Ctl.CheckBox15.SetChecked(true);  // "Vergleiche einfärben": workers draw
    Run(e.Index, keys, 2, 0);
    {
      for (int x = 0; x < int(keys.size()); ++x) {
        const int top = rows - Elements[x].Key;
        EXPECT_EQ(host.PixelBgr(x, rows - 1), Elements[x].Color) << "column " << x;
        EXPECT_EQ(host.PixelBgr(x, top), Elements[x].Color) << "column " << x;
        if (top > 0) {
          EXPECT_NE(host.PixelBgr(x, top - 1), Elements[x].Color) << "column " << x;
        }
      }
    }
    host.KeepPixels(false);
  }
}

TEST_F(ParallelSortsTest, TheQuicksortTreeOnTwoElementsStartsOnlyTheRoot) {
  Run(183, {2, 1}, 1, 0);
  EXPECT_EQ(LastRunOutcome.Threads, 1u);
  Run(183, {1, 2, 3}, 1, 0);
  EXPECT_EQ(LastRunOutcome.Threads, 1u);  // parts of two are settled by the root
}

TEST_F(ParallelSortsTest, TheMinimumSearchSeesAHalfOfOneElement) {
  // 0..2 splits into the leaf 0..1 and the lone position 2, which holds the minimum.
  Run(211, {2, 3, 1}, 1, 0);
  EXPECT_EQ(Keys(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(LastRunOutcome.Threads, 3u);  // root and leaf for p = 0, the leaf for p = 1
}

TEST_F(ParallelSortsTest, TheBitonicNetworksStartOneWorkerPerComparator) {
  // 16 elements: 4 merge levels, (16 / 2) * (1 + 2 + 3 + 4) = 80 comparators.
  for (int entry : {9, 15}) {
    const Figures f = Run(entry, RandomKeys(16, 9, 5), 1, 0);
    EXPECT_EQ(f.Comparisons, 80) << entry;
    EXPECT_EQ(f.Threads, 80u) << entry;
  }
}

// From 16386 elements on the slot table has more than 65536 records: the leaf walk of
// the breadth-first merge tree must still end, and a tree that would hold a thread per
// node keeps its live workers in bounds.
TEST_F(ParallelSortsTest, MergeTreesOfALargeSetEndWithTheirLiveThreadsInBounds) {
#if defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "tens of thousands of threads under ThreadSanitizer";
#endif
  const std::vector<int> keys = RandomKeys(16386, 1000, 6);
  for (int entry : {126, 127}) {
    ResetPeakLiveThreads();
    Run(entry, keys, 2, 0);
    EXPECT_LT(PeakLiveThreads(), 2 * kLiveThreadCeiling) << entry;
  }
}

TEST_F(ParallelSortsTest, WorkersRunOnTheSystemThreadsOfEndedOnes) {
  // Hundreds of pair workers, a few dozen at a time: most take over an ended one's
  // system thread instead of a new one.
  const std::uint64_t before = SystemThreadsStarted();
  const Figures f = Run(165, Descending(40), 1, 0);
  EXPECT_GT(f.Threads, 400u);
  EXPECT_LT(SystemThreadsStarted() - before, f.Threads / 2);
}

TEST_F(ParallelSortsTest, PancakeFlipsReversePairsThatAreAlreadyInOrder) {
  // 1 2 3: the maximum stands last, and the flips of 0..2 still exchange 0 and 2.
  const Figures f = Run(168, {1, 2, 3}, 1, 0);
  EXPECT_EQ(f.Swaps, 4);  // k = 2: flip 0..2 twice; k = 1: flip 0..1 twice
}

}  // namespace
}  // namespace ord::testing
