// Sqrt-Sort: the records its copies reach, stable sorting of every small size and of
// sets whose copies lie beyond 65535, and aborts at every call, also between phases.

#include "sorts/merge/entries.h"
#include "sorts/merge/sqrt_sort.h"

#include <string>
#include <vector>

#include "engine/run_state.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

constexpr int kSqrtSort = 247;

void RunEntry() {
  AlgorithmIndex = kSqrtSort;
  RunEntryFrom(MergeEntries(), kSqrtSort);
}

TEST(SqrtSortReach, TheRangeItsCopyAndTheCopysCopies) {
  const std::pair<int, int> rows[] = {
      {3, 3},          // binary insertion only
      {4, 4 + 2},      // lblock 2, the copy of two sorted in place
      {5, 5 + 4 + 2},  // more than ⌈1.5 · 5⌉ = 8
      {26, 26 + 8 + 4 + 2},
      {65535, 65535 + 256 + 16 + 4 + 2},
  };
  for (auto [n, reach] : rows) EXPECT_EQ(SqrtSortReach(0, n), reach) << n;
}

using SqrtSortTest = EngineTest;

TEST_F(SqrtSortTest, SortsStablyAtEverySmallSize) {
  for (int n = 2; n <= 80; ++n) {
    for (unsigned seed : {1u, 2u}) {
      SCOPED_TRACE("n " + std::to_string(n) + ", seed " + std::to_string(seed));
      StartRun(RandomKeys(n, seed == 1 ? 3 : 1000, seed + unsigned(n)));
      const std::size_t records = Elements.size();
      const std::vector<TSortElement> start = CurrentSet();
      RunEntry();
      EXPECT_TRUE(KeysSorted());
      EXPECT_TRUE(IsPermutationOf(start));
      EXPECT_TRUE(EqualKeysInStartOrder());
      EXPECT_EQ(Elements.size(), records);
    }
  }
}

// From 65259 elements on, the copies behind the set reach past position 65535.
TEST_F(SqrtSortTest, SortsSetsWhoseCopiesPass16Bits) {
  const std::vector<StartSet> cases = {
      {"65259", RandomKeys(65259, 60000, 7)},
      {"65535 few keys", RandomKeys(65535, 12, 8)},
      {"65535 reversed", Descending(65535)},
  };
  for (const StartSet& set : cases) {
    SCOPED_TRACE(set.Name);
    StartRun(set.Keys);
    const std::vector<TSortElement> start = CurrentSet();
    RunEntry();
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(IsPermutationOf(start));
    EXPECT_TRUE(EqualKeysInStartOrder());
  }
}

// [3, 1, 2, 2] aborted at call 7 once ended [2, 2, 2, 2]: the front lived only in the copy.
TEST_F(SqrtSortTest, AbortsAtEveryCallLeaveAPermutation) {
  const std::vector<StartSet> cases = {
      {"four", {3, 1, 2, 2}},
      {"five", {5, 3, 1, 4, 2}},
      {"seventeen", RandomKeys(17, 6, 3)},
      {"twenty-six", RandomKeys(26, 100, 4)},
      {"seventy", RandomKeys(70, 20, 5)},
  };
  for (const StartSet& set : cases) {
    SCOPED_TRACE(set.Name);
    AbortAtEveryCall([&] { StartRun(set.Keys); }, [&] { RunEntry(); });
  }
}

}  // namespace
}  // namespace ord::testing
