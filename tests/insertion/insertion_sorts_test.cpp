// The insertion family: every entry sorts and keeps its elements (also with
// "option. tauschen"), the stable ones keep equal keys in start order, exact figures,
// Shellsort's gap sequences, large sets past 32768 elements, and aborts at any
// primitive call that must leave a permutation.

#include "sorts/insertion/entries.h"
#include "sorts/insertion/insertion_family.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/catalogue.h"
#include "engine/controls.h"
#include "engine/run_state.h"
#include "engine/trace.h"
#include "sorts/common/binary_insertion_sort.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

constexpr int kAllEntries[] = {64, 65, 66, 67, 68, 69, 70, 71, 73, 74, 128,
                               221, 222, 223, 224, 225, 226};
constexpr int kStableEntries[] = {64, 65, 66, 67, 68, 69, 70, 71, 128};
constexpr int kShellsorts[] = {221, 222, 223, 224, 225, 226};

void RunEntry(int index) { RunEntryFrom(InsertionEntries(), index); }

// --- trace: the gap of each pass ---
// A gapped insertion pass reads i = h, h+1, ..., HI: each read not above the one before
// starts a pass, and its position is the pass's gap.
std::vector<int> gPassGaps;
int gLastRead = 0;
void RecordPassGaps(TraceOp op, int a, int) {
  if (op != TraceOp::Read) return;
  if (gPassGaps.empty() || a <= gLastRead) gPassGaps.push_back(a);
  gLastRead = a;
}

const std::vector<StartSet>& SortCases() {
  static const std::vector<StartSet> cases = {
      {"two reversed", {2, 1}},
      {"two sorted", {1, 2}},
      {"two equal", {1, 1}},
      {"three", {3, 1, 2}},
      {"three reversed", {3, 2, 1}},
      {"four reversed", {4, 3, 2, 1}},
      {"five reversed", {5, 4, 3, 2, 1}},
      {"duplicates", {3, 1, 3, 2, 1, 2, 3, 1}},
      {"sorted", Ascending(17)},
      {"reversed", Descending(18)},
      {"all equal", {5, 5, 5, 5, 5, 5}},
      {"random 200", RandomKeys(200, 60, 1)},
      {"random 203", RandomKeys(203, 500, 2)},
  };
  return cases;
}

std::string EntryName(int entry) { return "entry " + std::to_string(entry); }

class InsertionSortsTest : public EngineTest {
 protected:
  // A fresh run on these keys: counters zero, no abort, "stabil vergleichen" enabled
  // only where the entry offers it (as the catalogue's rules leave it) and off.
  void Start(int entry, const std::vector<int>& keys) {
    StartRun(keys);
    UseStableCompare(false, /*offered=*/HasFlag(Word(entry), kFlagStableCompare));
  }

  // Aborts the entry at every step-th call. The step under way finishes (a double
  // exchange step at most) and held elements go back; a merge of groups writes back
  // the left groups it still holds.
  void ExpectPermutationAfterEveryAbort(int entry, const std::vector<int>& keys, long step) {
    constexpr long kCallsToFinishAStep = 3;
    const bool mergesGroups = entry == 73 || entry == 74;
    const long mayFollow = mergesGroups ? long(keys.size()) : kCallsToFinishAStep;
    AbortAtEveryCall([&] { Start(entry, keys); }, [&] { RunEntry(entry); }, {.Step = step},
                     [&](const CallRecorder& calls) {
                       EXPECT_LE(calls.CallsAfterAbort(), mayFollow);
                     });
  }
};

TEST_F(InsertionSortsTest, EveryEntrySortsAndKeepsWholeElements) {
  for (bool optionalSwapping : {false, true}) {
    for (int entry : kAllEntries) {
      for (const StartSet& set : SortCases()) {
        SCOPED_TRACE(EntryName(entry) + ", " + set.Name +
                     (optionalSwapping ? ", option. tauschen" : ""));
        Start(entry, set.Keys);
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

// The entries with the most intricate steps, on every permutation of up to seven
// elements and on random sets of every size up to 70.
TEST_F(InsertionSortsTest, GnomeAndMergeInsertionSortsSortEverySmallSet) {
  constexpr int kExhaustiveUpTo = 7;
  constexpr int kRandomUpTo = 70;
  for (int entry : {66, 67, 73, 74}) {
    for (int n = 2; n <= kExhaustiveUpTo; ++n) {
      std::vector<int> keys = Ascending(n);
      do {
        Start(entry, keys);
        RunEntry(entry);
        ASSERT_TRUE(KeysSorted()) << EntryName(entry) << ", permutation "
                                  << ::testing::PrintToString(keys);
      } while (std::next_permutation(keys.begin(), keys.end()));
    }
    for (int n = kExhaustiveUpTo + 1; n <= kRandomUpTo; ++n) {
      for (unsigned seed : {1u, 2u}) {
        const std::vector<int> keys = RandomKeys(n, seed == 1 ? 1000 : 8, seed + unsigned(n));
        SCOPED_TRACE(EntryName(entry) + ", random " + std::to_string(n));
        Start(entry, keys);
        const std::vector<TSortElement> start = CurrentSet();
        RunEntry(entry);
        ASSERT_TRUE(KeysSorted());
        ASSERT_TRUE(IsPermutationOf(start));
      }
    }
  }
}

TEST_F(InsertionSortsTest, StableEntriesKeepEqualKeysInStartOrder) {
  const StartSet sets[] = {{"duplicates", {3, 1, 3, 2, 1, 2, 3, 1}},
                           {"all equal", {4, 4, 4, 4, 4}},
                           {"random 200", RandomKeys(200, 20, 3)}};
  for (int entry : kStableEntries) {
    for (bool stable : {false, true}) {
      if (stable && !HasFlag(Word(entry), kFlagStableCompare)) continue;
      for (const StartSet& set : sets) {
        SCOPED_TRACE(EntryName(entry) + ", " + set.Name + (stable ? ", stabil vergleichen" : ""));
        Start(entry, set.Keys);
        if (stable) UseStableCompare(true);
        RunEntry(entry);
        EXPECT_TRUE(KeysSorted());
        EXPECT_TRUE(EqualKeysInStartOrder());
      }
    }
  }
}

TEST_F(InsertionSortsTest, ShellsortWithLokalEndsStable) {
  const std::vector<int> keys = RandomKeys(120, 10, 4);
  for (int entry : kShellsorts) {
    SCOPED_TRACE(EntryName(entry));
    Start(entry, keys);
    Ctl.CheckBox20.SetChecked(true);
    RunEntry(entry);
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(EqualKeysInStartOrder());
  }
}

// Binary-search comparisons of inserting x into x sorted elements that are all smaller
// or equal: floor(log2 x) + 1, summed for x = 1..9 (ten sorted elements).
constexpr long kSearchesOnTenSorted = 1 + 2 + 2 + 3 + 3 + 3 + 3 + 4 + 4;
// The mirror search's test (>=) holds at every step, so s elements take
// floor(log2(s + 1)) comparisons.
constexpr long kInverseSearchesOnTenSorted = 1 + 1 + 2 + 2 + 2 + 2 + 3 + 3 + 3;

TEST_F(InsertionSortsTest, FiguresOfTheAlgorithms) {
  constexpr long kAny = -1;
  struct Row {
    const char* Name;
    int Entry;
    std::vector<int> Keys;
    long Comparisons, Swaps, Moves;
  };
  const Row rows[] = {
      {"64 sorted: searches only, nothing moves", 64, Ascending(10), kSearchesOnTenSorted, 0, 0},
      {"65 sorted: searches only, nothing exchanged", 65, Ascending(10), kSearchesOnTenSorted, 0,
       0},
      {"68 sorted: searches only, nothing moves", 68, Ascending(10), kInverseSearchesOnTenSorted, 0,
       0},
      {"65 reversed: one exchange per inversion", 65, Descending(9), kAny, 9 * 8 / 2, 0},
      {"128 reversed: n(n-1)/2 comparisons", 128, Descending(9), 9 * 8 / 2, 0, kAny},
      {"66 two reversed: the single exchange step", 66, {2, 1}, 1, 1, 0},
      {"67 two reversed: the single exchange step", 67, {2, 1}, 1, 1, 0},
      {"66 4, 3, 2, 1 sorts (walks from an even start reach the front)", 66, {4, 3, 2, 1}, kAny,
       kAny, 0},
      {"73 n = 4: the second pair's smaller element is inserted", 73, {1, 4, 2, 3}, kAny, kAny,
       kAny},
      {"73 n = 12: the group bounded by 11 inserts the sixth", 73,
       {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 1, 20}, kAny, kAny, kAny},
      {"74 n = 5", 74, {5, 4, 3, 2, 1}, kAny, kAny, kAny},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    Start(row.Entry, row.Keys);
    RunEntry(row.Entry);
    EXPECT_TRUE(KeysSorted());
    if (row.Comparisons != kAny) {
      EXPECT_EQ(CompareCount, row.Comparisons);
    }
    if (row.Swaps != kAny) {
      EXPECT_EQ(SwapCount, row.Swaps);
    }
    if (row.Moves != kAny) {
      EXPECT_EQ(MoveCount, row.Moves);
    }
  }
}

TEST_F(InsertionSortsTest, BinaryInsertionSortOnAPartWithASortedPrefix) {
  struct Row {
    const char* Name;
    bool WithMoves;
    Word Lo, Hi, Start;
    std::vector<int> Keys, Expected;
  };
  const Row rows[] = {
      {"moves, prefix 1..3 sorted", kWithMoves, 1, 5, 4, {9, 1, 3, 5, 4, 2, 0},
       {9, 1, 2, 3, 4, 5, 0}},
      {"exchanges, prefix 1..3 sorted", kWithExchanges, 1, 5, 4, {9, 1, 3, 5, 4, 2, 0},
       {9, 1, 2, 3, 4, 5, 0}},
      {"a new minimum at position 0", kWithMoves, 0, 3, 3, {2, 3, 4, 1, 0}, {1, 2, 3, 4, 0}},
      {"lo = hi: nothing", kWithMoves, 2, 2, 3, {3, 2, 1}, {3, 2, 1}},
      {"start past hi: nothing", kWithMoves, 0, 1, 2, {3, 2, 1}, {3, 2, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    SetKeys(row.Keys);
    BinaryInsertionSort(row.Lo, row.Hi, row.Start, row.WithMoves);
    EXPECT_EQ(Keys(), row.Expected);
  }
}

// The passes' gaps, largest first, as the gap sequences define them.
std::vector<int> GapsUpTo(int hi, int entry) {
  std::vector<int> gaps;
  auto below = [hi](long g) { return g <= hi; };
  switch (entry) {
    case 221:
      for (long g = 1; below(g); g *= 2) gaps.push_back(int(g));
      break;
    case 222:
      for (long g = 2; below(g - 1); g *= 2) gaps.push_back(int(g - 1));
      break;
    case 223:  // 2^k + 1 from 5 on, then 2, 1
      gaps = {1, 2};
      for (long g = 4; below(g + 1); g *= 2) gaps.push_back(int(g + 1));
      break;
    case 224:
      for (long g = 3; below((g - 1) / 2); g *= 3) gaps.push_back(int((g - 1) / 2));
      break;
    case 225:
      for (long g = 1; below((g + 1) / 2); g *= 3) gaps.push_back(int((g + 1) / 2));
      break;
    case 226:
      for (int g : {1, 3, 7, 16, 36, 80, 177, 390, 859, 1890, 4159, 9150, 20131, 44289})
        if (below(g)) gaps.push_back(g);
      break;
  }
  std::reverse(gaps.begin(), gaps.end());
  return gaps;
}

TEST_F(InsertionSortsTest, ShellsortGapSequences) {
  struct Row {
    const char* Name;
    int Entry;
    int Size;
    std::vector<int> Expected;  // empty: the sequence's own terms up to HI
  };
  const Row rows[] = {
      {"226 with HI = 100 starts with gap 80", 226, 101, {80, 36, 16, 7, 3, 1}},
      {"223 never uses gap 3", 223, 40, {33, 17, 9, 5, 2, 1}},
      {"221 on two elements", 221, 2, {1}},
      {"223 on three elements", 223, 3, {1}},
      {"225 on two elements", 225, 2, {1}},
      {"221, HI = 1000", 221, 1001, {}}, {"222, HI = 1000", 222, 1001, {}},
      {"223, HI = 1000", 223, 1001, {}}, {"224, HI = 1000", 224, 1001, {}},
      {"225, HI = 1000", 225, 1001, {}}, {"226, HI = 1000", 226, 1001, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    Start(row.Entry, RandomKeys(row.Size, 1000, 5));
    gPassGaps.clear();
    gTraceHook = RecordPassGaps;
    RunEntry(row.Entry);
    gTraceHook = nullptr;
    EXPECT_TRUE(KeysSorted());
    EXPECT_EQ(gPassGaps, row.Expected.empty() ? GapsUpTo(row.Size - 1, row.Entry) : row.Expected);
  }
}

// Past 32768 elements a 16-bit gap would wrap (2 * 32768 = 0, 2 * 32769 - 1 = 1,
// 3 * 29524 + 1 = 23037) and the sort would never end or skip its large gaps.
TEST_F(InsertionSortsTest, ShellsortOnFortyThousandElements) {
  constexpr int kSize = 40000;
  const std::vector<int> keys = RandomKeys(kSize, 1000, 6);
  for (int entry : kShellsorts) {
    SCOPED_TRACE(EntryName(entry));
    Start(entry, keys);
    const std::vector<TSortElement> start = CurrentSet();
    gPassGaps.clear();
    gTraceHook = RecordPassGaps;
    RunEntry(entry);
    gTraceHook = nullptr;
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(IsPermutationOf(start));
    EXPECT_EQ(gPassGaps, GapsUpTo(kSize - 1, entry));
  }
}

TEST_F(InsertionSortsTest, HeldElementsArePutBackOnAbort) {
  struct Row {
    const char* Name;
    int Entry;
    std::vector<int> Keys;
    long AbortAtCall;
    std::vector<int> Expected;
  };
  const Row rows[] = {
      // compare, compare, hold the 1, move the 3 right (aborts): the 1 fills the hole
      {"64 rotating the 1 to the front", 64, {2, 3, 1}, 4, {2, 1, 3}},
      // pass with gap 2, then gap 1: hold the 2, move the 3 right (aborts)
      {"221 carrying the 2", 221, {2, 3, 1}, 10, {1, 2, 3}},
      // pairing, four reads, the comparison, the first write of the right pair (aborts)
      {"73 merging two pairs", 73, {3, 4, 1, 2}, 8, {1, 2, 3, 4}},
      // six calls of ordering, eight reads, the comparison, the first write (aborts)
      {"74 merging two quadruples", 74, {1, 2, 3, 8, 4, 5, 6, 7}, 16, {4, 5, 6, 7, 1, 2, 3, 8}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    Start(row.Entry, row.Keys);
    recorder.Start(row.AbortAtCall);
    RunEntry(row.Entry);
    recorder.Stop();
    EXPECT_EQ(Keys(), row.Expected);
  }
}

TEST_F(InsertionSortsTest, AbortAtAnyCallLeavesAPermutation) {
  const std::vector<int> small = {3, 7, 1, 7, 4, 2, 9, 1, 5, 3, 8};
  const std::vector<int> quadruples = {1, 2, 3, 8, 4, 5, 6, 7, 2, 9, 1, 5, 6, 3, 7};
  const std::vector<int> large = RandomKeys(200, 60, 7);
  constexpr long kEveryCall = 1;
  constexpr long kLargeStep = 997;  // a prime, so the abort points fall on every kind of step
  for (bool lokal : {false, true}) {
    for (int entry : kAllEntries) {
      const bool shellsort = std::find(std::begin(kShellsorts), std::end(kShellsorts), entry) !=
                             std::end(kShellsorts);
      if (lokal && !shellsort) continue;
      SCOPED_TRACE(EntryName(entry) + (lokal ? ", lokal" : ""));
      Ctl.CheckBox20.SetChecked(lokal);
      ExpectPermutationAfterEveryAbort(entry, small, kEveryCall);
      ExpectPermutationAfterEveryAbort(entry, quadruples, kEveryCall);
      ExpectPermutationAfterEveryAbort(entry, large, kLargeStep);
    }
  }
}

}  // namespace
}  // namespace ord::testing
