// Entry 117, the in-place mergesort with overlapping halves: stable with every block-swap
// way, the small cases of its merge and driver, and aborts at every call.

#include "sorts/merge/cut_rotate_mergesort.h"

#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/run_state.h"
#include "sorts/common/partition_passes.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

constexpr int kBlockSwapOptions = 16;

using CutRotateMergesortTest = EngineTest;

TEST_F(CutRotateMergesortTest, SortsStablyWithEveryBlockSwap) {
  const std::vector<StartSet> sets = {
      {"two reversed", {2, 1}},           {"five", {5, 1, 4, 2, 3}},
      {"duplicates", {2, 1, 2, 1, 3, 2, 1, 3, 2, 2, 1}}, {"reversed", Descending(33)},
      {"all equal", std::vector<int>(9, 3)}, {"random", RandomKeys(120, 12, 4)},
  };
  for (int option = 0; option < kBlockSwapOptions; ++option) {
    for (bool fast : {false, true}) {
      for (const StartSet& set : sets) {
        SCOPED_TRACE(set.Name + ", block swap " + std::to_string(option) + (fast ? " fast" : ""));
        StartRun(set.Keys);
        Ctl.RadioGroup7.SetItemIndex(option);
        Ctl.CheckBox23.SetChecked(fast);
        CutRotateMergesort();
        EXPECT_TRUE(KeysSorted());
        EXPECT_TRUE(EqualKeysInStartOrder());
      }
    }
  }
}

TEST_F(CutRotateMergesortTest, SmallCases) {
  // A pair out of order is exchanged by the merge and nothing else happens.
  StartRun({2, 1});
  recorder.Start();
  CutRotateMerge(0, 1, 2);
  EXPECT_EQ(CompareCount.load(), 1);
  EXPECT_EQ(recorder.PairsOf(TraceOp::Swap), (Pairs{{0, 1}}));
  EXPECT_EQ(recorder.Count(), 2);
  EXPECT_EQ(Keys(), (std::vector<int>{1, 2}));

  // Two to four elements are one split sort.
  for (const std::vector<int>& keys : {std::vector<int>{2, 1}, {3, 1, 2}, {4, 2, 3, 1}}) {
    StartRun(keys);
    recorder.Start();
    SplitsortExSitu(0, Word(keys.size() - 1), SplitsortOrder::SmallerFirst);
    const std::vector<TracedCall> direct = recorder.Calls();
    StartRun(keys);
    recorder.Start();
    CutRotateMergesort();
    EXPECT_EQ(recorder.Calls(), direct);
    EXPECT_TRUE(KeysSorted());
  }
}

TEST_F(CutRotateMergesortTest, AbortAtAnyCallLeavesAPermutation) {
  for (const StartSet& set : {StartSet{"[2, 1]", {2, 1}}, StartSet{"[3, 1, 2, 2]", {3, 1, 2, 2}},
                              StartSet{"random", RandomKeys(40, 9, 6)}}) {
    SCOPED_TRACE(set.Name);
    AbortAtEveryCall([&] { StartRun(set.Keys); }, [] { CutRotateMergesort(); });
  }
}

}  // namespace
}  // namespace ord::testing
