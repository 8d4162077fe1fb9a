// The work-area merges (101, 102; 154 in the natural driver), the whole work-area sorts
// 119..124 and the block merges with an internal buffer (91, 92, 94; 144, 145, 147):
// they merge or sort, keep their whole elements and their promise of stability, work
// with every block-swap option, leave a permutation after an abort at any call, handle
// sets of 65535 elements, and show the figures of their small cases.

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/catalogue.h"
#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/slot_table.h"
#include "sorts/merge/buffered_block_merges.h"
#include "sorts/merge/entries.h"
#include "sorts/merge/merge_table.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

constexpr int kMerges[] = {91, 92, 94, 101, 102};
constexpr int kStableMerges[] = {92, 94};
constexpr int kWholeSorts[] = {119, 120, 121, 122, 123, 124};
constexpr int kEntries[] = {91, 92, 94, 101, 102, 119, 120, 121, 122, 123,
                            124, 144, 145, 147, 154};
constexpr int kStableEntries[] = {92, 94, 145, 147};
constexpr int kBlockSwapOptions = 16;

bool Contains(std::span<const int> list, int entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}

std::string Named(int entry, const std::string& what) {
  return "entry " + std::to_string(entry) + ", " + what;
}

std::vector<int> SortedRandom(int n, int maxKey, unsigned seed) {
  std::vector<int> k = RandomKeys(n, maxKey, seed);
  std::sort(k.begin(), k.end());
  return k;
}

struct RunPair {
  std::string Name;
  std::vector<int> Left;
  std::vector<int> Right;
};

// Runs of the shapes the block merges treat apart: a left run of one element (the
// whole buffer), of equal keys (one distinct key: no buffer), too short for two tag
// rows, with few distinct keys, and runs of many lengths.
std::vector<RunPair> RunPairs() {
  std::vector<RunPair> pairs = {
      {"two", {2}, {1}},
      {"two equal", {1}, {1}},
      {"in order", {1, 2, 3}, {4, 5, 6}},
      {"left all greater", {7, 8, 9, 10}, {1, 2, 3, 4}},
      {"one into many", {5}, Ascending(9)},
      {"one below all", {0}, Ascending(9)},
      {"one above all", {99}, Ascending(9)},
      {"many then one", Ascending(9), {5}},
      {"equal-key left run", std::vector<int>(9, 4), {1, 3, 4, 4, 5, 6, 8}},
      {"equal-key left run, longer", std::vector<int>(30, 4), SortedRandom(20, 8, 3)},
      {"few distinct keys", {1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3}, {1, 2, 2, 3, 3, 4}},
      {"all equal", std::vector<int>(16, 3), std::vector<int>(16, 3)},
      {"interleaved", {1, 3, 5, 7, 9, 11, 13, 15, 17}, {2, 4, 6, 8, 10, 12, 14, 16}},
  };
  const int lengths[][2] = {{5, 5},   {7, 3},   {3, 7},   {2, 40},  {40, 1},  {20, 20},
                            {33, 17}, {17, 33}, {64, 64}, {50, 49}, {99, 100}, {120, 9}};
  unsigned seed = 1;
  for (const auto& len : lengths) {
    for (int maxKey : {6, 500}) {
      pairs.push_back({"random " + std::to_string(len[0]) + "+" + std::to_string(len[1]) +
                           " keys 1.." + std::to_string(maxKey),
                       SortedRandom(len[0], maxKey, seed), SortedRandom(len[1], maxKey, seed + 100)});
      ++seed;
    }
  }
  return pairs;
}

// Runs a merge-family entry as the run driver would.
void RunEntry(int entry) {
  AlgorithmIndex = Word(entry);
  ResetSlotTable(ColumnCount());
  RunEntryFrom(MergeEntries(), entry);
}

class BufferMergesTest : public EngineTest {
 protected:
  // Lays prefix, left run, right run, suffix; counters zero, no abort.
  void Lay(const RunPair& runs) {
    std::vector<int> keys(std::size_t(prefix_), 1000);
    keys.insert(keys.end(), runs.Left.begin(), runs.Left.end());
    keys.insert(keys.end(), runs.Right.begin(), runs.Right.end());
    keys.insert(keys.end(), std::size_t(suffix_), 1000);
    StartRun(keys);
    lo_ = prefix_;
    mid_ = prefix_ + int(runs.Left.size()) - 1;
    hi_ = mid_ + int(runs.Right.size());
  }
  void Merge(int entry) {
    const MergeFunction merge = MergeFor(entry);
    ASSERT_NE(merge, nullptr) << "entry " << entry;
    merge(Word(lo_), Word(mid_), Word(hi_));
  }
  bool RangeSorted() const {
    for (int p = lo_; p < hi_; ++p)
      if (Elements[p].Key > Elements[p + 1].Key) return false;
    return true;
  }
  bool RangeStable() const {
    for (int p = lo_; p < hi_; ++p)
      if (Elements[p].Key == Elements[p + 1].Key && Elements[p].StartPos > Elements[p + 1].StartPos)
        return false;
    return true;
  }
  bool OutsideUntouched(const std::vector<TSortElement>& before) const {
    for (int p = 0; p < ColumnCount(); ++p)
      if ((p < lo_ || p > hi_) && !SameElement(Elements[p], before[p])) return false;
    return true;
  }
  void ExpectMerged(int entry, const RunPair& runs) {
    Lay(runs);
    const std::vector<TSortElement> start = CurrentSet();
    Merge(entry);
    EXPECT_TRUE(RangeSorted());
    EXPECT_TRUE(IsPermutationOf(start));
    EXPECT_TRUE(OutsideUntouched(start));
    if (Contains(kStableMerges, entry)) {
      EXPECT_TRUE(RangeStable());
    }
  }

  int prefix_ = 2;
  int suffix_ = 1;
  int lo_ = 0, mid_ = 0, hi_ = 0;
};

TEST_F(BufferMergesTest, EveryMergeMergesAndKeepsItsPromiseOfStability) {
  for (auto [prefix, suffix] : {std::pair{0, 0}, std::pair{2, 1}}) {
    prefix_ = prefix;
    suffix_ = suffix;
    for (bool optionalSwapping : {false, true}) {
      for (bool stableCompare : {false, true}) {
        for (int entry : kMerges) {
          for (const RunPair& runs : RunPairs()) {
            SCOPED_TRACE(Named(entry, runs.Name + ", at " + std::to_string(prefix) +
                                          (stableCompare ? ", stabil vergleichen" : "") +
                                          (optionalSwapping ? ", option. tauschen" : "")));
            Ctl.CheckBox17.SetChecked(optionalSwapping);
            UseStableCompare(stableCompare, HasFlag(Word(entry), kFlagStableCompare));
            ExpectMerged(entry, runs);
          }
        }
      }
    }
  }
}

TEST_F(BufferMergesTest, MergesWorkWithEveryBlockSwapOption) {
  const std::vector<RunPair> pairs = RunPairs();
  for (int entry : kMerges) {
    ASSERT_TRUE(HasFlag(Word(entry), kFlagBlockSwap)) << entry;
    for (int option = 0; option < kBlockSwapOptions; ++option) {
      for (bool fast : {false, true}) {
        Ctl.RadioGroup7.SetItemIndex(option);
        Ctl.CheckBox23.SetChecked(fast);
        for (const RunPair& runs : pairs) {
          SCOPED_TRACE(Named(entry, runs.Name + ", option " + std::to_string(option) + (fast ? " fast" : "")));
          ExpectMerged(entry, runs);
        }
      }
    }
  }
}

const std::vector<StartSet>& SortCases() {
  static const std::vector<StartSet> cases = [] {
    std::vector<StartSet> c = {
        {"two reversed", {2, 1}},
        {"two equal", {1, 1}},
        {"three", {3, 1, 2}},
        {"2 3 1", {2, 3, 1}},
        {"nine", {9, 1, 8, 2, 7, 3, 6, 4, 5}},
        {"duplicates", {2, 1, 2, 1, 3, 2, 1, 3, 2, 2, 1}},
        {"all equal", std::vector<int>(12, 4)},
        {"random 300", RandomKeys(300, 40, 7)},
        {"random 257", RandomKeys(257, 1000, 8)},
    };
    for (int n = 2; n <= 40; ++n) {
      c.push_back({"ascending " + std::to_string(n), Ascending(n)});
      c.push_back({"descending " + std::to_string(n), Descending(n)});
      c.push_back({"random " + std::to_string(n), RandomKeys(n, 5, unsigned(n))});
    }
    return c;
  }();
  return cases;
}

TEST_F(BufferMergesTest, EveryEntrySortsAndKeepsItsPromiseOfStability) {
  for (int entry : kEntries) {
    UseStableCompare(true, HasFlag(Word(entry), kFlagStableCompare));
    for (const StartSet& set : SortCases()) {
      SCOPED_TRACE(Named(entry, set.Name));
      StartRun(set.Keys);
      const std::vector<TSortElement> start = CurrentSet();
      RunEntry(entry);
      EXPECT_TRUE(KeysSorted());
      EXPECT_TRUE(IsPermutationOf(start));
      if (Contains(kStableEntries, entry)) {
        EXPECT_TRUE(EqualKeysInStartOrder());
      }
    }
  }
}

// "lokal" puts the equal keys of every work area into start order: 123 and 124 end
// stable on any set.
TEST_F(BufferMergesTest, LokalMakesTheStabilisableSortsStable) {
  for (int entry : {123, 124}) {
    for (const StartSet& set : SortCases()) {
      SCOPED_TRACE(Named(entry, set.Name));
      StartRun(set.Keys);
      Ctl.CheckBox20.SetChecked(true);
      RunEntry(entry);
      EXPECT_TRUE(KeysSorted());
      EXPECT_TRUE(EqualKeysInStartOrder());
    }
  }
}

TEST_F(BufferMergesTest, WholeSortsMakeEveryExchangeAlsoOnASortedSet) {
  for (int entry : kWholeSorts) {
    SCOPED_TRACE(Named(entry, "sorted 32"));
    StartRun(Ascending(32));
    RunEntry(entry);
    EXPECT_TRUE(KeysSorted());
    EXPECT_GT(SwapCount, 0);
  }
}

// The first rows are the sets on which an abort looped in the Hwang-Lin probe (92 on
// 2, 3, 1) or divided by a key count of zero (94 on 31 elements, 147 on 15).
TEST_F(BufferMergesTest, AbortsAtEveryCallLeaveAPermutation) {
  struct Row {
    int Entry;
    std::vector<int> Keys;
  };
  const Row rows[] = {
      {92, {2, 3, 1}},
      {94, RandomKeys(31, 31, 31)},
      {94, Descending(31)},
      {147, RandomKeys(15, 15, 15)},
      {147, {9, 3, 4, 1, 2, 8, 12, 5, 6, 7, 15, 14, 10, 11, 13}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Named(row.Entry, std::to_string(row.Keys.size()) + " elements"));
    AbortAtEveryCall([&] { StartRun(row.Keys); }, [&] { RunEntry(row.Entry); }, {.CallLimit = 200000});
  }
  for (int entry : kEntries) {
    for (const StartSet& set : {StartSet{"random 40", RandomKeys(40, 12, unsigned(entry))},
                                StartSet{"random 70", RandomKeys(70, 200, unsigned(entry + 1))}}) {
      SCOPED_TRACE(Named(entry, set.Name));
      AbortAtEveryCall([&] { StartRun(set.Keys); }, [&] { RunEntry(entry); },
                       {.Step = 3, .CallLimit = 400000});
    }
  }
  // The block merges called directly, with a block-swap way that holds records.
  Ctl.RadioGroup7.SetItemIndex(9);
  for (int entry : kMerges) {
    const RunPair runs{"12+9", SortedRandom(12, 5, 2), SortedRandom(9, 5, 3)};
    SCOPED_TRACE(Named(entry, "merge " + runs.Name));
    AbortAtEveryCall([&] { Lay(runs); }, [&] { Merge(entry); }, {.CallLimit = 100000});
  }
}

TEST_F(BufferMergesTest, SetsOf65535Elements) {
  for (int entry : kEntries) {
    SCOPED_TRACE(Named(entry, "65535 elements"));
    UseStableCompare(true, HasFlag(Word(entry), kFlagStableCompare));
    StartRun(RandomKeys(65535, 60000, unsigned(entry)));
    const std::vector<TSortElement> start = CurrentSet();
    RunEntry(entry);
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(IsPermutationOf(start));
    if (Contains(kStableEntries, entry)) {
      EXPECT_TRUE(EqualKeysInStartOrder());
    }
  }
}

// Two runs of one element each: 102's front form makes one compare-exchange; 101's back
// form compares once and, when the pair is out of order, exchanges it and lets the
// range quicksort compare it again.
TEST_F(BufferMergesTest, BalancedBufferMergeOnTwoSingleElements) {
  struct Row {
    int Entry;
    std::vector<int> Keys;
    long Comparisons;
    long Swaps;
  };
  const Row rows[] = {
      {102, {2, 1}, 1, 1},
      {102, {1, 2}, 1, 0},
      {101, {1, 2}, 1, 0},
      {101, {2, 1}, 2, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(Named(row.Entry, std::to_string(row.Keys[0]) + ", " + std::to_string(row.Keys[1])));
    StartRun(row.Keys);
    MergeFor(row.Entry)(0, 0, 1);
    EXPECT_EQ(CompareCount, row.Comparisons);
    EXPECT_EQ(SwapCount, row.Swaps);
    EXPECT_TRUE(KeysSorted());
  }
}

// Runs already in order are still taken apart: the front form takes the first half of
// the left run (rounded up), each taken by one comparison with the right run's head.
TEST_F(BufferMergesTest, FrontFormOnRunsInOrderTakesHalfTheLeftRun) {
  StartRun({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  recorder.Start();
  MergeFor(102)(0, 4, 9);
  recorder.Stop();
  const Pairs compared = recorder.VisibleComparisons();
  ASSERT_GE(compared.size(), 3u);
  EXPECT_EQ(compared[0], std::pair(0, 5));
  EXPECT_EQ(compared[1], std::pair(1, 5));
  EXPECT_EQ(compared[2], std::pair(2, 5));
  EXPECT_GT(SwapCount, 0);
  EXPECT_TRUE(KeysSorted());
}

TEST_F(BufferMergesTest, CollectDistinctGathersTheFirstOfEachKey) {
  StartRun({1, 1, 2, 3, 3, 4});
  EXPECT_EQ(CollectDistinct(0, 6, 3), 3);
  EXPECT_EQ(Keys(), (std::vector<int>{1, 2, 3, 1, 3, 4}));
  EXPECT_EQ(StartPositions(), (std::vector<int>{0, 2, 3, 1, 4, 5}));

  StartRun(std::vector<int>(7, 5));
  EXPECT_EQ(CollectDistinct(0, 7, 4), 1);
  EXPECT_EQ(StartPositions(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(BufferMergesTest, ShiftThroughHoleCarriesTheBlocksPast) {
  // The hole opens at 1; the elements 4, 5 go down to 1, 2, the elements 2, 3 up to 4, 5
  // and the held 1 ends at 3.
  StartRun({0, 1, 2, 3, 4, 5, 6});
  ShiftThroughHole(2, 4, 4);
  EXPECT_EQ(Keys(), (std::vector<int>{0, 4, 5, 1, 2, 3, 6}));
}

}  // namespace
}  // namespace ord::testing
