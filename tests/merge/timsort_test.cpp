// The Timsorts: the run stacks keep their invariants over many run-length sequences,
// the minimum run lengths, the merge order of a broken stack, the figures of sorted and
// descending input, galloping, stable sorting also of large sets, aborts at every call.

#include "sorts/merge/entries.h"
#include "sorts/merge/timsort.h"

#include <random>
#include <string>
#include <vector>

#include "engine/run_state.h"
#include "engine/trace.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

constexpr int kCompact = 251;
constexpr int kGalloping = 252;

void RunEntry(int entry) {
  AlgorithmIndex = Word(entry);
  RunEntryFrom(MergeEntries(), entry);
}

// The merges a stack routine asked for, as (lower start, lower length, upper length).
std::vector<std::vector<int>> gMerges;
void NoteMerge(const TimRun& lower, const TimRun& upper) {
  EXPECT_EQ(lower.Start + lower.Length, upper.Start) << "only neighbours are merged";
  gMerges.push_back({lower.Start, lower.Length, upper.Length});
}

std::vector<int> Lengths(const std::vector<TimRun>& runs) {
  std::vector<int> l;
  for (const TimRun& r : runs) l.push_back(r.Length);
  return l;
}

// L[i-1] > L[i] and L[i-2] > L[i-1] + L[i] down the whole stack.
bool WholeStackInvariant(const std::vector<TimRun>& runs) {
  for (std::size_t i = 1; i < runs.size(); ++i) {
    if (runs[i - 1].Length <= runs[i].Length) return false;
    if (i >= 2 && runs[i - 2].Length <= runs[i - 1].Length + runs[i].Length) return false;
  }
  return true;
}

// Run-length sequences: random ones of short, mixed and long runs, and the shapes
// known to break a stack that checks only its top three runs.
std::vector<std::vector<int>> RunLengthSequences() {
  std::vector<std::vector<int>> sequences;
  std::mt19937 gen(2024);
  for (int s = 0; s < 3000; ++s) {
    const int longest = s % 3 == 0 ? 8 : (s % 3 == 1 ? 200 : 5000);
    std::vector<int> seq;
    int total = 0;
    const int count = 2 + int(gen() % 60);
    for (int r = 0; r < count; ++r) {
      const int len = 1 + int(gen() % unsigned(longest));
      if (total + len > 65535) break;
      seq.push_back(len);
      total += len;
    }
    sequences.push_back(seq);
  }
  sequences.push_back({120, 80, 25, 20, 30});
  sequences.push_back({1000, 500, 400, 100, 200, 70, 60, 50, 80});
  sequences.push_back({109, 83, 25, 16, 8, 7, 26, 120});
  return sequences;
}

TEST(TimRunStack, GallopingStackKeepsItsInvariantAfterEveryPush) {
  for (const std::vector<int>& seq : RunLengthSequences()) {
    std::vector<TimRun> runs;
    int start = 0;
    for (int len : seq) {
      runs.push_back({Word(start), Word(len)});
      start += len;
      ASSERT_TRUE(MergeCollapse(runs, NoteMerge));
      ASSERT_TRUE(WholeStackInvariant(runs)) << ::testing::PrintToString(Lengths(runs));
    }
  }
}

// The compact driver pushes only while its top-three test holds; the whole stack then
// obeys the invariant too, and a collapse always merges (the driver cannot spin).
TEST(TimRunStack, CompactStackKeepsItsInvariantBeforeEveryPush) {
  for (const std::vector<int>& seq : RunLengthSequences()) {
    int n = 0;
    for (int len : seq) n += len;
    std::vector<TimRun> runs;
    int start = 0;
    for (int len : seq) {
      while (!TimInvariantHolds(runs)) {
        const std::size_t before = runs.size();
        TimCollapse(runs, n, NoteMerge);
        ASSERT_LT(runs.size(), before) << ::testing::PrintToString(Lengths(runs));
      }
      ASSERT_TRUE(WholeStackInvariant(runs)) << ::testing::PrintToString(Lengths(runs));
      runs.push_back({Word(start), Word(len)});
      start += len;
    }
  }
}

TEST(TimRunStack, BrokenStackMergesItsLowerRunsFirst) {
  // 10, 6, 5 breaks B > C + D; C <= D is false, so B and C are merged.
  std::vector<TimRun> runs = {{0, 10}, {10, 6}, {16, 5}};
  gMerges.clear();
  TimCollapse(runs, 21, NoteMerge);
  ASSERT_FALSE(gMerges.empty());
  EXPECT_EQ(gMerges[0], (std::vector<int>{0, 10, 6}));
}

TEST(TimRunStack, MinimumRunLengths) {
  const std::pair<int, int> minrun[] = {{1, 1}, {63, 63}, {64, 32}, {100, 50}, {1000, 63}, {65535, 64}};
  for (auto [n, expected] : minrun) EXPECT_EQ(TimMinrun(n), expected) << n;
  const std::pair<int, int> minRunLength[] = {{31, 31}, {32, 16}, {63, 32}, {100, 25}, {1000, 32}, {65535, 32}};
  for (auto [n, expected] : minRunLength) EXPECT_EQ(MinRunLength(n), expected) << n;
}

using TimsortTest = EngineTest;

TEST_F(TimsortTest, BothSortStably) {
  const std::vector<StartSet> cases = {
      {"two reversed", {2, 1}},
      {"two equal", {1, 1}},
      {"three", {3, 1, 2}},
      {"duplicates", {2, 1, 2, 1, 3, 2, 1, 3}},
      {"descending runs", {5, 4, 3, 9, 8, 7, 6, 2, 1, 1, 0}},
      {"sorted", Ascending(100)},
      {"reversed", Descending(100)},
      {"random 300", RandomKeys(300, 40, 1)},
      {"random 2000", RandomKeys(2000, 100000, 2)},
      {"random 65535", RandomKeys(65535, 300, 3)},
  };
  for (int entry : {kCompact, kGalloping}) {
    for (bool stable : {false, true}) {
      for (const StartSet& set : cases) {
        SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name + (stable ? ", stable" : ""));
        StartRun(set.Keys);
        UseStableCompare(stable, /*offered=*/entry == kGalloping);
        const std::vector<TSortElement> start = CurrentSet();
        RunEntry(entry);
        EXPECT_TRUE(KeysSorted());
        EXPECT_TRUE(IsPermutationOf(start));
        EXPECT_TRUE(EqualKeysInStartOrder());
      }
    }
  }
}

TEST_F(TimsortTest, SortedAndDescendingInputFigures) {
  constexpr int n = 100;
  // 252: sorted input is one run of n - 1 comparisons and nothing moves; descending
  // input is one run reversed by moves, three per exchange.
  StartRun(Ascending(n));
  RunEntry(kGalloping);
  EXPECT_EQ(CompareCount.load(), n - 1);
  EXPECT_EQ(MoveCount.load(), 0);
  StartRun(Descending(n));
  RunEntry(kGalloping);
  EXPECT_EQ(CompareCount.load(), n - 1);
  EXPECT_EQ(MoveCount.load(), 3 * (n / 2));
  EXPECT_EQ(SwapCount.load(), 0);
  // 251: a run of n - 1 (n - 2 comparisons) and a run of one, joined by one SimpleMerge
  // (n - 1 comparisons, every element through the buffer and back).
  StartRun(Ascending(n));
  RunEntry(kCompact);
  EXPECT_EQ(CompareCount.load(), (n - 2) + (n - 1));
  EXPECT_EQ(MoveCount.load(), 2 * n);
  StartRun(Descending(n));
  RunEntry(kCompact);
  EXPECT_EQ(SwapCount.load(), (n - 1) / 2);
  EXPECT_TRUE(KeysSorted());
}

// Two runs interleaving in stretches of 40: after 7 wins in a row the merge gallops,
// so it needs far fewer comparisons than one per element.
TEST_F(TimsortTest, LongStretchesAreGallopedOver) {
  std::vector<int> keys;
  for (int half = 0; half < 2; ++half)
    for (int stretch = 0; stretch < 8; ++stretch)
      for (int k = 0; k < 40; ++k) keys.push_back(1 + (2 * stretch + half) * 40 + k);
  StartRun(keys);
  recorder.Start();
  RunEntry(kGalloping);
  recorder.Stop();
  EXPECT_TRUE(KeysSorted());
  // Run detection alone costs n - 2 comparisons; the merge of the two runs adds well
  // under one per element.
  EXPECT_LT(CompareCount.load(), std::int64_t(keys.size()) + std::int64_t(keys.size()) / 2);
}

// Two ascending runs of the given lengths whose keys interleave in stretches of ten:
// their merge gallops (from the left when the first run is shorter, else from the right).
std::vector<int> StretchedRuns(int first, int second) {
  std::vector<int> keys;
  for (int k = 0; k < first; ++k) keys.push_back(1 + (k / 10) * 20 + k % 10);
  for (int k = 0; k < second; ++k) keys.push_back(11 + (k / 10) * 20 + k % 10);
  return keys;
}

TEST_F(TimsortTest, AbortsAtEveryCallLeaveAPermutation) {
  const std::vector<StartSet> cases = {
      {"galloping from the left", StretchedRuns(40, 60)},
      {"galloping from the right", StretchedRuns(70, 40)},
      {"random", RandomKeys(80, 20, 51)},
      {"interleaved", {1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31, 33, 35,
                       2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36}},
      {"descending runs", {9, 8, 7, 6, 5, 4, 3, 2, 1, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10}},
  };
  for (int entry : {kCompact, kGalloping}) {
    for (const StartSet& set : cases) {
      SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name);
      AbortAtEveryCall([&] { StartRun(set.Keys); }, [&] { RunEntry(entry); });
    }
  }
}

}  // namespace
}  // namespace ord::testing
