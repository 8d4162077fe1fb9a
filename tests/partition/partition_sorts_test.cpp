// The partitioning relatives: every entry sorts and keeps its elements (also with
// "option. tauschen"), the stable ones keep equal keys in start order, the figures of
// their small cases, the shared passes, growth factors that overflowed 16 bits, and
// aborts at every call.

#include "sorts/partition/entries.h"
#include "sorts/partition/partition_sorts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/parameters.h"
#include "engine/run_state.h"
#include "engine/trace.h"
#include "sorts/common/partition_passes.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

constexpr int kAllEntries[] = {169, 177, 242, 243, 244, 246, 250, 256};
// "stabil": stable whatever the comparison; 169 is "bedingt stabil".
constexpr int kStable[] = {242, 243, 244, 246};

void RunEntry(int index) { RunEntryFrom(PartitionEntries(), index); }

bool OffersStableCompare(int index) { return index == 169 || index == 256; }

const std::vector<StartSet>& SortCases() {
  static const std::vector<StartSet> cases = {
      {"one", {1}},
      {"two reversed", {2, 1}},
      {"two equal", {1, 1}},
      {"three", {3, 1, 2}},
      {"three reversed", {3, 2, 1}},
      {"duplicates", {3, 1, 3, 2, 1, 2, 3, 1}},
      {"sorted", Ascending(40)},
      {"reversed", Descending(41)},
      {"sorted then reversed", {1, 2, 3, 4, 5, 6, 9, 8, 7}},
      {"all equal", std::vector<int>(9, 5)},
      {"random 300", RandomKeys(300, 40, 1)},
      {"random 301", RandomKeys(301, 5000, 2)},
  };
  return cases;
}

class PartitionSortsTest : public EngineTest {};

TEST_F(PartitionSortsTest, EveryEntrySortsAndKeepsWholeElements) {
  for (bool optionalSwapping : {false, true}) {
    for (int entry : kAllEntries) {
      for (const StartSet& set : SortCases()) {
        SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name +
                     (optionalSwapping ? ", option. tauschen" : ""));
        StartRun(set.Keys);
        UseStableCompare(OffersStableCompare(entry));
        Ctl.CheckBox17.SetEnabled(true);
        Ctl.CheckBox17.SetChecked(optionalSwapping);
        const std::vector<TSortElement> start = CurrentSet();
        RunEntry(entry);
        EXPECT_TRUE(KeysSorted());
        EXPECT_TRUE(IsPermutationOf(start));
        const bool promised = std::count(std::begin(kStable), std::end(kStable), entry) > 0 || entry == 169;
        if (promised) {
          EXPECT_TRUE(EqualKeysInStartOrder());
        }
      }
    }
  }
}

TEST_F(PartitionSortsTest, SmallCasesMakeTheirFigures) {
  UseStableCompare(false);
  auto record = [&](int entry, const std::vector<int>& keys) {
    StartRun(keys);
    recorder.Start();
    RunEntry(entry);
    recorder.Stop();
    EXPECT_TRUE(KeysSorted());
  };
  // Partitsort on two: the first window settles the pair (its halves compare each
  // element with itself), the second window is empty.
  record(169, {2, 1});
  EXPECT_EQ(CompareCount.load(), 3);
  EXPECT_EQ(recorder.PairsOf(TraceOp::Swap), (Pairs{{0, 1}}));
  // VRF-Sort on two: the pair once in the first step, twice in the second.
  record(256, {2, 1});
  EXPECT_EQ(CompareCount.load(), 3);
  EXPECT_EQ(recorder.VisibleComparisons(), (Pairs{{0, 1}}));
  // Proportion Extend Sort and Symmetry Partition Sort on a sorted set: the n - 1
  // comparisons of the first run, nothing moved.
  for (int entry : {177, 250}) {
    SCOPED_TRACE(entry);
    record(entry, Ascending(50));
    EXPECT_EQ(CompareCount.load(), 49);
    EXPECT_EQ(MoveCount.load() + SwapCount.load(), 0);
  }
  // The split sort on a range whose last element is its maximum reads it and writes
  // nothing back; the next split works on the range shortened by one.
  record(242, {1, 3, 2, 4});
  const std::vector<TracedCall> firstSplit(recorder.Calls().begin(), recorder.Calls().begin() + 9);
  EXPECT_EQ(firstSplit.back(), (TracedCall{TraceOp::VisibleCompare, 0, 2}));
  EXPECT_EQ(std::count_if(firstSplit.begin(), firstSplit.end(),
                          [](const TracedCall& c) { return c.Op == TraceOp::Write; }),
            0);
}

TEST_F(PartitionSortsTest, PartitsortPassHalvesTowardsTheFrontOrTheBack) {
  UseStableCompare(false);
  const std::vector<int> keys = {7, 3, 9, 1, 8, 2, 6, 5, 4};
  StartRun(keys);
  // Nine elements: half 4, the pairs (0,5) .. (4,8); the lower part ends at 4.
  EXPECT_EQ(PartitsortPass(0, 8, PartitsortMode::Split, kDraw), 4);
  for (int i = 5; i <= 8; ++i) EXPECT_LE(Elements[i - 4].Key, Elements[i].Key);
  StartRun(keys);
  EXPECT_EQ(PartitsortPass(0, 8, PartitsortMode::MinimumToLo, kDraw), 0);
  EXPECT_EQ(Elements[0].Key, 1);
  StartRun(keys);
  PartitsortPass(0, 8, PartitsortMode::MaximumToHi, kDraw);
  EXPECT_EQ(Elements[8].Key, 9);
  StartRun(keys);
  EXPECT_EQ(PartitsortPass(5, 4, PartitsortMode::Split, kDraw), 4);  // empty: nothing compared
  EXPECT_EQ(CompareCount.load(), 0);
}

// Also with "stabil vergleichen" on (which the split sorts' items do not offer, but a
// caller may leave on): a stable comparison of the pivot with itself says "not at or
// before", and a split that sent the pivot to the greater side never shrank.
TEST_F(PartitionSortsTest, SplitSortsWorkOnTheirRangeOnly) {
  const std::vector<int> keys = {9, 5, 1, 4, 4, 2, 0, 8};
  for (int order = 0; order <= 3; ++order) {
    for (bool stable : {false, true}) {
      SCOPED_TRACE(std::to_string(order) + (stable ? ", stabil vergleichen" : ""));
      StartRun(keys);
      UseStableCompare(stable);
      if (order < 3)
        SplitsortExSitu(2, 6, SplitsortOrder(order));
      else
        SplitsortInSitu(2, 6);
      EXPECT_EQ(Keys(), (std::vector<int>{9, 5, 0, 1, 2, 4, 4, 8}));
      EXPECT_LT(Elements[5].StartPos, Elements[6].StartPos);
    }
  }
}

// The extent Round(len·p + 0.5) was held in 16 bits: a prefix of two with p = 32768 gave
// 0 and an end position of 65535; p = 2 with a sorted prefix of 32768 did the same.
TEST_F(PartitionSortsTest, LargeGrowthExtentsStayInsideTheArray) {
  UseStableCompare(false);
  struct Case {
    const char* name;
    double growth;
    std::vector<int> keys;
  };
  std::vector<int> longPrefix = Ascending(32768);
  longPrefix.push_back(5);
  const std::vector<Case> cases = {
      {"p = 32768 on [1, 2]", 32768.0, {1, 2}},
      {"p = 32768 on [2, 1, 3]", 32768.0, {2, 1, 3}},
      {"p = 2, a sorted prefix of 32768", 2.0, longPrefix},
      {"p = 1.0000001 on random keys", 1.0000001, RandomKeys(500, 100, 3)},
      {"p = 2 on 65535 random keys", 2.0, RandomKeys(65535, 65535, 4)},
  };
  for (const Case& c : cases) {
    for (int entry : {177, 250}) {
      SCOPED_TRACE(std::string(c.name) + ", entry " + std::to_string(entry));
      params::PeSortGrowth = params::SpsSortGrowth = c.growth;
      StartRun(c.keys);
      const std::vector<TSortElement> start = CurrentSet();
      RunEntry(entry);
      EXPECT_TRUE(KeysSorted());
      EXPECT_TRUE(IsPermutationOf(start));
    }
  }
}

// The split sort used to test the abort before every write-back write, so [2, 1]
// aborted at its first write became [1, 1]; every write-back is now finished.
TEST_F(PartitionSortsTest, AnAbortAtAnyCallLeavesAPermutation) {
  const std::vector<StartSet> sets = {
      {"two", {2, 1}},
      {"duplicates", {3, 1, 3, 2, 1, 2, 3, 1}},
      {"random 24", RandomKeys(24, 10, 5)},
  };
  for (const StartSet& set : sets) {
    for (int entry : kAllEntries) {
      SCOPED_TRACE("entry " + std::to_string(entry) + " on " + set.Name);
      UseStableCompare(OffersStableCompare(entry));
      AbortAtEveryCall([&] { StartRun(set.Keys); }, [&] { RunEntry(entry); },
                       {.CallLimit = 1000000});
    }
  }
}

}  // namespace
}  // namespace ord::testing
