// The distribution sorts: every entry sorts and keeps its elements (the counting sorts
// their keys), the stable ones are stable, the one-bit pass in both forms and the
// shared splits, figures of the algorithms, and aborts that must leave a permutation.

#include "sorts/distribution/distribution_sorts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/catalogue.h"
#include "engine/controls.h"
#include "engine/notices.h"
#include "engine/run_state.h"
#include "engine/trace.h"
#include "sorts/common/radix_passes.h"
#include "sorts/distribution/entries.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

constexpr int kRecordEntries[] = {194, 195, 196, 197, 202, 203, 207};
constexpr int kStableEntries[] = {194, 195, 197, 203, 207};
constexpr int kCountingEntries[] = {4, 48};
constexpr int kOneColouredLines = 0;
constexpr int kTwoColouredLines = 1;

void RunEntry(int index) { RunEntryFrom(DistributionEntries(), index); }

// The keys of a set in ascending order.
std::vector<int> SortedKeys(std::vector<int> keys) {
  std::sort(keys.begin(), keys.end());
  return keys;
}

const std::vector<StartSet>& SortCases() {
  static const std::vector<StartSet> cases = {
      {"two reversed", {2, 1}},
      {"two equal", {1, 1}},
      {"bit 0 clear in every key", {4, 2}},
      {"three", {3, 1, 2}},
      {"keys 0 among them", {3, 0, 2, 0, 1, 3}},
      {"all zero", {0, 0, 0}},
      {"every key with the top bit", {7, 5, 6, 4, 7}},
      {"duplicates", {3, 1, 3, 2, 1, 2, 3, 1}},
      {"sorted", Ascending(33)},
      {"reversed", Descending(32)},
      {"all equal", {5, 5, 5, 5, 5, 5}},
      {"keys up to 65535", {65535, 32768, 1, 0, 65535, 32767}},
      {"random 300", RandomKeys(300, 40, 1)},
      {"random 257 wide", RandomKeys(257, 5000, 2)},
  };
  return cases;
}

class DistributionSortsTest : public EngineTest {};

TEST_F(DistributionSortsTest, RecordEntriesSortAndKeepWholeElementsStableWhereTheyPromise) {
  for (int entry : kRecordEntries) {
    const bool stable = std::find(std::begin(kStableEntries), std::end(kStableEntries), entry) !=
                        std::end(kStableEntries);
    for (const StartSet& set : SortCases()) {
      SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name);
      StartRun(set.Keys);
      const std::vector<TSortElement> start = CurrentSet();
      RunEntry(entry);
      EXPECT_TRUE(KeysSorted());
      EXPECT_TRUE(IsPermutationOf(start));
      if (stable) {
        EXPECT_TRUE(EqualKeysInStartOrder());
      }
    }
  }
}

TEST_F(DistributionSortsTest, CountingSortsWriteTheSortedKeysAndLeaveTheOtherFieldsInPlace) {
  for (int entry : kCountingEntries) {
    for (const StartSet& set : SortCases()) {
      SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name);
      StartRun(set.Keys);
      const std::vector<TSortElement> start = CurrentSet();
      recorder.Start();
      RunEntry(entry);
      recorder.Stop();
      EXPECT_EQ(Keys(), SortedKeys(set.Keys));
      for (std::size_t i = 0; i < start.size(); ++i) {
        EXPECT_EQ(Elements[i].StartPos, start[i].StartPos);
        EXPECT_EQ(Elements[i].Color, start[i].Color);
      }
      // one key written per position, nothing compared
      EXPECT_EQ(recorder.CountOf(TraceOp::Write), long(set.Keys.size()));
      EXPECT_EQ(CompareCount, 0);
    }
  }
}

TEST_F(DistributionSortsTest, CountingSortsShowTheSpecialSortNoticeUnlessTheLinesAreOneColoured) {
  for (int entry : kCountingEntries) {
    for (int colouring : {kOneColouredLines, kTwoColouredLines}) {
      SCOPED_TRACE("entry " + std::to_string(entry) + ", colouring " + std::to_string(colouring));
      StartRun({2, 1});
      host.NoticesShown.clear();
      ShowAgainBlackBars = true;
      Ctl.RadioGroup4.SetItemIndex(colouring);
      RunEntry(entry);
      const std::size_t expected = colouring == kOneColouredLines ? 0 : 1;
      ASSERT_EQ(host.NoticesShown.size(), expected);
      if (expected == 1) {
        EXPECT_EQ(host.NoticesShown[0], kSpecialSortNoticeText);
      }
    }
  }
}

// The pass of the pre-sorting (keys only, nothing counted) and the drawn one (whole
// records) distribute alike: clear bits first, each part in its previous order.
TEST_F(DistributionSortsTest, RadixBitPassDistributesStablyByOneBitInBothForms) {
  const std::vector<int> keys = {5, 2, 7, 4, 3, 6, 1, 0};
  const std::vector<int> byBit0 = {2, 4, 6, 0, 5, 7, 3, 1};
  const std::vector<int> byBit2 = {2, 3, 1, 0, 5, 7, 4, 6};
  for (bool withRecords : {false, true}) {
    for (auto [bit, expected] : {std::pair{0, byBit0}, std::pair{2, byBit2}}) {
      SCOPED_TRACE(std::string(withRecords ? "records" : "keys only") + ", bit " + std::to_string(bit));
      StartRun(keys);
      recorder.Start();
      EXPECT_FALSE(RadixBitPass(bit, withRecords));
      recorder.Stop();
      EXPECT_EQ(Keys(), expected);
      if (withRecords) {
        EXPECT_EQ(recorder.CountOf(TraceOp::MoveToBuffer), 8);
        EXPECT_EQ(recorder.CountOf(TraceOp::Write), 8);
        EXPECT_TRUE(EqualKeysInStartOrder());
      } else {
        EXPECT_EQ(recorder.Count(), 0);
        EXPECT_EQ(StartPositions(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
      }
    }
  }
}

// Passes from the top bit down to bit 0 order the set by its bits read upward (the
// binary shuffle): keys 0..7 with top bit 2 become 0, 4, 2, 6, 1, 5, 3, 7.
TEST_F(DistributionSortsTest, PassesFromTheTopBitDownOrderByTheReversedBits) {
  StartRun({0, 1, 2, 3, 4, 5, 6, 7});
  for (int bit = 2; bit >= 0; --bit) ASSERT_FALSE(RadixBitPass(bit, true));
  EXPECT_EQ(Keys(), (std::vector<int>{0, 4, 2, 6, 1, 5, 3, 7}));
}

TEST_F(DistributionSortsTest, RadixBitPassAbortedBeforeItsWriteBackLeavesTheSetAndAfterItFinishes) {
  const std::vector<int> keys = {1, 2, 3, 0};
  // calls 1..4 fill the buffer, 5..8 write back
  for (long abortAt : {1L, 4L, 5L, 6L}) {
    SCOPED_TRACE("abort at call " + std::to_string(abortAt));
    StartRun(keys);
    const std::vector<TSortElement> start = CurrentSet();
    recorder.Start(abortAt);
    EXPECT_TRUE(RadixBitPass(0, true));
    recorder.Stop();
    EXPECT_TRUE(IsPermutationOf(start));
    EXPECT_EQ(Keys(), abortAt <= 4 ? keys : std::vector<int>({2, 0, 1, 3}));
  }
}

// The split forms the parallel twins take: an exchange only after Greater, and a
// private buffer copied without counting and written back through their own write.
std::vector<Word> gWrittenPositions;
void NoteWrite(Word position, const TSortElement& record) {
  gWrittenPositions.push_back(position);
  Elements[position] = record;
}

TEST_F(DistributionSortsTest, SharedSplitsTakeWhatTheParallelTwinsChange) {
  const std::vector<int> keys = {9, 6, 3, 5, 12, 7, 2, 8};  // bit 2 clear: 9, 3, 2, 8
  StartRun(keys);
  recorder.Start();
  const int c = RadixExchangeSplit(1, 6, 2, RadixExchange::AfterGreater);
  recorder.Stop();
  EXPECT_EQ(c, 3);
  EXPECT_EQ(Keys(), (std::vector<int>{9, 2, 3, 5, 12, 7, 6, 8}));
  EXPECT_EQ(recorder.CountOf(TraceOp::VisibleCompare), recorder.CountOf(TraceOp::Swap) + 1);

  StartRun(keys);
  std::vector<TSortElement> buffer(8);
  gWrittenPositions.clear();
  recorder.Start();
  EXPECT_EQ(RadixBufferSplit(2, 7, 2, {.Private = buffer.data(), .Write = NoteWrite}), 5);
  recorder.Stop();
  EXPECT_EQ(recorder.Count(), 0);
  EXPECT_EQ(Keys(), (std::vector<int>{9, 6, 3, 2, 8, 5, 12, 7}));
  EXPECT_EQ(gWrittenPositions, (std::vector<Word>{2, 3, 4, 5, 6, 7}));
}

// Keys [4, 2] have bit 0 clear in both: the frame of bit 1 must still be taken up.
// The result and the passes are those of 194; 195 adds RowCount - 1 comparisons of
// counters per pass.
TEST_F(DistributionSortsTest, RecursiveLsdSortGoesOnWhenABitIsClearInEveryKey) {
  const std::vector<StartSet> sets = {{"[4, 2]", {4, 2}},
                                      {"even keys", {8, 6, 2, 4, 8, 6}},
                                      {"random", RandomKeys(100, 64, 3)}};
  for (const StartSet& set : sets) {
    SCOPED_TRACE(set.Name);
    StartRun(set.Keys);
    RunEntry(194);
    const std::vector<TSortElement> iterative = CurrentSet();
    const long moves = MoveCount;
    StartRun(set.Keys);
    RunEntry(195);
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(std::equal(iterative.begin(), iterative.end(), Elements.begin(), SameElement));
    EXPECT_EQ(MoveCount, moves);
    EXPECT_EQ(CompareCount, long(RowCount() - 1) * (RadixTopBit() + 1));
  }
}

TEST_F(DistributionSortsTest, FiguresOfTheAlgorithms) {
  struct Row {
    const char* Name;
    int Entry;
    std::vector<int> Keys;
    long Comparisons, Swaps;
  };
  const Row rows[] = {
      // two comparisons for the first position, one for the second
      {"207 on two", 207, {2, 1}, 3, 0},
      {"207 on five: n (n + 1) / 2", 207, {3, 1, 4, 1, 5}, 15, 0},
      // equal keys: no pair ever found, and the closing exchanges have i = j
      {"196 all equal splits nothing", 196, {5, 5, 5, 5, 5}, 0, 0},
      {"202 all equal splits nothing", 202, {5, 5, 5, 5, 5}, 0, 0},
      // every key has the top bit: the range is split again by the next bit (two
      // exchanges), then each half by bit 0
      {"202 top bit everywhere", 202, {6, 7, 4, 5}, 0, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    StartRun(row.Keys);
    RunEntry(row.Entry);
    EXPECT_TRUE(KeysSorted());
    EXPECT_EQ(CompareCount, row.Comparisons);
    EXPECT_EQ(SwapCount, row.Swaps);
  }
}

TEST_F(DistributionSortsTest, ExchangesOfTheInPlaceRadixSortsSurviveOptionalSwapping) {
  for (int entry : {196, 202}) {
    SCOPED_TRACE(entry);
    StartRun(RandomKeys(200, 100, 4));
    Ctl.CheckBox17.SetEnabled(true);
    Ctl.CheckBox17.SetChecked(true);
    const std::vector<TSortElement> start = CurrentSet();
    RunEntry(entry);
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(IsPermutationOf(start));
  }
}

TEST_F(DistributionSortsTest, AbortAtAnyCallLeavesAPermutation) {
  const std::vector<StartSet> sets = {{"[1, 2]", {1, 2}},
                                      {"[2, 1]", {2, 1}},
                                      {"duplicates", {3, 1, 3, 2, 1, 2, 3, 0}},
                                      {"random", RandomKeys(40, 30, 5)}};
  for (int entry : kRecordEntries) {
    for (const StartSet& set : sets) {
      SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name);
      AbortAtEveryCall([&] { StartRun(set.Keys); }, [&] { RunEntry(entry); });
    }
  }
}

// An abort during the fill of a counting sort must not change the key set.
TEST_F(DistributionSortsTest, AbortAtAnyCallLeavesTheCountingSortsTheirKeys) {
  const std::vector<StartSet> sets = {{"[2, 1]", {2, 1}}, {"random", RandomKeys(30, 20, 6)}};
  for (int entry : kCountingEntries) {
    for (const StartSet& set : sets) {
      for (long abortAt = 1; abortAt <= long(set.Keys.size()); ++abortAt) {
        SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name + ", abort at call " +
                     std::to_string(abortAt));
        StartRun(set.Keys);
        recorder.Start(abortAt);
        RunEntry(entry);
        recorder.Stop();
        EXPECT_EQ(SortedKeys(Keys()), SortedKeys(set.Keys));
      }
    }
  }
}

// rlx-Sort's scans only compare; a key pressed during the first scan must end the run
// before the second, with the set untouched.
TEST_F(DistributionSortsTest, RlxSortSeesAnAbortKeyBetweenItsScans) {
  StartRun(RandomKeys(300, 100, 7));
  const std::vector<TSortElement> start = CurrentSet();
  host.OnProcessMessages = [] { AbortRequested = true; };
  RunEntry(207);
  host.OnProcessMessages = nullptr;
  EXPECT_LE(CompareCount, 300);
  EXPECT_TRUE(std::equal(start.begin(), start.end(), Elements.begin(), SameElement));
}

}  // namespace
}  // namespace ord::testing
