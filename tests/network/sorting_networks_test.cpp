// The sorting networks: the comparator counts of the literature, every 0-1 input up to
// 16 elements (the zero-one principle), stability of the conditionally stable ones,
// the merge orders, and aborts at every call.

#include "sorts/network/entries.h"
#include "sorts/network/sorting_networks.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/parameters.h"
#include "engine/run_state.h"
#include "engine/slot_table.h"
#include "engine/trace.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

// Entries that need 2^k columns.
constexpr int kPowerOfTwoBitonic[] = {8, 10, 11, 12, 14, 16, 17, 18};
constexpr int kAnyLength[] = {5, 6, 20};
constexpr int kShearsorts[] = {215, 218};
constexpr int kMaxZeroOneLength = 16;

// The entries whose item offers "stabil vergleichen"; the others run with the box
// disabled, as the catalogue leaves it for them.
bool OffersStableCompare(int index) { return index == 118 || index == 215 || index == 218; }

void RunEntry(int index) {
  if (index == 20) ResetSlotTable(ColumnCount());  // the driver's run start
  RunEntryFrom(NetworkEntries(), index);
}

// The bits of mask as keys 0 and 1, bit 0 first.
std::vector<int> ZeroOneKeys(int n, std::uint32_t mask) {
  std::vector<int> keys(n);
  for (int i = 0; i < n; ++i) keys[i] = int((mask >> i) & 1u);
  return keys;
}

std::int64_t BitonicComparators(int k) { return (std::int64_t(1) << k) * k * (k + 1) / 4; }
// (k² − k + 4)·2^(k−2) − 1, kept integral for k = 1.
std::int64_t OddEvenComparators(int k) { return (std::int64_t(k * k - k + 4) << k) / 4 - 1; }

class SortingNetworksTest : public EngineTest {
 protected:
  // Runs the entry on every 0-1 input of length n; the first failing input is named.
  void ExpectAllZeroOneInputsSorted(int entry, int n) {
    for (std::uint32_t mask = 0; mask < (1u << n); ++mask) {
      StartRun(ZeroOneKeys(n, mask));
      RunEntry(entry);
      if (!KeysSorted()) {
        ADD_FAILURE() << "entry " << entry << " leaves the 0-1 input " << mask << " of length " << n
                      << " unsorted";
        return;
      }
    }
  }
};

TEST_F(SortingNetworksTest, BitonicNetworksMakeTheBitonicSortersComparatorCount) {
  UseStableCompare(false, /*offered=*/false);
  for (int entry : kPowerOfTwoBitonic) {
    for (int k = 1; k <= 10; ++k) {
      SCOPED_TRACE("entry " + std::to_string(entry) + ", n = 2^" + std::to_string(k));
      StartRun(RandomKeys(1 << k, 100, unsigned(k)));
      RunEntry(entry);
      EXPECT_EQ(CompareCount.load(), BitonicComparators(k));
      EXPECT_TRUE(KeysSorted());
    }
  }
}

TEST_F(SortingNetworksTest, OddEvenMergeSortMakesBatchersComparatorCount) {
  UseStableCompare(false);
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE("n = 2^" + std::to_string(k));
    StartRun(RandomKeys(1 << k, 100, unsigned(k)));
    RunEntry(118);
    EXPECT_EQ(CompareCount.load(), OddEvenComparators(k));
    EXPECT_TRUE(KeysSorted());
  }
}

TEST_F(SortingNetworksTest, EveryNetworkSortsEveryZeroOneInput) {
  UseStableCompare(false);
  for (int n = 2; n <= kMaxZeroOneLength; n *= 2) {
    for (int entry : kPowerOfTwoBitonic) ExpectAllZeroOneInputsSorted(entry, n);
    ExpectAllZeroOneInputsSorted(118, n);
  }
  for (int n = 2; n <= kMaxZeroOneLength; ++n)
    for (int entry : kAnyLength) ExpectAllZeroOneInputsSorted(entry, n);
}

// One row (sorted by the row phases alone), one element per row (by the column phases
// alone) and every grid between.
TEST_F(SortingNetworksTest, ShearsortsSortEveryZeroOneInputInEveryGrid) {
  UseStableCompare(false);
  for (int n = 2; n <= kMaxZeroOneLength; ++n) {
    for (int rows = 1; rows <= n; ++rows) {
      if (n % rows != 0) continue;
      SCOPED_TRACE(std::to_string(rows) + " rows of " + std::to_string(n / rows));
      params::ShearsortEffective = Word(rows);
      for (int entry : kShearsorts) ExpectAllZeroOneInputsSorted(entry, n);
    }
  }
}

TEST_F(SortingNetworksTest, ConditionallyStableNetworksKeepEqualKeysInStartOrder) {
  const std::vector<StartSet> sets = {
      {"duplicates 16", {2, 1, 2, 1, 3, 2, 1, 3, 1, 1, 2, 2, 3, 3, 1, 2}},
      {"random 256", RandomKeys(256, 9, 4)},
  };
  for (const StartSet& set : sets) {
    for (int entry : {118, 215, 218}) {
      SCOPED_TRACE("entry " + std::to_string(entry) + " on " + set.Name);
      params::ShearsortEffective = 4;
      StartRun(set.Keys);
      UseStableCompare(true);
      RunEntry(entry);
      EXPECT_TRUE(KeysSorted());
      EXPECT_TRUE(EqualKeysInStartOrder());
    }
  }
}

// "lokal" stabilises after the phases and the rows of the last phase, so even plain
// comparisons end in start order.
TEST_F(SortingNetworksTest, ShearsortsWithLokalEndStableWithPlainComparisons) {
  for (int entry : kShearsorts) {
    SCOPED_TRACE(entry);
    params::ShearsortEffective = 8;
    StartRun(RandomKeys(64, 6, 9));
    UseStableCompare(false);
    Ctl.CheckBox20.SetEnabled(true);
    Ctl.CheckBox20.SetChecked(true);
    RunEntry(entry);
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(EqualKeysInStartOrder());
  }
}

// "option. tauschen" exchanges a pair only when that puts the first element after the
// second: the descending comparators of the snake rows and of the bitonic halves used
// to be declined, which left the shearsorts unsorted.
TEST_F(SortingNetworksTest, DescendingComparatorsStillExchangeWithOptionalSwapping) {
  const std::vector<int> keys = RandomKeys(64, 20, 11);
  for (bool stable : {false, true}) {
    SCOPED_TRACE(stable ? "stabil vergleichen" : "plain");
    for (int entry : {5, 6, 8, 10, 11, 12, 14, 16, 17, 18, 20, 118, 215, 218}) {
      SCOPED_TRACE(entry);
      params::ShearsortEffective = 8;
      StartRun(keys);
      UseStableCompare(stable && OffersStableCompare(entry));
      Ctl.CheckBox17.SetEnabled(true);
      Ctl.CheckBox17.SetChecked(true);
      const std::vector<TSortElement> start = CurrentSet();
      RunEntry(entry);
      EXPECT_TRUE(KeysSorted());
      EXPECT_TRUE(IsPermutationOf(start));
    }
  }
}

// The random merge order compares the same pairs as the plain one, in another sequence.
TEST_F(SortingNetworksTest, RandomMergeOrderComparesTheSamePairsInAnotherSequence) {
  UseStableCompare(true);  // visible comparisons, so the pairs show in the trace
  auto pairsOf = [&](int entry) {
    StartRun(RandomKeys(64, 1000, 7));
    recorder.Start();
    RunEntry(entry);
    recorder.Stop();
    EXPECT_TRUE(KeysSorted());
    return recorder.VisibleComparisons();
  };
  for (auto [plain, random] : {std::pair{10, 12}, std::pair{16, 18}}) {
    SCOPED_TRACE("entries " + std::to_string(plain) + " and " + std::to_string(random));
    Pairs a = pairsOf(plain);
    Pairs b = pairsOf(random);
    EXPECT_NE(a, b);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b);
  }
}

TEST_F(SortingNetworksTest, AnAbortAtAnyCallLeavesAPermutation) {
  const std::vector<StartSet> sets = {
      {"two", {2, 1}},
      {"eight", {5, 3, 8, 1, 5, 2, 7, 1}},
      {"sixteen", {9, 4, 4, 12, 1, 7, 3, 3, 15, 2, 8, 8, 6, 11, 5, 10}},
  };
  params::ShearsortEffective = 2;
  for (const StartSet& set : sets) {
    for (const auto& entries : {std::vector<int>(std::begin(kPowerOfTwoBitonic), std::end(kPowerOfTwoBitonic)),
                                std::vector<int>{5, 6, 20, 118, 215, 218}}) {
      for (int entry : entries) {
        SCOPED_TRACE("entry " + std::to_string(entry) + " on " + set.Name);
        UseStableCompare(OffersStableCompare(entry));
        AbortAtEveryCall([&] { StartRun(set.Keys); }, [&] { RunEntry(entry); }, {.CallLimit = 200000});
      }
    }
  }
}

// The simple bitonic merge used to stop its write-back at the abort: [2, 1] aborted at
// the first write became [1, 1].
TEST_F(SortingNetworksTest, SimpleBitonicMergeFinishesItsWriteBackOnAnAbort) {
  for (int entry : {5, 6, 20}) {
    SCOPED_TRACE("entry " + std::to_string(entry));
    StartRun({2, 1});
    recorder.Start();
    RunEntry(entry);
    recorder.Stop();
    const Pairs writes = recorder.PairsOf(TraceOp::Write);
    ASSERT_FALSE(writes.empty());
    const long firstWrite = [&] {
      for (std::size_t c = 0; c < recorder.Calls().size(); ++c)
        if (recorder.Calls()[c].Op == TraceOp::Write) return long(c) + 1;
      return 0L;
    }();
    StartRun({2, 1});
    recorder.Start(firstWrite);
    RunEntry(entry);
    recorder.Stop();
    AbortRequested = false;
    std::vector<int> keys = Keys();
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (std::vector<int>{1, 2}));
  }
}

}  // namespace
}  // namespace ord::testing
