// The sixteen ways of exchanging two adjacent blocks and the helpers they share.

#include "sorts/common/block_swap.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/trace.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

// Valid options are 0..15; the test of unknown options deliberately steps one past each end, to -1
// and 16.
constexpr int kOptionCount = 16;
constexpr bool kFastStates[] = {false, true};  // CheckBox23 "schneller Blocktausch"
// No count of moves or swaps can be negative, so -1 cannot be mistaken for an expected figure.
constexpr std::int64_t kNotFixed = -1;

class BlockSwapTest : public EngineTest {
 protected:
  // Keys 1..total at positions 0..total-1; counters and abort flag cleared.
  void DistinctSet(int total) {
    SetKeys(Ascending(total));
    // The cost checks read totals of a single exchange, so whatever earlier cases counted has to
    // go first.
    ResetCounters();
    AbortRequested = false;
  }
  // Sets both controls every time, because a choice stays in force until the next one and would
  // otherwise leak into the following case.
  static void Choose(int option, bool fast) {
    Ctl.RadioGroup7.SetItemIndex(option);
    Ctl.CheckBox23.SetChecked(fast);
  }
  // Turns lengths into the positions BlockSwap takes: start of A, start of B and the inclusive
  // last position of B. First 3, n 2, m 4 gives 3, 5, 8, so A is 3..4 and B is 5..8.
  static void SwapBlocks(int first, int n, int m) {
    BlockSwap(Word(first), Word(first + n), Word(first + n + m - 1));
  }
};

// `set` with first..first+n+m-1 rotated so that its last m elements lead.
std::vector<TSortElement> Rotated(std::vector<TSortElement> set, int first, int n, int m) {
  // The middle iterator names the element that will lead, and the end is exclusive: 1 2 3 4 5 with
  // first 0, n 2, m 3 becomes 3 4 5 1 2. The set was passed by value, so the caller's copy keeps
  // its order.
  std::rotate(set.begin() + first, set.begin() + first + n, set.begin() + first + n + m);
  return set;
}

// Compares the whole set, not just the exchanged range, so a write to a neighbour fails as well.
// The four-iterator form of std::equal also reports sets of different sizes as different.
bool SameElements(const std::vector<TSortElement>& expected) {
  const std::vector<TSortElement> now = CurrentSet();
  return std::equal(now.begin(), now.end(), expected.begin(), expected.end(), SameElement);
}

std::string Case(int option, bool fast, int first, int n, int m) {
  return "option " + std::to_string(option) + (fast ? " (schneller Blocktausch)" : "") +
         ", first " + std::to_string(first) + ", n " + std::to_string(n) + ", m " +
         std::to_string(m);
}

// --- trace hooks ---
std::vector<std::string> gTrace;
// Writes a call as its operation's letter and its positions, such as "R5" or "M1,3"; operations
// outside the two lists below show one position. Lines pile up in gTrace across runs, so a test
// clears it before installing this hook.
void Record(TraceOp op, int a, int b) {
  std::string line(1, char(op));
  if (op != TraceOp::CopyRecord && op != TraceOp::KeyCompare) line += std::to_string(a);
  if (op == TraceOp::Move || op == TraceOp::Swap || op == TraceOp::VisibleCompare ||
      op == TraceOp::MoveToBuffer)
    line += "," + std::to_string(b);
  gTrace.push_back(line);
}

int gHighestIndex = 0;
// Takes both arguments of every operation and only ever raises the mark, so a test must set it
// back to 0 before its run.
void NoteHighestIndex(TraceOp, int a, int b) { gHighestIndex = std::max({gHighestIndex, a, b}); }

// Placement of the range: its first position and how many elements stand behind it.
struct Placement {
  int first;
  int tail;
};
// In the first placement the range is the entire set; in the second it has three elements before
// it and two behind, which must come through unchanged.
constexpr Placement kPlacements[] = {{0, 0}, {3, 2}};
constexpr int kMaxLength = 12;

TEST_F(BlockSwapTest, EveryOptionRotatesEverySplit) {
  for (int option = 0; option < kOptionCount; ++option)
    for (bool fast : kFastStates)
      for (const Placement& at : kPlacements)
        for (int length = 2; length <= kMaxLength; ++length)
          for (int n = 1; n < length; ++n) {
            // Lengths 2 to 12 give 66 splits, each run at both placements, with and without the
            // fast exchange.
            const int m = length - n;
            DistinctSet(at.first + length + at.tail);
            // Has to be computed before SwapBlocks, since CurrentSet reads the set as it stands.
            const std::vector<TSortElement> expected = Rotated(CurrentSet(), at.first, n, m);
            Choose(option, fast);
            SwapBlocks(at.first, n, m);
            EXPECT_TRUE(SameElements(expected)) << Case(option, fast, at.first, n, m);
          }
}

// "option. tauschen" would decline every exchange of an ascending pair; the exchanges
// that only carry blocks are made all the same, with no comparison.
TEST_F(BlockSwapTest, OptionalSwappingDoesNotStopTheExchange) {
  constexpr int kFirst = 2, kTail = 1, kLongest = 8;
  for (int option = 0; option < kOptionCount; ++option)
    for (bool fast : kFastStates)
      for (int length = 2; length <= kLongest; ++length)
        for (int n = 1; n < length; ++n) {
          const int m = length - n;
          DistinctSet(kFirst + length + kTail);
          const std::vector<TSortElement> expected = Rotated(CurrentSet(), kFirst, n, m);
          Choose(option, fast);
          Ctl.CheckBox17.SetChecked(true);
          SwapBlocks(kFirst, n, m);
          EXPECT_TRUE(SameElements(expected)) << Case(option, fast, kFirst, n, m);
          EXPECT_EQ(CompareCount, 0) << Case(option, fast, kFirst, n, m);
        }
}

// Aborting at the K-th primitive call, for every K the operation reaches, must leave
// the set a permutation of the start set: no element may stay behind in a held record.
TEST_F(BlockSwapTest, AbortAtAnyCallLeavesAPermutation) {
  // The operation is kept apart from the set it needs, so that the set can be laid afresh before
  // each aborted attempt.
  struct AbortCase {
    std::string name;
    int total;
    std::function<void()> run;
  };
  constexpr int kFirst = 3, kTail = 2;
  struct Split {
    int n, m;
  };
  // Covers single-element blocks on either side, equal blocks, coprime lengths such as 3 and 4,
  // and lengths with a common divisor such as 6 and 4, where the rotation falls into several
  // cycles.
  constexpr Split kSplits[] = {{1, 5}, {5, 1}, {2, 4}, {4, 2}, {3, 3}, {3, 4},
                               {4, 3}, {3, 5}, {5, 3}, {2, 7}, {6, 4}};
  // The helpers are also run on their own. ReverseRange is taken in its drawn form because the
  // other form makes no recorded call at which it could be aborted.
  std::vector<AbortCase> cases = {
      {"RotateLeftByOne(3, 9)", 12, [] { RotateLeftByOne(3, 9); }},
      {"RotateRightByOne(3, 9)", 12, [] { RotateRightByOne(3, 9); }},
      {"CycleThreeBlocks(1, 4, 4, 8)", 12, [] { CycleThreeBlocks(1, 4, 4, 8); }},
      {"SwapEqualBlocks(1, 4, 6)", 12, [] { SwapEqualBlocks(1, 4, 6); }},
      {"ReverseRange(2, 9, drawn)", 12, [] { ReverseRange(2, 9, kDraw); }},
  };
  for (int option = 0; option < kOptionCount; ++option)
    for (bool fast : kFastStates)
      for (const Split& s : kSplits)
        cases.push_back({Case(option, fast, kFirst, s.n, s.m), kFirst + s.n + s.m + kTail,
                         [=] {
                           // The controls are set when the case runs, not when it is listed;
                           // otherwise all cases would run with the last choice made. The values
                           // are captured by copy because the loop variables are gone by then.
                           Choose(option, fast);
                           SwapBlocks(kFirst, s.n, s.m);
                         }});

  constexpr long kCallLimit = 10000;
  for (const AbortCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fatal assertion inside a called function returns only from that function; this wrapper
    // ends the test as well, so later cases do not run after it.
    ASSERT_NO_FATAL_FAILURE(AbortAtEveryCall([&] { DistinctSet(c.total); }, c.run,
                                             {.CallLimit = kCallLimit}));
  }
}

TEST_F(BlockSwapTest, EmptyBlockOrUnknownOptionDoesNothing) {
  struct Row {
    const char* name;
    int first, mid, last;
  };
  // A is empty when mid equals first, B when mid is last + 1, as in 3, 8, 7. In the row at 0, the
  // end of A would lie below position zero.
  constexpr Row kRows[] = {{"A empty", 3, 3, 7}, {"B empty", 3, 8, 7}, {"A empty at 0", 0, 0, 4}};
  for (int option = -1; option <= kOptionCount; ++option)
    for (bool fast : kFastStates)
      for (const Row& row : kRows) {
        DistinctSet(10);
        const std::vector<TSortElement> start = CurrentSet();
        Choose(option, fast);
        recorder.Start();
        BlockSwap(Word(row.first), Word(row.mid), Word(row.last));
        recorder.Stop();
        EXPECT_TRUE(SameElements(start)) << row.name << ", option " << option;
        // Stricter than an unchanged set: exchanging and then restoring elements would fail here.
        EXPECT_EQ(recorder.Count(), 0) << row.name << ", option " << option;
      }
  // Every row above has an empty block, which alone is reason to do nothing. Here both blocks hold
  // elements, so only the unknown option can hold the exchange back.
  for (int option : {-1, kOptionCount}) {
    DistinctSet(10);
    const std::vector<TSortElement> start = CurrentSet();
    Choose(option, false);
    SwapBlocks(2, 3, 4);
    EXPECT_TRUE(SameElements(start)) << "option " << option;
    EXPECT_EQ(MoveCount + SwapCount, 0) << "option " << option;
  }
}

TEST_F(BlockSwapTest, FastExchangeOfEqualBlocksIsNSwapsForEveryOption) {
  for (int option = 0; option < kOptionCount; ++option)
    for (int n = 1; n <= 5; ++n) {
      // One element stands before the blocks and two behind. For n = 3 the fast exchange costs 3
      // swaps, where option 0 without it costs 9 moves.
      DistinctSet(2 * n + 3);
      Choose(option, true);
      SwapBlocks(1, n, n);
      EXPECT_EQ(SwapCount, n) << Case(option, true, 1, n, n);
      EXPECT_EQ(MoveCount, 0) << Case(option, true, 1, n, n);
    }
}

// Moves and swaps of each way for A of n and B of m elements, L = n + m, g = gcd(n, m)
// (the number of cycles of the rotation). kNotFixed: only the other figure is fixed.
struct Cost {
  std::int64_t moves;
  std::int64_t swaps;
};
// The figures hold with the fast exchange off. Taking an element into a held record and writing it
// back count as one move each, like a move between positions.
Cost ExpectedCost(int option, int n, int m) {
  const int length = n + m, shorter = std::min(n, m), longer = std::max(n, m);
  const int cycles = std::gcd(n, m);
  const Cost equalBlockSwaps{0, n};
  switch (option) {
    // Holding the shorter block adds one move for each of its elements: n 2, m 5 costs 7 + 2 = 9.
    case 0: return {length + shorter, 0};
    // The same as shorter * (longer + 2): with n 2, m 5 that is 14 moves, against 20 for option 2,
    // which multiplies the longer length by (shorter + 2).
    case 1: return n == m ? equalBlockSwaps : Cost{n * m + 2 * shorter, 0};
    case 2: return n == m ? equalBlockSwaps : Cost{n * m + 2 * longer, 0};
    case 3: return n == m ? equalBlockSwaps : Cost{(length + 1) * shorter, 0};
    // Rotating the whole range by one place costs L + 1 moves, and here it is done once per
    // element of the shorter block. Unlike option 3 there is no shortcut for equal blocks: 3 and 3
    // cost 7 * 3 = 21 moves.
    case 4: return {(length + 1) * (n < m ? n : m), 0};
    case 5: return {(length + 1) * (n > m ? n : m), 0};
    // Each cycle costs one move more than it has elements, because its first element is held and
    // written back at the end.
    case 6: case 10: case 12: case 14: return {length + cycles, 0};
    // A cycle of k elements closes after k - 1 swaps, so one swap is saved per cycle: n 2, m 4
    // takes 6 - 2 = 4.
    case 7: return {0, length - cycles};
    // Three reversals, of A, of B and of the whole range; reversing k elements takes k / 2 swaps,
    // rounded down. For n 2, m 5 that is 1 + 2 + 3 = 6.
    case 8: return {0, n / 2 + m / 2 + length / 2};
    case 9: return {3 * length + cycles + 1, 0};
    case 11: case 15: return {0, length - cycles};
    default: return {kNotFixed, kNotFixed};
  }
}

TEST_F(BlockSwapTest, EachWayCostsWhatItPromises) {
  constexpr int kFirst = 3, kLongest = 10;
  for (int option = 0; option < kOptionCount; ++option)
    for (int length = 2; length <= kLongest; ++length)
      for (int n = 1; n < length; ++n) {
        const int m = length - n;
        DistinctSet(kFirst + length + 2);
        Choose(option, false);
        SwapBlocks(kFirst, n, m);
        const Cost cost = ExpectedCost(option, n, m);
        const std::string name = Case(option, false, kFirst, n, m);
        if (cost.moves != kNotFixed) {
          EXPECT_EQ(MoveCount, cost.moves) << name;
        }
        if (cost.swaps != kNotFixed) {
          EXPECT_EQ(SwapCount, cost.swaps) << name;
        }
        // Option 13 has no simple formula here, so only divisibility is checked; exact figures for
        // two splits stand in the hybrid rotation test.
        if (option == 13) {
          EXPECT_EQ(MoveCount % 4, 0) << "four moves per three-way step, " << name;
        }
        EXPECT_EQ(CompareCount, 0) << name;
      }
}

TEST_F(BlockSwapTest, EqualBlocksWithoutFastExchange) {
  constexpr int kN = 3;
  // Option 4: m whole-range right rotations, each starting by holding the last element.
  DistinctSet(2 * kN);
  Choose(4, false);
  gTrace.clear();
  // Installed after the set is laid, so that the trace starts with the exchange itself.
  gTraceHook = Record;
  SwapBlocks(0, kN, kN);
  gTraceHook = nullptr;
  EXPECT_EQ(MoveCount, kN * (2 * kN + 1));
  EXPECT_EQ(std::count(gTrace.begin(), gTrace.end(), "R5"), kN);
  // Together with the count of "R5" this shows that no position other than the last is ever taken
  // into a record.
  EXPECT_EQ(std::count_if(gTrace.begin(), gTrace.end(), [](const std::string& s) { return s[0] == 'R'; }), kN);

  // Option 0 buffers B.
  DistinctSet(2 * kN);
  Choose(0, false);
  gTrace.clear();
  gTraceHook = Record;
  SwapBlocks(0, kN, kN);
  gTraceHook = nullptr;
  // The first three calls must read positions 3, 4 and 5, which is all of B, before anything is
  // written over them.
  const std::vector<std::string> reads(gTrace.begin(), gTrace.begin() + kN);
  EXPECT_EQ(reads, (std::vector<std::string>{"R3", "R4", "R5"}));
}

TEST_F(BlockSwapTest, JugglingRunsTheCycleOfFirstPlusGMinusOneFirst) {
  DistinctSet(6);
  Choose(12, false);
  gTrace.clear();
  gTraceHook = Record;
  SwapBlocks(0, 2, 4);
  gTraceHook = nullptr;
  // With n 2, m 4 there are gcd = 2 cycles, started at 1 and then 0. The hole at 1 is filled from
  // 3, and 3 from 5; the next source would be 7, which wraps to 1, the held element, so it is
  // written to 5. The eight calls are the L + g moves of the cost table.
  EXPECT_EQ(gTrace, (std::vector<std::string>{"R1", "M1,3", "M3,5", "W5", "R0", "M0,2", "M2,4", "W4"}));
}

TEST_F(BlockSwapTest, NumberingWaysLeaveTheDestinationsInTargetSlot) {
  struct Split {
    int n, m;
  };
  constexpr Split kSplits[] = {{1, 4}, {4, 1}, {2, 4}, {3, 3}, {3, 5}};
  constexpr int kFirst = 2;
  for (int option : {6, 7})
    for (const Split& s : kSplits) {
      DistinctSet(kFirst + s.n + s.m + 1);
      Choose(option, false);
      SwapBlocks(kFirst, s.n, s.m);
      // TargetSlot counts from the start of the range, not of the set: the element that ends at
      // position 2 must carry 0. The numbers have to travel with their elements for this to hold.
      for (int p = 0; p < s.n + s.m; ++p)
        EXPECT_EQ(Elements[kFirst + p].TargetSlot, p) << Case(option, false, kFirst, s.n, s.m);
    }
}

// The end of the unfinished range follows it as it shrinks.
TEST_F(BlockSwapTest, HybridRotationFinishesSplitsThatShrinkTheRange) {
  struct Row {
    int n, m;
    std::int64_t moves, swaps;
  };
  // The 8 moves are two three-way steps of four moves each. Rows without fixed figures check only
  // the resulting order.
  constexpr Row kRows[] = {
      {3, 4, 8, 2}, {4, 3, 8, 2},  // one three-way step, one equal-block swap, then one step
      {2, 5, kNotFixed, kNotFixed}, {4, 5, kNotFixed, kNotFixed}, {5, 3, kNotFixed, kNotFixed},
      {2, 9, kNotFixed, kNotFixed}, {3, 7, kNotFixed, kNotFixed}, {3, 8, kNotFixed, kNotFixed},
  };
  constexpr int kFirst = 1;
  for (const Row& row : kRows) {
    DistinctSet(kFirst + row.n + row.m + 3);
    const std::vector<TSortElement> expected = Rotated(CurrentSet(), kFirst, row.n, row.m);
    Choose(13, false);
    SwapBlocks(kFirst, row.n, row.m);
    // An end that lagged behind the shrinking range would disturb elements already in place, which
    // this comparison shows.
    EXPECT_TRUE(SameElements(expected)) << "n " << row.n << ", m " << row.m;
    if (row.moves != kNotFixed) {
      EXPECT_EQ(MoveCount, row.moves) << "n " << row.n << ", m " << row.m;
    }
    if (row.swaps != kNotFixed) {
      EXPECT_EQ(SwapCount, row.swaps) << "n " << row.n << ", m " << row.m;
    }
  }
}

// A hole nearer to 0 than m takes its source from across the end of the range.
TEST_F(BlockSwapTest, RightShiftStaysInsideTheRangeAtPositionZero) {
  // The set is exactly the range, so 2 is the highest position that exists. With m = 2 the hole at
  // 0 takes its source from 0 - 2 + 3 = 1 and the hole at 1 from 2.
  DistinctSet(3);
  const std::vector<TSortElement> expected = Rotated(CurrentSet(), 0, 1, 2);
  Choose(14, false);
  gHighestIndex = 0;
  gTraceHook = NoteHighestIndex;
  BlockSwap(0, 1, 2);
  gTraceHook = nullptr;
  EXPECT_TRUE(SameElements(expected));
  EXPECT_LE(gHighestIndex, 2);
}

TEST_F(BlockSwapTest, ReverseRange) {
  struct Row {
    const char* name;
    Word first, last;
    bool drawn, aborted;
    // Start positions tell the two forms apart: exchanging whole elements reverses them along with
    // the keys, exchanging keys alone leaves them at 0..5.
    std::vector<int> keys, startPositions;
    std::int64_t swaps;
  };
  const Row kRows[] = {
      {"not drawn: keys only, nothing counted, abort ignored", 1, 4, kNoDraw, true,
       {1, 5, 4, 3, 2, 6}, {0, 1, 2, 3, 4, 5}, 0},
      {"drawn: whole elements", 0, 5, kDraw, false, {6, 5, 4, 3, 2, 1}, {5, 4, 3, 2, 1, 0}, 3},
      {"drawn, odd length", 1, 5, kDraw, false, {1, 6, 5, 4, 3, 2}, {0, 5, 4, 3, 2, 1}, 2},
      {"drawn stops on abort", 0, 5, kDraw, true, {1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5}, 0},
      {"one element", 3, 3, kDraw, false, {1, 2, 3, 4, 5, 6}, {0, 1, 2, 3, 4, 5}, 0},
  };
  for (const Row& row : kRows) {
    DistinctSet(6);
    const std::vector<TSortElement> start = CurrentSet();
    recorder.Start();
    // Must follow DistinctSet, which clears the flag.
    AbortRequested = row.aborted;
    ReverseRange(row.first, row.last, row.drawn);
    recorder.Stop();
    EXPECT_EQ(Keys(), row.keys) << row.name;
    EXPECT_EQ(StartPositions(), row.startPositions) << row.name;
    // Six elements take three swaps; five take two, since the middle one stays where it is.
    EXPECT_EQ(SwapCount, row.swaps) << row.name;
    EXPECT_EQ(MoveCount + CompareCount, 0) << row.name;
    if (!row.drawn) {
      EXPECT_EQ(recorder.Count(), 0) << row.name;
      // In the undrawn form colours stay with their positions while the keys change places.
      for (int i = 0; i < 6; ++i) EXPECT_EQ(Elements[i].Color, start[i].Color) << row.name;
    }
  }
}

TEST_F(BlockSwapTest, Gcd) {
  struct Row {
    Word x, y, gcd;
  };
  // Tries both argument orders, a zero on either side, which yields the other number, the largest
  // 16-bit value (65535 = 3 * 21845) and a coprime pair.
  constexpr Row kRows[] = {{12, 18, 6}, {18, 12, 6}, {7, 0, 7}, {0, 7, 7}, {65535, 3, 3}, {8, 3, 1}};
  for (const Row& row : kRows) EXPECT_EQ(Gcd(row.x, row.y), row.gcd) << row.x << ", " << row.y;
}

}  // namespace
}  // namespace ord::testing
