// The further in-place merges and the in-place mergesort of 116: every merge on every
// pair of small sorted runs (sorted, whole, stable where promised), their entries with
// every block-swap way, work-area sizes and block-size parameters, aborts at every
// call, the figures of the single steps, and the sets where 16-bit sums wrap.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/catalogue.h"
#include "engine/controls.h"
#include "engine/parameters.h"
#include "engine/run_state.h"
#include "engine/slot_table.h"
#include "engine/trace.h"
#include "sorts/common/binary_insertion_sort.h"
#include "sorts/merge/block_partition_merge.h"
#include "sorts/merge/decomposition_merge.h"
#include "sorts/merge/entries.h"
#include "sorts/merge/pivot_rotation_merges.h"
#include "sorts/merge/power_of_two_merges.h"
#include "sorts/merge/sqrt_block_merge.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

// Checks the merges at two levels: called directly on hand-built runs, and as whole sorts started
// through their entry numbers. A test loads keys with StartRun, sets the comparison, work area or
// block swap it needs, copies the set, runs the code and compares the result with that copy. Where
// exact steps matter, the recorder is started just before the call and its trace is compared with
// expected positions or with another routine's trace. Entry number, parameters, controls and abort
// flag are shared globals, so what one run sets can reach the next unless it is set again.
constexpr int kEntries[] = {80,  81,  89,  95,  105, 106, 107, 108, 109,
                            116, 135, 136, 142, 148, 157, 158, 159, 160};
constexpr int kBlockSwapOptions = 16;

// These three entries are checked for key order only; for the others ExpectSorted also demands
// that equal keys keep their start order.
bool Stable(int entry) { return entry != 89 && entry != 142 && entry != 116; }

// Needs a loaded set, since the slot table is reset for the current column count; callers
// therefore call StartRun first. The index is set before the reset and the run, so both happen
// under the entry being tested.
void RunEntry(int entry) {
  AlgorithmIndex = Word(entry);
  ResetSlotTable(ColumnCount());
  RunEntryFrom(MergeEntries(), entry);
}

void ChooseBlockSwap(int option, bool fast) {
  Ctl.RadioGroup7.SetItemIndex(option);
  Ctl.CheckBox23.SetChecked(fast);  // "schneller Blocktausch"
}

// A merge on lo..mid + mid+1..hi, as the top-down driver calls it.
struct MergeRow {
  const char* Name;
  // Both bounds are inclusive and mid is the last position of the left run, whatever convention
  // the wrapped merge itself has.
  std::function<void(int lo, int mid, int hi)> Merge;
  // Decides whether equal keys must also show rising start positions after the merge.
  bool Stable;
  bool EqualRunsOnly;  // 105 gets runs of equal length only
};

// The adapters hide differing conventions: SqrtBlockMerge and HalvingRotateMerge take the start of
// the right run, hence m + 1, while the others that take a middle get the end of the left one.
// IterativePowerMerge gets no middle at all, so it can only be given runs of equal length.
const std::vector<MergeRow>& Merges() {
  static const std::vector<MergeRow> rows = {
      {"DecompositionMerge", [](int l, int m, int h) { DecompositionMerge(Word(l), Word(m), Word(h)); }, true, false},
      {"MedianInsertMerge", [](int l, int m, int h) { MedianInsertMerge(l, m, h); }, true, false},
      {"SqrtBlockMerge", [](int l, int m, int h) { SqrtBlockMerge(l, m + 1, h); }, false, false},
      {"HalvingRotateMerge", [](int l, int m, int h) { HalvingRotateMerge(l, m + 1, h); }, true, false},
      {"IterativePowerMerge", [](int l, int, int h) { IterativePowerMerge(Word(l), Word(h)); }, true, true},
      {"RecursivePowerMerge", [](int l, int m, int h) { RecursivePowerMerge(Word(l), Word(m), Word(h)); }, true, false},
      {"BlockMerge", [](int l, int m, int h) { BlockPartitionMerge(l, m, h, BlockPartitionMode::Block); }, true, false},
      {"PartitionMerge", [](int l, int m, int h) { BlockPartitionMerge(l, m, h, BlockPartitionMode::Partition); }, true, false},
      {"ClosestPairMerge", [](int l, int m, int h) { ClosestPairMerge(l, m, h); }, true, false},
  };
  return rows;
}

// Every non-decreasing sequence of `length` keys from 0..maxKey.
std::vector<std::vector<int>> SortedRuns(int length, int maxKey) {
  std::vector<std::vector<int>> runs;
  // One buffer serves the whole recursion; push_back stores a copy, so later overwriting does not
  // change runs already collected.
  std::vector<int> run(std::size_t(length), 0);
  const std::function<void(int, int)> fill = [&](int at, int from) {
    if (at == length) {
      runs.push_back(run);
      return;
    }
    for (int k = from; k <= maxKey; ++k) {
      run[std::size_t(at)] = k;
      fill(at + 1, k);
    }
  };
  fill(0, 0);
  return runs;
}

using FurtherInPlaceMergesTest = EngineTest;

// Every pair of sorted runs of up to 5 keys from 0..2, at the start of the set and
// behind other elements, with the work areas and block-size parameters that change the
// merges' paths.
TEST_F(FurtherInPlaceMergesTest, EveryMergeJoinsEveryPairOfSmallRuns) {
  // Lengths 1 to 5 over three keys give 3 + 6 + 10 + 15 + 21 = 55 runs, so 3025 pairs per offset
  // and setting. Raising either limit makes the test grow with the square of that sum.
  constexpr int kLongest = 5;
  constexpr int kMaxKey = 2;
  for (const MergeRow& row : Merges()) {
    const std::string name = row.Name;
    std::vector<int> settings = {0};
    if (name == "DecompositionMerge") settings = {0, 1, 2, 5};
    if (name == "PartitionMerge") settings = {0, 2, 20};
    for (int setting : settings) {
      // Both parameters are assigned for every row, with 0 where the merge has no settings of its
      // own, so a value from the row before does not carry over.
      params::ExtraMemorySize = name == "DecompositionMerge" ? setting : 0;
      params::BlockSizeParameter = name == "PartitionMerge" ? setting : 0;
      int failures = 0;
      // Offset 0 catches merges that step below the start of the set; offset 3 catches wrong
      // position arithmetic that goes unnoticed when lo is 0.
      for (int offset : {0, 3}) {
        for (int left = 1; left <= kLongest; ++left) {
          for (int right = 1; right <= kLongest; ++right) {
            if (row.EqualRunsOnly && left != right) continue;
            for (const std::vector<int>& a : SortedRuns(left, kMaxKey)) {
              for (const std::vector<int>& b : SortedRuns(right, kMaxKey)) {
                // Key 9 is larger than every run key, so an element in front that gets drawn into
                // the merge shows up in the checks.
                std::vector<int> keys(std::size_t(offset), 9);  // not part of the merge
                keys.insert(keys.end(), a.begin(), a.end());
                keys.insert(keys.end(), b.begin(), b.end());
                StartRun(keys);
                // With plain comparisons the start position does not settle ties, so stability has
                // to come from the merge itself.
                UseStableCompare(false);
                const std::vector<TSortElement> start = CurrentSet();
                // For offset 3, left 2 and right 3 this is Merge(3, 4, 7): the left run is 3..4
                // and the right one 5..7.
                row.Merge(offset, offset + left - 1, offset + left + right - 1);
                const std::vector<TSortElement> now = CurrentSet();
                bool ok = IsPermutationOf(start);
                // The elements in front must be the same ones in the same places; a permutation
                // check alone would accept them being moved about.
                for (int p = 0; p < offset; ++p) ok = ok && SameElement(now[p], start[p]);
                for (int p = offset + 1; p < int(now.size()); ++p) {
                  const TSortElement& x = now[p - 1];
                  const TSortElement& y = now[p];
                  if (p - 1 < offset) continue;
                  ok = ok && x.Key <= y.Key;
                  if (row.Stable && x.Key == y.Key) ok = ok && x.StartPos < y.StartPos;
                }
                // Each failure is counted, but only the first three are printed with their keys,
                // so a broken merge does not flood the log with thousands of cases. The count is
                // checked once per setting.
                if (!ok && ++failures <= 3) {
                  std::string text;
                  for (int k : keys) text += std::to_string(k) + " ";
                  ADD_FAILURE() << name << " (setting " << setting << ") on " << text
                                << "| left " << left;
                }
              }
            }
          }
        }
      }
      EXPECT_EQ(failures, 0) << name << " (setting " << setting << ")";
    }
  }
}

const std::vector<StartSet>& SortCases() {
  static const std::vector<StartSet> cases = {
      {"two reversed", {2, 1}},
      {"two equal", {1, 1}},
      {"three", {5, 2, 4}},
      {"duplicates", {2, 1, 2, 1, 3, 2, 1, 3, 2, 2, 1}},
      {"three runs after a split", {8, 6, 5, 3, 4, 6, 6, 6, 2}},
      {"reversed", Descending(37)},
      {"all equal", std::vector<int>(9, 3)},
      {"random 90", RandomKeys(90, 15, 11)},
      {"random 128", RandomKeys(128, 400, 12)},
  };
  return cases;
}

// The start order is checked only if the caller asks for it and Stable(entry) agrees, so callers
// can pass true for unstable entries too.
void ExpectSorted(int entry, bool stable) {
  EXPECT_TRUE(KeysSorted());
  if (stable && Stable(entry)) {
    EXPECT_TRUE(EqualKeysInStartOrder());
  }
}

TEST_F(FurtherInPlaceMergesTest, EveryEntrySortsWithEveryBlockSwap) {
  for (int entry : kEntries) {
    const bool usesBlockSwap = HasFlag(Word(entry), kFlagBlockSwap);
    // Entries without the block-swap flag ignore the option, so they run once per set. The others
    // run 16 options, each plain and fast, on nine sets: 288 sorts per entry.
    const int options = usesBlockSwap ? kBlockSwapOptions : 1;
    for (int option = 0; option < options; ++option) {
      for (bool fast : {false, true}) {
        if (fast && !usesBlockSwap) continue;
        for (const StartSet& set : SortCases()) {
          SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name + ", block swap " +
                       std::to_string(option) + (fast ? " fast" : ""));
          StartRun(set.Keys);
          UseStableCompare(false);
          ChooseBlockSwap(option, fast);
          const std::vector<TSortElement> start = CurrentSet();
          RunEntry(entry);
          EXPECT_TRUE(IsPermutationOf(start));
          ExpectSorted(entry, true);
        }
      }
    }
  }
}

TEST_F(FurtherInPlaceMergesTest, StableComparisonAndParameters) {
  struct Row {
    const char* Name;
    int Entry;
    // LenW goes to ExtraMemorySize and Pardo to BlockSizeParameter. The value 70000 does not fit
    // in 16 bits, and 200 exceeds the largest set of 128 elements.
    int LenW, Pardo;
    bool StableCompareOn;
  };
  const Row rows[] = {
      {"80 with a work area of 1", 80, 1, 0, false},
      {"80 with a work area of 4", 80, 4, 0, false},
      {"80 with a work area beyond the set", 80, 70000, 0, false},
      {"135 with a work area of 3", 135, 3, 0, false},
      {"108 with block-size parameter 5", 108, 0, 5, false},
      {"159 with block-size parameter as large as the set", 159, 0, 200, false},
      {"105 comparing stably", 105, 0, 0, true},
      {"107 comparing stably", 107, 0, 0, true},
      {"116 comparing stably", 116, 0, 0, true},
      {"136 comparing stably", 136, 0, 0, true},
      {"158 comparing stably", 158, 0, 0, true},
  };
  for (const Row& row : rows) {
    for (const StartSet& set : SortCases()) {
      SCOPED_TRACE(std::string(row.Name) + " on " + set.Name);
      StartRun(set.Keys);
      // The second argument says whether the entry offers stable comparison; it is read from the
      // entry's own flags instead of being repeated in the table.
      UseStableCompare(row.StableCompareOn, HasFlag(Word(row.Entry), kFlagStableCompare));
      params::ExtraMemorySize = row.LenW;
      params::BlockSizeParameter = row.Pardo;
      const std::vector<TSortElement> start = CurrentSet();
      RunEntry(row.Entry);
      EXPECT_TRUE(IsPermutationOf(start));
      ExpectSorted(row.Entry, true);
    }
  }
}

TEST_F(FurtherInPlaceMergesTest, AbortsAtEveryCallLeaveAPermutation) {
  struct Row {
    int Entry;
    int LenW;
    int Option;
  };
  std::vector<Row> rows;
  for (int entry : kEntries) rows.push_back({entry, 0, 0});
  // Beyond one row per entry, entry 80 is aborted under more block swaps, and 80 and 135 with
  // small work areas, where elements may be waiting outside the set when the abort comes.
  for (int option : {3, 6, 9, 12, 15}) rows.push_back({80, 0, option});
  for (int lenW : {1, 2, 5}) {
    rows.push_back({80, lenW, 0});
    rows.push_back({135, lenW, 7});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE("entry " + std::to_string(row.Entry) + ", lenW " + std::to_string(row.LenW) +
                 ", block swap " + std::to_string(row.Option));
    AbortAtEveryCall(
        [&] {
          // The seed is the entry number, so all rows of entry 80 start from the same 26 keys and
          // differ only in work area and block swap.
          StartRun(RandomKeys(26, 7, unsigned(row.Entry)));
          params::ExtraMemorySize = row.LenW;
          ChooseBlockSwap(row.Option, row.Option == 9);
        },
        [&] { RunEntry(row.Entry); }, {.Step = 2, .CallLimit = 200000});
  }
}

TEST_F(FurtherInPlaceMergesTest, DecompositionMergeAbortedInsideItsWorkArea) {
  // [3, 2] with lenW 1: call 4 comes while 3 waits in AuxElements; it once stayed there
  // and [2, 2] was left.
  for (long call = 1; call <= 8; ++call) {
    SCOPED_TRACE("abort at call " + std::to_string(call));
    StartRun({3, 2});
    params::ExtraMemorySize = 1;
    const std::vector<TSortElement> start = CurrentSet();
    // The argument is the number of the call at which the run is aborted, so the loop covers call
    // 4 and its neighbours.
    recorder.Start(call);
    RunEntry(80);
    recorder.Stop();
    // Cleared by hand so that the abort does not reach into the next pass. Only the permutation is
    // checked, since an aborted sort need not be sorted.
    AbortRequested = false;
    EXPECT_TRUE(IsPermutationOf(start));
  }
}

TEST_F(FurtherInPlaceMergesTest, DecompositionMergeFigures) {
  // The backward buffered merge steps below lo = 0 ([2, 3, 1], lenW 1: the right run
  // goes through the buffer), and a work area as large as the shorter run merges
  // without any rotation, one that is too small rotates.
  struct Row {
    const char* Name;
    std::vector<int> Keys;
    int Mid;
    int LenW;
    // Equals the length of the buffered run: in the second row the left run 1, 4, 6 is the shorter
    // one and fits lenW 3, so three elements move.
    long BufferMoves;
  };
  const Row rows[] = {
      {"right run buffered at the start of the set", {2, 3, 1}, 1, 1, 1},
      {"left run buffered", {1, 4, 6, 2, 3, 5, 7, 8}, 2, 3, 3},
      {"right run buffered", {1, 4, 6, 7, 8, 2, 3}, 4, 2, 2},
      {"rotations only", {1, 4, 6, 7, 8, 2, 3}, 4, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    StartRun(row.Keys);
    UseStableCompare(false);
    params::ExtraMemorySize = row.LenW;
    // Fixes the block swap so that a rotation leaves reads in the trace; the zero counts below
    // prove the absence of rotations only under this option.
    Ctl.RadioGroup7.SetItemIndex(0);
    recorder.Start();
    DecompositionMerge(0, Word(row.Mid), Word(row.Keys.size() - 1));
    recorder.Stop();
    EXPECT_TRUE(KeysSorted());
    EXPECT_EQ(recorder.CountOf(TraceOp::MoveToBuffer), row.BufferMoves);
    if (row.LenW > 0) {
      EXPECT_EQ(recorder.CountOf(TraceOp::Read), 0);  // option 0 rotates through reads
      EXPECT_EQ(recorder.CountOf(TraceOp::Swap), 0);
    } else {
      EXPECT_GT(recorder.CountOf(TraceOp::Read) + recorder.CountOf(TraceOp::Swap), 0);
    }
  }
}

TEST_F(FurtherInPlaceMergesTest, SingleStepFigures) {
  UseStableCompare(false);
  {
    SCOPED_TRACE("a left run of one element: one scan, one rotation");
    StartRun({5, 1, 2, 3, 4, 6});
    recorder.Start();
    MedianInsertMerge(0, 0, 5);
    recorder.Stop();
    // The 5 at position 0 is compared with 1, 2, 3, 4 and then 6, which ends the scan. Position 0
    // in every pair shows that nothing moves before the scan is over.
    EXPECT_EQ(recorder.VisibleComparisons(), (Pairs{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
    EXPECT_TRUE(KeysSorted());
  }
  {
    SCOPED_TRACE("halving rotation of two elements: one compare-exchange");
    StartRun({2, 1});
    recorder.Start();
    HalvingRotateMerge(0, 1, 1);
    recorder.Stop();
    // Either kind of comparison is accepted, but there must be exactly one in total.
    EXPECT_EQ(recorder.VisibleComparisons().size() + recorder.CountOf(TraceOp::KeyCompare), 1u);
    EXPECT_EQ(recorder.PairsOf(TraceOp::Swap), (Pairs{{0, 1}}));
  }
  {
    SCOPED_TRACE("closest pair with equal centre keys: no search, p and q over equal keys");
    StartRun({1, 2, 2, 5, 2, 2, 6});
    recorder.Start();
    // The centres are (0 + 3 + 1) / 2 = 2 and (3 + 1 + 6) / 2 = 5, both with key 2. Position 3
    // holds 5, so p stays at 2, while q moves left over the equal key to 4.
    ClosestPairMerge(0, 3, 6);
    recorder.Stop();
    const Pairs compared = recorder.VisibleComparisons();
    ASSERT_GE(compared.size(), 2u);
    EXPECT_EQ(compared[0], (std::pair<int, int>{2, 5}));  // NotEqual of the centres
    EXPECT_EQ(compared[1], (std::pair<int, int>{2, 4}));  // Greater(p, q)
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(EqualKeysInStartOrder());
  }
}

// The search read literally: spirals from the centres, the first strictly nearer pair
// (by the full key difference), then p over equal keys to the right and q to the left.
std::pair<int, int> LiterallySearchedPair(const std::vector<int>& k, int lo, int mid, int hi) {
  // The left centre rounds up and the right one down. This matches the side each spiral turns to
  // first, so with as many steps as the run has elements it visits every position once and never
  // leaves the run.
  const int c1 = (lo + mid + 1) / 2, c2 = (mid + 1 + hi) / 2;
  int p = c1, q = c2;
  const auto distance = [&](int y, int x) { return std::abs(k[y] - k[x]); };
  if (k[c1] != k[c2]) {
    int best = distance(c1, c2);
    bool done = false;
    for (int ty = 1; ty <= mid - lo + 1 && !done; ++ty) {
      // Integer division gives the offsets 0, -1, +1, -2, +2 and so on. For lo 0 and mid 3 the
      // centre is 2 and the order 2, 1, 3, 0.
      const int y = c1 + (ty % 2 == 1 ? 1 : -1) * ty / 2;
      for (int tx = 1; tx <= hi - mid; ++tx) {
        // Mirrored: the offsets are 0, +1, -1, +2. The first is 0 because -1 / 2 truncates towards
        // zero.
        const int x = c2 + (tx % 2 == 1 ? -1 : 1) * tx / 2;
        // Strictly smaller, so among equally near pairs the one met first stays; with <= the
        // expected positions would differ.
        if (distance(y, x) < best) {
          p = y;
          q = x;
          best = distance(y, x);
          if (best == 0) {
            // The break leaves only the inner loop; this flag ends the outer one too, as no pair
            // can be nearer than 0.
            done = true;
            break;
          }
        }
      }
    }
  }
  while (p < mid && k[p] == k[p + 1]) ++p;
  while (q > mid + 1 && k[q - 1] == k[q]) --q;
  return {p, q};
}

TEST_F(FurtherInPlaceMergesTest, ClosestPairIsTheOneTheSpiralsFindFirst) {
  // The pair shows as the second visible comparison, Greater(p, q). Keys 65536 and more
  // apart once made a distance cut to 16 bits pick a pair that is not the closest, and
  // the range was left unsorted.
  for (unsigned seed = 1; seed <= 400; ++seed) {
    const int left = 1 + int(seed % 23), right = 1 + int((seed / 3) % 19);
    // Every fourth seed spreads the keys over 70000, so a difference such as 65537 can occur,
    // which cut to 16 bits would look like 1. The other seeds use at most 60 different keys, which
    // brings many ties.
    const int spread = seed % 4 == 0 ? 70000 : 1 + int(seed % 60);  // a span past 16 bits too
    std::vector<int> a = RandomKeys(left, spread, seed), b = RandomKeys(right, spread, seed + 1000);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    std::vector<int> keys = {0};  // the runs start behind one other element
    keys.insert(keys.end(), a.begin(), a.end());
    keys.insert(keys.end(), b.begin(), b.end());
    const int lo = 1, mid = left, hi = left + right;
    // With equal centre keys there is no search, so such a seed would say nothing about the
    // spirals.
    if (keys[(lo + mid + 1) / 2] == keys[(mid + 1 + hi) / 2]) continue;
    SCOPED_TRACE("seed " + std::to_string(seed));
    StartRun(keys);
    UseStableCompare(false);
    recorder.Start();
    ClosestPairMerge(lo, mid, hi);
    recorder.Stop();
    const Pairs compared = recorder.VisibleComparisons();
    // Stops the test here if the trace is too short, because the next line reads its second
    // element.
    ASSERT_GE(compared.size(), 2u);
    EXPECT_EQ(compared[1], LiterallySearchedPair(keys, lo, mid, hi));
    EXPECT_TRUE(KeysSorted());
  }
}

TEST_F(FurtherInPlaceMergesTest, RecursivePowerMergeBelow32IsOneBinaryInsertionSort) {
  const std::vector<int> keys = {3, 7, 9, 12, 20, 25, 1, 2, 8, 8, 13, 30, 31};
  StartRun(keys);
  recorder.Start();
  RecursivePowerMerge(0, 5, 12);
  recorder.Stop();
  // Copied out before the recorder starts again for the second run. Range 0..12 holds 13 elements,
  // so the whole merge must leave the same calls, in the same order, as the plain sort on the same
  // keys.
  const std::vector<TracedCall> merged = recorder.Calls();
  StartRun(keys);
  recorder.Start();
  BinaryInsertionSort(0, 12, 1, kWithMoves);
  recorder.Stop();
  EXPECT_EQ(merged, recorder.Calls());
}

TEST_F(FurtherInPlaceMergesTest, PowerLevelIsTheFloorOfTheBinaryLogarithm) {
  for (int len = 1; len <= 65535; ++len) {
    // Counts up while the next power of two still fits: 31 gives 4, 32 gives 5, and 65535 gives 15
    // because 2 << 15 is already 65536.
    int floor = 0;
    while ((2 << floor) <= len) ++floor;
    ASSERT_EQ(PowerLevel(len), floor) << "len " << len;
  }
}

TEST_F(FurtherInPlaceMergesTest, SetsWhereSixteenBitSumsWrap) {
  // 105 at even n >= 32768: lo + s + 2^(k+1) once wrapped to 0 and the selection compared
  // outside the range; the natural twins and the other merges on the largest sets.
  struct Row {
    int Entry;
    int Columns;
  };
  const Row rows[] = {{105, 32768}, {105, 65534}, {80, 65535}, {109, 65535}, {157, 65535}};
  for (const Row& row : rows) {
    SCOPED_TRACE("entry " + std::to_string(row.Entry) + " on " + std::to_string(row.Columns));
    // At most 30000 different keys for at least 32768 elements, so duplicates are certain and the
    // check of their start order has something to test.
    StartRun(RandomKeys(row.Columns, 30000, unsigned(row.Entry)));
    UseStableCompare(false);
    const std::vector<TSortElement> start = CurrentSet();
    RunEntry(row.Entry);
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(IsPermutationOf(start));
    // Asked for directly, without Stable(), because every entry in this table is one of the stable
    // ones; an unstable entry added here would need ExpectSorted instead.
    EXPECT_TRUE(EqualKeysInStartOrder());
  }
}

}  // namespace
}  // namespace ord::testing
