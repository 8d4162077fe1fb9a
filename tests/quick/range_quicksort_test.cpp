// The range quicksort used by entries 178-180, the start sets and the merges.

#include "sorts/common/range_quicksort.h"

#include <random>

#include "engine/controls.h"
#include "engine/run_state.h"
#include "engine/trace.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

// Checks QuicksortRange three ways: the exact calls it makes on ranges of at most two elements,
// the sorted permutation it leaves in three modes, and the effect of its step limit. For the exact
// calls, Record is hooked in around the sort and turns each traced call into a line of gTrace,
// which is then compared with the expected list.
class RangeQuicksortTest : public EngineTest {};

std::vector<std::string> gTrace;
void Record(TraceOp op, int a, int b) {
  gTrace.push_back(std::string(1, char(op)) + " " + std::to_string(a) + " " + std::to_string(b));
}

TEST_F(RangeQuicksortTest, TinyRanges) {
  struct Row {
    const char* name;
    std::vector<int> keys;
    // Both bounds are inclusive: 1, 1 is one element, and 2, 1 is empty; neither may trace a call.
    Word lo, hi;
    std::vector<std::string> trace;
  } rows[] = {
      {"two in order", {1, 2}, 0, 1, {"K 0 0"}},
      {"two reversed", {2, 1}, 0, 1, {"K 0 0", "S 0 1"}},
      {"one element", {2, 1}, 1, 1, {}},
      {"empty (hi < lo)", {2, 1, 3}, 2, 1, {}},
  };
  // The expected traces hold with this box off.
  Ctl.CheckBox22.SetChecked(false);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SetKeys(r.keys);
    gTrace.clear();
    gTraceHook = &Record;
    QuicksortRange(r.lo, r.hi, QuicksortMode::LeftFirst, kInteractive, kNoStepLimit);
    gTraceHook = nullptr;
    EXPECT_EQ(gTrace, r.trace);
  }
}

TEST_F(RangeQuicksortTest, AllModesSortAndEqualKeysAreNotExchanged) {
  std::mt19937 gen(5);
  std::vector<int> keys(400);
  // 400 keys from 50 values guarantee many duplicates; the generator's fixed seed repeats them on
  // every run.
  for (int& k : keys) k = 1 + int(gen() % 50);
  for (QuicksortMode mode : {QuicksortMode::LeftFirst, QuicksortMode::RightFirst, QuicksortMode::SmallerFirst}) {
    SCOPED_TRACE(int(mode));
    SetKeys(keys);
    const auto start = CurrentSet();
    QuicksortRange(0, 399, mode, kInteractive, kNoStepLimit);
    EXPECT_TRUE(KeysSorted());
    EXPECT_TRUE(IsPermutationOf(start));

    SetKeys(std::vector<int>(64, 5));
    // Exchanges made by the random sort above must not count here.
    SwapCount = 0;
    QuicksortRange(0, 63, mode, kInteractive, kNoStepLimit);
    EXPECT_EQ(SwapCount, 0);  // plain comparison leaves equal keys alone
  }
}

TEST_F(RangeQuicksortTest, StepLimitStopsEarlyAndNoLimitSortsTheLargestSet) {
  SetKeys(Descending(300));
  // Three steps cannot order 300 descending keys, so an unsorted set shows that the limit took
  // effect.
  QuicksortRange(0, 299, QuicksortMode::SmallerFirst, kSilent, 3);
  EXPECT_FALSE(KeysSorted());

  // More than 65535 steps are needed here: the "no limit" value must not stop it.
  std::vector<int> keys(kMaxElements);
  std::mt19937 gen(9);
  for (int& k : keys) k = 1 + int(gen() % 1000);
  SetKeys(keys);
  QuicksortRange(0, Word(kMaxElements - 1), QuicksortMode::SmallerFirst, kSilent, kNoStepLimit);
  EXPECT_TRUE(KeysSorted());
}

}  // namespace
}  // namespace ord::testing
