// Grailsort and its two merges in the drivers: stable sorting with every block-swap
// way on sets with a buffer, without one and with very few distinct keys, sets large
// enough that the block sizes pass 16 bits, and aborts at every call.

#include "sorts/merge/entries.h"
#include "sorts/merge/grailsort.h"

#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/run_state.h"
#include "engine/slot_table.h"
#include "engine/trace.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

constexpr int kGrailsorts[] = {49, 50, 51};
constexpr int kStableComparing[] = {98, 151};  // the entries that offer "stabil vergleichen"
constexpr int kAllEntries[] = {49, 50, 51, 98, 99, 151, 152};
constexpr int kBlockSwapOptions = 16;

// As the catalogue leaves it for these entries (none but 98 and 151 offers "stabil
// vergleichen"): plain comparisons.
void RunEntry(int entry) {
  UseStableCompare(false);
  AlgorithmIndex = Word(entry);
  ResetSlotTable(ColumnCount());
  RunEntryFrom(MergeEntries(), entry);
}

void ChooseBlockSwap(int option, bool fast) {
  Ctl.RadioGroup7.SetItemIndex(option);
  Ctl.CheckBox23.SetChecked(fast);
}

// n elements with `distinct` different keys, the keys shuffled by the seed.
std::vector<int> FewKeys(int n, int distinct, unsigned seed) { return RandomKeys(n, distinct, seed); }

// Sets for each path of the sort: n < 4, fewer than four distinct keys, no buffer (with
// and without half of the keys lent as one), the buffered path, an odd rest.
const std::vector<StartSet>& SortCases() {
  static const std::vector<StartSet> cases = {
      {"two reversed", {2, 1}},
      {"three", {3, 1, 2}},
      {"one key, four", {7, 7, 7, 7}},
      {"one key, 37", std::vector<int>(37, 7)},
      {"two keys", FewKeys(45, 2, 1)},
      {"three keys", FewKeys(60, 3, 2)},
      {"four keys", FewKeys(33, 4, 3)},
      {"six keys", FewKeys(150, 6, 4)},
      {"twenty keys", FewKeys(300, 20, 5)},
      {"buffered 100", RandomKeys(100, 1000, 6)},
      {"buffered 301", RandomKeys(301, 5000, 7)},
      {"reversed", Descending(70)},
      {"sorted", Ascending(64)},
  };
  return cases;
}

using GrailsortTest = EngineTest;

TEST_F(GrailsortTest, EveryEntrySortsStablyWithEveryBlockSwap) {
  for (int option = 0; option < kBlockSwapOptions; ++option) {
    for (bool fast : {false, true}) {
      for (int entry : kAllEntries) {
        for (const StartSet& set : SortCases()) {
          SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name + ", block swap " +
                       std::to_string(option) + (fast ? " fast" : ""));
          StartRun(set.Keys);
          ChooseBlockSwap(option, fast);
          const std::vector<TSortElement> start = CurrentSet();
          RunEntry(entry);
          EXPECT_TRUE(KeysSorted());
          EXPECT_TRUE(IsPermutationOf(start));
          EXPECT_TRUE(EqualKeysInStartOrder());
        }
      }
    }
  }
}

// One distinct key made the pair step exchange with position -1.
TEST_F(GrailsortTest, FewDistinctKeysStayInsideTheSet) {
  for (int entry : kGrailsorts) {
    for (int n = 4; n <= 40; ++n) {
      for (int distinct : {1, 2, 3}) {
        SCOPED_TRACE("entry " + std::to_string(entry) + ", n " + std::to_string(n) + ", keys " +
                     std::to_string(distinct));
        std::vector<int> keys(n);
        for (int i = 0; i < n; ++i) keys[i] = 7 + (i * 5) % distinct;
        StartRun(keys);
        const std::vector<TSortElement> start = CurrentSet();
        recorder.Start();
        RunEntry(entry);
        recorder.Stop();
        for (const TracedCall& c : recorder.Calls()) {
          if (c.Op != TraceOp::Swap && c.Op != TraceOp::VisibleCompare && c.Op != TraceOp::Move) continue;
          ASSERT_TRUE(c.A >= 0 && c.A < n && c.B >= 0 && c.B < n) << c.A << ", " << c.B;
        }
        EXPECT_TRUE(KeysSorted());
        EXPECT_TRUE(IsPermutationOf(start));
        EXPECT_TRUE(EqualKeysInStartOrder());
      }
    }
  }
}

// From n = 16385 lblock² passes 65535, from 33155 2·LL does, and cbuf·found and lkeys²
// overflow on the paths without a buffer.
TEST_F(GrailsortTest, LargeSetsSortStably) {
  const std::vector<StartSet> cases = {
      {"16385, many keys", RandomKeys(16385, 60000, 21)},
      {"33155, five keys", FewKeys(33155, 5, 22)},
      {"65535, 40 keys", FewKeys(65535, 40, 23)},
      {"65535, many keys", RandomKeys(65535, 65535, 24)},
  };
  for (const StartSet& set : cases) {
    for (int entry : {49, 50, 51}) {
      SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name);
      StartRun(set.Keys);
      const std::vector<TSortElement> start = CurrentSet();
      RunEntry(entry);
      EXPECT_TRUE(KeysSorted());
      EXPECT_TRUE(IsPermutationOf(start));
      EXPECT_TRUE(EqualKeysInStartOrder());
    }
  }
}

TEST_F(GrailsortTest, MergesWithoutBufferSortStablyWithStableComparison) {
  for (int entry : kStableComparing) {
    for (bool stable : {false, true}) {
      SCOPED_TRACE("entry " + std::to_string(entry) + (stable ? ", stable comparison" : ""));
      StartRun(RandomKeys(500, 30, 31));
      const std::vector<TSortElement> start = CurrentSet();
      UseStableCompare(stable, /*offered=*/true);
      AlgorithmIndex = Word(entry);
      ResetSlotTable(ColumnCount());
      RunEntryFrom(MergeEntries(), entry);
      EXPECT_TRUE(KeysSorted());
      EXPECT_TRUE(IsPermutationOf(start));
      EXPECT_TRUE(EqualKeysInStartOrder());
    }
  }
}

TEST_F(GrailsortTest, AbortsAtEveryCallLeaveAPermutation) {
  const std::vector<StartSet> cases = {
      {"one key", std::vector<int>(9, 7)},
      {"three keys", FewKeys(20, 3, 41)},
      {"no buffer", FewKeys(40, 6, 42)},
      {"buffered", RandomKeys(30, 100, 43)},
  };
  for (int option : {0, 5, 10, 15}) {
    for (int entry : kAllEntries) {
      for (const StartSet& set : cases) {
        SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name + ", block swap " +
                     std::to_string(option));
        AbortAtEveryCall(
            [&] {
              StartRun(set.Keys);
              ChooseBlockSwap(option, option == 10);
            },
            [&] { RunEntry(entry); }, {.Step = 3});
      }
    }
  }
}

TEST_F(GrailsortTest, CompareWordsOrdersTheLow16BitsUnsigned) {
  struct Row {
    std::int32_t x, y;
    int expected;
  };
  const Row rows[] = {{1, 2, -1}, {2, 1, 1}, {5, 5, 0}, {65535, 0, 1}, {65536, 1, -1}, {-1, 1, 1}};
  for (const Row& r : rows) EXPECT_EQ(CompareWords(r.x, r.y), r.expected) << r.x << " vs " << r.y;
}

}  // namespace
}  // namespace ord::testing
