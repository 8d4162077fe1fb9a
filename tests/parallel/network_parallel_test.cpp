// The parallel sorting networks and shearsorts through the run driver: the same
// comparisons and exchanges as their sequential twins, the workers they start, their
// runs on larger sets, the "lokal" stabilisation, and the bound on live threads. Every
// run stands under a watchdog: a deadlock fails loudly.

#include <algorithm>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "engine/catalogue.h"
#include "engine/controls.h"
#include "engine/main_thread_queue.h"
#include "engine/parameters.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "panel/catalogue_rules.h"
#include "parallel/runtime/simple_thread.h"
#include "parallel/runtime/thread_ceiling.h"
#include "run/run_driver.h"
#include "tests/parallel/parallel_test_support.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

// A run that takes longer than this has deadlocked.
constexpr std::chrono::seconds kRunTimeout{120};



struct Figures {
  std::int64_t Comparisons, Swaps;
  std::uint32_t Threads;
};

// The entries of this file: the bitonic networks and the shearsorts with workers.
constexpr int kEntries[] = {7, 13, 19, 21, 22, 23, 24, 25, 26, 216, 217, 219, 220};

bool IsShearsort(int entry) { return entry >= 215 && entry <= 220; }

class NetworkParallelTest : public ParallelEntryTest {
 protected:
  void TearDown() override {
    params::Shearsort = 1;
    ParallelEntryTest::TearDown();
  }

  // One run through the driver (the shearsorts in `rows` rows); checks that it sorted,
  // kept its elements and ended every thread, and returns its figures.
  Figures Run(int entry, std::vector<int> keys, int mode = 1, int limit = 0, int rows = 1) {
    if (NeedsPowerOfTwo(entry)) keys.resize(std::bit_floor(keys.size()));
    const std::string what = "entry " + std::to_string(entry) + ", " + std::to_string(keys.size()) +
                             " elements, Modus " + std::to_string(mode) + ", limit " +
                             std::to_string(limit) + ", rows " + std::to_string(rows);
    SCOPED_TRACE(what);
    SetKeys(keys);
    const std::vector<TSortElement> start = CurrentSet();
    ChooseCatalogueEntry(entry);
    Ctl.RadioGroup8.SetItemIndex(mode - 1);
    params::ThreadLimit = limit;
    params::Shearsort = rows;
    host.ClearRecords();
    gRunResult.clear();
    {
      const Watchdog watchdog(what, kRunTimeout);
      EXPECT_TRUE(Button2Click());
    }
    EXPECT_EQ(LiveThreadCount(), 0) << "threads outlived the run";
    EXPECT_FALSE(MainThreadCallsPending());
    EXPECT_EQ(host.Reports.size(), 1u) << "the report once";
    const std::vector<TSortElement> result = gRunResult.empty() ? CurrentSet() : gRunResult;
    std::copy(result.begin(), result.end(), Elements.begin());
    EXPECT_TRUE(IsPermutationOf(start));
    EXPECT_TRUE(KeysSorted());
    return {LastRunOutcome.Comparisons, LastRunOutcome.Swaps, LastRunOutcome.Threads};
  }
};

TEST_F(NetworkParallelTest, EachEntryComparesAndExchangesAsItsSequentialTwin) {
  // The workers divide the sequential algorithm's comparators among them: with the
  // same start set the figures are the same, in either mode and with any limit. The
  // half-cleaner networks on 2^k elements make (n/2)·k(k+1)/2 comparators.
  struct Twin {
    int parallel, sequential, rows;
  };
  const Twin twins[] = {
      {7, 6, 1},     {13, 10, 1},   {19, 16, 1},   {21, 5, 1},    {24, 5, 1},
      {22, 14, 1},   {25, 14, 1},   {23, 16, 1},   {26, 16, 1},   {216, 215, 1},
      {216, 215, 6}, {216, 215, 96}, {217, 215, 6}, {219, 218, 1}, {219, 218, 6},
      {220, 218, 6}, {220, 218, 96},
  };
  for (const std::vector<int>& keys : {RandomKeys(96, 12, 21), Descending(48)}) {
    for (const Twin& t : twins) {
      const Figures expected = Run(t.sequential, keys, 1, 0, t.rows);
      if (NeedsPowerOfTwo(t.parallel)) {
        const std::int64_t n = std::int64_t(std::bit_floor(keys.size()));
        const std::int64_t k = std::countr_zero(std::uint64_t(n));
        EXPECT_EQ(expected.Comparisons, n / 2 * k * (k + 1) / 2) << t.sequential;
      }
      for (const auto& [mode, limit] : {std::pair{1, 0}, std::pair{2, 0}, std::pair{2, 1}}) {
        const Figures f = Run(t.parallel, keys, mode, limit, t.rows);
        EXPECT_EQ(f.Comparisons, expected.Comparisons)
            << t.parallel << " against " << t.sequential << ", rows " << t.rows << ", Modus " << mode;
        EXPECT_EQ(f.Swaps, expected.Swaps)
            << t.parallel << " against " << t.sequential << ", rows " << t.rows << ", Modus " << mode;
      }
    }
  }
}

TEST_F(NetworkParallelTest, PartsForWhichNoThreadIsToSpareAreDoneInPlaceWithTheSameFigures) {
  // A ceiling of a few live threads: most slots, merge halves and pairs are settled by
  // the worker that would have started their thread.
  struct Twin {
    int parallel, sequential;
  };
  const std::vector<int> keys = RandomKeys(64, 20, 31);
  for (const Twin t : {Twin{13, 10}, Twin{19, 16}, Twin{21, 5}, Twin{24, 5}, Twin{22, 14}, Twin{25, 14},
                       Twin{23, 16}, Twin{26, 16}, Twin{7, 6}, Twin{217, 215}}) {
    const Figures expected = Run(t.sequential, keys);
    for (const int ceiling : {2, 5}) {
      LiveThreadCeiling = ceiling;
      const Figures f = Run(t.parallel, keys, 2);
      LiveThreadCeiling = kLiveThreadCeiling;
      EXPECT_EQ(f.Comparisons, expected.Comparisons) << t.parallel << ", ceiling " << ceiling;
      EXPECT_EQ(f.Swaps, expected.Swaps) << t.parallel << ", ceiling " << ceiling;
    }
  }
}

TEST_F(NetworkParallelTest, TheTreesStartAWorkerPerSlotAndPerMergeStep) {
  // 16 elements: 15 slots; a merge of 2^j elements takes 2^(j-1)·j pair workers (22,
  // 25) or 2^j - 1 recursive workers (13, 19, 23, 26). On two elements only the root
  // leaf, and its one pair or merge worker.
  struct Count {
    int entry, n;
    std::uint32_t threads;
  };
  const Count counts[] = {
      {21, 2, 1},   {24, 2, 1},   {22, 2, 2},  {25, 2, 2},  {23, 2, 2},  {26, 2, 2},
      {21, 16, 15}, {24, 16, 15}, {22, 16, 95}, {25, 16, 95}, {23, 16, 64}, {26, 16, 64},
      {13, 16, 49}, {19, 16, 49}, {21, 11, 10}, {24, 11, 10},
  };
  for (const Count& c : counts) {
    EXPECT_EQ(Run(c.entry, RandomKeys(c.n, 9, 5)).Threads, c.threads) << "entry " << c.entry << ", n " << c.n;
  }
}

TEST_F(NetworkParallelTest, LargerSetsSortInBothModes) {
  for (const int entry : kEntries) {
    // Without "Simultane Sortierung" (no flag M) Modus 2 is Modus 1.
    const bool bothModes = HasFlag(Word(entry), kFlagSimultaneous);
    for (int mode = 1; mode <= (bothModes ? 2 : 1); ++mode) {
      // A shearsort of 2000 elements in 40 rows of 50: the one-row grid takes n² steps.
      Run(entry, RandomKeys(2000, 300, unsigned(entry + mode)), mode, 0, IsShearsort(entry) ? 40 : 1);
    }
  }
}

TEST_F(NetworkParallelTest, LocalStabilisingLeavesTheShearsortsStable) {
  // With plain comparison an ascending pass exchanges equal keys; "lokal" restores
  // their start order, also after the last row worker of 219 has run.
  UseStableCompare(false);
  Ctl.CheckBox20.SetChecked(true);
  for (const int entry : {216, 219}) {
    for (const int rows : {1, 4, 12}) {
      Run(entry, RandomKeys(48, 4, 8), 1, 0, rows);
      EXPECT_TRUE(EqualKeysInStartOrder()) << "entry " << entry << ", rows " << rows;
    }
  }
}

TEST_F(NetworkParallelTest, ATreeOfThousandsOfPartsKeepsItsLiveThreadsBounded) {
  // 8192 elements: the depth-first tree would hold its 4095 inner workers alive at once.
  ResetPeakLiveThreads();
  Run(24, RandomKeys(8192, 1000, 6));
  // Threads that have ended wait a moment before they are joined.
  EXPECT_LE(PeakLiveThreads(), 2 * kLiveThreadCeiling);
}

}  // namespace
}  // namespace ord::testing
