// The Hwang-Lin merges and the swap, insertion and shuffle merges, called
// directly on two sorted runs: they merge, keep their whole elements and their
// promise of stability, work with every block-swap option, and leave a
// permutation after an abort at any call. Also the perfect shuffle they use and
// figures of single merges.

#include <algorithm>
#include <string>
#include <vector>

#include "engine/catalogue.h"
#include "engine/controls.h"
#include "engine/parameters.h"
#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/merge/hwang_lin_merge.h"
#include "sorts/merge/merge_table.h"
#include "sorts/common/perfect_shuffle.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

constexpr int kMergeEntries[] = {77, 78, 79, 82, 83, 84, 85, 86, 87, 96, 97};
constexpr int kStable[] = {77, 79, 84, 85, 96, 97};   // "stabil"
constexpr int kConditionallyStable[] = {78, 86, 87};  // "bedingt stabil"
constexpr int kBlockSwapOptions = 16;

bool Contains(std::span<const int> list, int entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}

// Two runs and what stands around them, which the merge must not touch.
struct RunPair {
  std::string Name;
  std::vector<int> Left;
  std::vector<int> Right;
};

std::vector<int> SortedRandom(int n, int maxKey, unsigned seed) {
  std::vector<int> k = RandomKeys(n, maxKey, seed);
  std::sort(k.begin(), k.end());
  return k;
}

std::vector<RunPair> RunPairs() {
  std::vector<RunPair> pairs = {
      {"two", {2}, {1}},
      {"two equal", {1}, {1}},
      {"in order", {1, 2, 3}, {4, 5, 6}},
      {"left all greater", {7, 8, 9, 10}, {1, 2, 3, 4}},
      {"one into many", {5}, Ascending(9)},
      {"many then one", Ascending(9), {5}},
      {"1 2 + 1 1 1", {1, 2}, {1, 1, 1}},
      {"all equal", {3, 3, 3, 3}, {3, 3, 3, 3}},
      {"interleaved", {1, 3, 5, 7, 9, 11}, {2, 4, 6, 8, 10, 12}},
  };
  const int lengths[][2] = {{5, 5}, {7, 3}, {3, 7}, {1, 40}, {40, 1}, {20, 20}, {33, 17}, {17, 33}, {64, 64}};
  unsigned seed = 1;
  for (const auto &len : lengths) {
    for (int maxKey : {6, 200}) {
      pairs.push_back({"random " + std::to_string(len[0]) + "+" + std::to_string(len[1]) + " keys 1.." +
                           std::to_string(maxKey),
                       SortedRandom(len[0], maxKey, seed), SortedRandom(len[1], maxKey, seed + 100)});
      ++seed;
    }
  }
  return pairs;
}

constexpr int kSuffix = 1;  // elements behind the runs

class InPlaceMergesTest : public EngineTest {
 protected:
  // Lays prefix, left run, right run, suffix; counters zero, no abort. The
  // scratch area gets records of its own, which a buffered merge must give
  // back.
  void Lay(const RunPair &runs) {
    std::vector<int> keys(std::size_t(prefix_), 1000);
    keys.insert(keys.end(), runs.Left.begin(), runs.Left.end());
    keys.insert(keys.end(), runs.Right.begin(), runs.Right.end());
    keys.insert(keys.end(), kSuffix, 1000);
    StartRun(keys);
    for (std::size_t p = ColumnCount(); p < Elements.size(); ++p) {
      Elements[p] = TSortElement{};
      Elements[p].Key = int(2000 + p);
    }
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
  // The whole element array, scratch included, holds the same records (in any
  // order).
  static bool SameRecordsEverywhere(std::vector<TSortElement> before) {
    std::vector<TSortElement> now = Elements;
    const auto order = [](const TSortElement &a, const TSortElement &b) {
      return std::tie(a.Key, a.StartPos, a.Color) < std::tie(b.Key, b.StartPos, b.Color);
    };
    std::sort(before.begin(), before.end(), order);
    std::sort(now.begin(), now.end(), order);
    return std::equal(before.begin(), before.end(), now.begin(), now.end(), SameElement);
  }
  bool OutsideUntouched(const std::vector<TSortElement> &before) const {
    for (int p = 0; p < ColumnCount(); ++p)
      if ((p < lo_ || p > hi_) && !SameElement(Elements[p], before[p])) return false;
    return true;
  }

  void ExpectMerged(int entry, const RunPair &runs, bool stableExpected) {
    Lay(runs);
    const std::vector<TSortElement> before = Elements;
    Merge(entry);
    EXPECT_TRUE(RangeSorted());
    EXPECT_TRUE(SameRecordsEverywhere(before));
    EXPECT_TRUE(OutsideUntouched(before));
    if (stableExpected) {
      EXPECT_TRUE(RangeStable());
    }
  }

  int prefix_ = 2;  // elements in front of the runs; 0: the runs start the set
  int lo_ = 0, mid_ = 0, hi_ = 0;
};

std::string Case(int entry, const std::string &what) {
  return "entry " + std::to_string(entry) + ", " + what;
}

TEST_F(InPlaceMergesTest, EveryMergeMergesAndKeepsItsPromiseOfStability) {
  for (int prefix : {0, 2}) {
    prefix_ = prefix;
    for (bool optionalSwapping : {false, true}) {
      for (bool stableCompare : {false, true}) {
        for (int entry : kMergeEntries) {
          for (const RunPair &runs : RunPairs()) {
            if (entry == 87 && runs.Left.size() != runs.Right.size()) continue;
            SCOPED_TRACE(Case(entry, runs.Name + ", at " + std::to_string(prefix) +
                                         (stableCompare ? ", stabil vergleichen" : "") +
                                         (optionalSwapping ? ", option. tauschen" : "")));
            Ctl.CheckBox17.SetChecked(optionalSwapping);
            UseStableCompare(stableCompare, HasFlag(Word(entry), kFlagStableCompare));
            const bool promised =
                Contains(kStable, entry) || (stableCompare && Contains(kConditionallyStable, entry));
            ExpectMerged(entry, runs, promised);
          }
        }
      }
    }
  }
}

TEST_F(InPlaceMergesTest, BlockSwapMergesWorkWithEveryOption) {
  for (int entry : kMergeEntries) {
    if (!HasFlag(Word(entry), kFlagBlockSwap)) continue;
    UseStableCompare(true, HasFlag(Word(entry), kFlagStableCompare));
    for (int option = 0; option < kBlockSwapOptions; ++option) {
      for (bool fast : {false, true}) {
        Ctl.RadioGroup7.SetItemIndex(option);
        Ctl.CheckBox23.SetChecked(fast);
        for (const RunPair &runs : RunPairs()) {
          if (entry == 87 && runs.Left.size() != runs.Right.size()) continue;
          SCOPED_TRACE(Case(entry, runs.Name + ", option " + std::to_string(option) + (fast ? " fast" : "")));
          ExpectMerged(entry, runs, /*stableExpected=*/true);
        }
      }
    }
  }
}

// NUMBER bounds how many crossing elements the cyclic shift moves; the swaps do the rest.
TEST_F(InPlaceMergesTest, ShiftSwapMergeWithEveryShiftCount) {
  UseStableCompare(false, false);
  for (int number : {0, 1, 2, 5, 1000}) {
    params::CyclicShiftCount = number;
    for (const RunPair& runs : RunPairs()) {
      SCOPED_TRACE("NUMBER " + std::to_string(number) + ", " + runs.Name);
      ExpectMerged(79, runs, /*stableExpected=*/true);
    }
    const RunPair crossing{"crossing", {4, 5, 6, 7, 8}, {1, 2, 3, 9}};
    AbortAtEveryCall([&] { Lay(crossing); }, [&] { Merge(79); });
  }
}

// An abort at any call leaves the set a permutation; the buffered Hwang-Lin
// merge even finishes its merge, so nothing stays behind in the scratch area.
TEST_F(InPlaceMergesTest, AnAbortAtAnyCallLeavesAPermutation) {
  const std::vector<RunPair> cases = {
      {"1 1 2 + 1 1 1", {1, 1, 2}, {1, 1, 1}},
      {"2 2 + 1", {2, 2}, {1}},
      {"2 + 1 2", {2}, {1, 2}},
      {"1 + 1", {1}, {1}},
      {"2 3 4 + 1", {2, 3, 4}, {1}},
      {"1 2 + 1 1 1", {1, 2}, {1, 1, 1}},
      {"random 9+9", SortedRandom(9, 5, 7), SortedRandom(9, 5, 8)},
      {"random 3+12", SortedRandom(3, 20, 9), SortedRandom(12, 20, 10)},
  };
  for (int option : {0, 6, 9, 13}) {
    Ctl.RadioGroup7.SetItemIndex(option);
    prefix_ = option == 0 ? 0 : 2;  // runs from position 0 too
    for (int entry : kMergeEntries) {
      for (const RunPair &runs : cases) {
        if (entry == 87 && runs.Left.size() != runs.Right.size()) continue;
        SCOPED_TRACE(Case(entry, runs.Name + ", option " + std::to_string(option)));
        std::vector<TSortElement> before;
        AbortAtEveryCall(
            [&] {
              Lay(runs);
              before = Elements;
            },
            [&] { Merge(entry); }, {.CallLimit = 100000},
            [&](const CallRecorder &) {
              EXPECT_TRUE(SameRecordsEverywhere(before));
              if (entry == 96) {
                EXPECT_TRUE(RangeSorted());
              }
            });
      }
    }
  }
}

// Sets of the largest size: positions and sums past 65535, the scratch area
// past 65535.
TEST_F(InPlaceMergesTest, HwangLinMergesTheLargestSet) {
  constexpr int kLargest = 65535;
  struct Large {
    const char *Name;
    int LeftLength;
    bool LeftGreatest;
  };
  for (const Large &shape :
       {Large{"halves", kLargest / 2 + 1, false}, Large{"one greatest left", 1, true},
        Large{"halves, left greater", kLargest / 2 + 1, true}, Large{"right one", kLargest - 1, false}}) {
    for (int entry : {96, 97}) {
      // In place, halves cost a rotation of half the set per element: too slow
      // here.
      if (entry == 97 && shape.LeftLength > 1 && shape.LeftLength < kLargest - 1) continue;
      SCOPED_TRACE(Case(entry, shape.Name));
      std::vector<int> keys(kLargest);
      for (int p = 0; p < kLargest; ++p) {
        const bool left = p < shape.LeftLength;
        const int inRun = left ? p : p - shape.LeftLength;
        keys[std::size_t(p)] =
            shape.LeftGreatest ? (left ? 70000 + inRun : 1 + inRun) : 1 + 2 * inRun + (left ? 1 : 0);
      }
      StartRun(keys);
      const std::vector<TSortElement> before = Elements;
      HwangLinMerge(0, shape.LeftLength, kLargest, entry == 96 ? kLargest : kInPlace);
      EXPECT_TRUE(KeysSorted());
      EXPECT_TRUE(SameRecordsEverywhere(before));
    }
  }
}

TEST_F(InPlaceMergesTest, HwangLinFigures) {
  // One element into 1000: jumps of 512 (one probe past, one at the end), a
  // binary search over the 488 positions left, one rotation.
  RunPair runs{"1 + 1000", {700}, Ascending(1000)};
  Lay(runs);
  Merge(97);
  EXPECT_TRUE(RangeSorted());
  EXPECT_EQ(CompareCount, 1 + 9);
  EXPECT_EQ(HwangLinWidth(1000), 512);
  EXPECT_EQ(HwangLinWidth(1), 1);
  EXPECT_EQ(HwangLinWidth(3), 2);

  // Equal lengths in the buffered form: the linear merge backward, one swap per
  // element placed and the left run's rest exchanged with two moves each.
  Lay({"3 + 3", {1, 3, 5}, {2, 4, 6}});
  Merge(96);
  EXPECT_TRUE(RangeSorted());
  EXPECT_EQ(SwapCount,
            3 + 5);         // the right run out, five placements by the merge
  EXPECT_EQ(MoveCount, 2);  // the left element 1 stays where it stands
}

// The block merges hand over a left run that already waits in the buffer; the records
// standing in its place go to the buffer.
TEST_F(InPlaceMergesTest, HwangLinLeftWithAStoredRun) {
  struct Stored {
    const char* Name;
    std::vector<int> Left, Right;
  };
  for (const Stored& c : {Stored{"1 + 1000", {700}, Ascending(1000)}, Stored{"3 + 3", {2, 4, 6}, {1, 3, 5}},
                          Stored{"2 + 9", {3, 3}, {1, 2, 3, 3, 4, 5, 6, 7, 8}}, Stored{"no right run", {1, 2}, {}}}) {
    SCOPED_TRACE(c.Name);
    const int h = int(c.Left.size());
    constexpr int kFront = 4;                        // zeros in front, so the buffer has room
    std::vector<int> keys(kFront, 0);
    keys.insert(keys.end(), std::size_t(h), 5000);  // the records that stand in the left run's place
    keys.insert(keys.end(), c.Right.begin(), c.Right.end());
    StartRun(keys);
    const int buffer = ColumnCount();
    for (int k = 0; k < h; ++k) {
      Elements[std::size_t(buffer + k)] = TSortElement{};
      Elements[std::size_t(buffer + k)].Key = c.Left[std::size_t(k)];
      Elements[std::size_t(buffer + k)].StartPos = Word(1000 + k);  // before equal right keys in order
    }
    const std::vector<TSortElement> before = Elements;
    HwangLinLeft(kFront, kFront + h, ColumnCount(), /*stored=*/true, buffer);
    std::vector<int> expected = c.Left;
    expected.insert(expected.end(), c.Right.begin(), c.Right.end());
    std::sort(expected.begin(), expected.end());
    expected.insert(expected.begin(), kFront, 0);
    EXPECT_EQ(Keys(), expected);
    for (int k = 0; k < h; ++k) EXPECT_EQ(Elements[std::size_t(buffer + k)].Key, 5000);
    EXPECT_TRUE(SameRecordsEverywhere(before));
  }
}

// The probes keep their window inside the run when an abort cuts the jumps
// short.
TEST_F(InPlaceMergesTest, HwangLinProbesStayInTheirRun) {
  StartRun(Ascending(12));
  AbortRequested = true;
  const ProbeWindow left = HwangLinProbeLeft(0, 10, 8, 0, /*abortable=*/true);
  EXPECT_GE(left.From, 0);
  const ProbeWindow right = HwangLinProbeRight(2, 12, 32, 100, /*abortable=*/true);
  EXPECT_LE(right.To, 12);
  AbortRequested = false;
  const ProbeWindow ran = HwangLinProbeLeft(0, 10, 4, 0, /*abortable=*/true);
  EXPECT_EQ(ran.From, 0);
  EXPECT_EQ(ran.To, 2);
}

TEST_F(InPlaceMergesTest, SwapAndInsertionFigures) {
  struct Figure {
    const char *Name;
    int Entry;
    RunPair Runs;
    long Comparisons;
    long Swaps;
  };
  const Figure figures[] = {
      // Runs in order: one search (two probes) and no exchange.
      {"77 in order", 77, {"", {1, 2, 3}, {4, 5, 6}}, 2, 0},
      // Left greater, equal lengths: both runs exchanged at once, then the
      // searches of
      // the frame again.
      {"77 left greater", 77, {"", {4, 5, 6}, {1, 2, 3}}, 2 + 2, 3},
      {"82 in order", 82, {"", {1, 2, 3}, {4, 5, 6}}, 3, 0},
      {"84 in order", 84, {"", {1, 2, 3}, {4, 5, 6}}, 3, 0},
  };
  UseStableCompare(false, false);  // none of them offers it
  for (const Figure &f : figures) {
    SCOPED_TRACE(f.Name);
    Lay(f.Runs);
    Merge(f.Entry);
    EXPECT_TRUE(RangeSorted());
    EXPECT_EQ(CompareCount, f.Comparisons);
    EXPECT_EQ(SwapCount, f.Swaps);
  }
  // A right run of one element changes places with each greater left element.
  Lay({"", {2, 3, 4}, {1}});
  Merge(82);
  EXPECT_EQ(CompareCount, 3);
  EXPECT_EQ(MoveCount, 3 * 3);
}

TEST_F(InPlaceMergesTest, PerfectShuffleInAndOut) {
  StartRun({1, 2, 3, 4, 5, 6});
  PerfectShuffleInPlace(0, 5, /*inShuffle=*/true, kDraw);
  EXPECT_EQ(Keys(), (std::vector<int>{4, 1, 5, 2, 6, 3}));
  PerfectShuffleInPlace(0, 5, /*inShuffle=*/false, kDraw);
  EXPECT_EQ(Keys(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  PerfectShuffleInPlace(0, 5, /*inShuffle=*/false, kDraw);
  EXPECT_EQ(Keys(), (std::vector<int>{2, 4, 6, 1, 3, 5}));

  // Without drawing only the keys move: one counted read per cycle.
  StartRun({1, 2, 3, 4, 5, 6, 7, 8});
  PerfectShuffleInPlace(1, 6, /*inShuffle=*/true, kNoDraw);
  EXPECT_EQ(Keys(), (std::vector<int>{1, 5, 2, 6, 3, 7, 4, 8}));
  EXPECT_EQ(Elements[1].StartPos, 1);
  EXPECT_EQ(MoveCount, 2);  // the cycles (1 4 2) and (3 5 6) of the six places
  EXPECT_EQ(SwapCount, 0);

  for (bool in : {true, false}) {
    AbortAtEveryCall([&] { StartRun(Ascending(10)); }, [&] { PerfectShuffleInPlace(0, 9, in, kDraw); });
  }
}

}  // namespace
}  // namespace ord::testing
