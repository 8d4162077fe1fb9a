// The shuffles: exact first rounds, the shape of a round of the card shuffles, the
// uniform Fisher-Yates draw, the in-place perfect shuffle on every kind of range, rounds
// and loop counts, and aborts at every call that must leave a permutation.

#include "shuffle/entries.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/random.h"
#include "engine/run_state.h"
#include "engine/trace.h"
#include "batch/batch.h"
#include "sorts/common/perfect_shuffle.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

constexpr int kFirstShuffle = 258;
constexpr int kLastShuffle = 275;
constexpr int kRepeatingShuffles[] = {260, 261, 262, 263, 264, 265, 266, 267, 268,
                                      269, 270, 271, 272, 273, 274, 275};

// A repeating shuffle ends at the end of its round number gRoundLimit, as by a key.
int gRoundLimit = 1;
int gRoundsMade = 0;
void CountRound() {
  if (++gRoundsMade >= gRoundLimit) AbortRequested = true;
}

class ShufflesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gRoundEndHook = &CountRound;
  }
  void TearDown() override {
    gRoundEndHook = nullptr;
    EngineTest::TearDown();
  }
  // Runs the entry for at most `rounds` rounds on the keys from a fresh start.
  void Shuffle(int entry, const std::vector<int>& keys, int rounds = 1) {
    StartRun(keys);
    gRoundLimit = rounds;
    gRoundsMade = 0;
    RunEntryFrom(ShuffleEntries(), entry);
  }
};

// Keys 0..n-1.
std::vector<int> Identity(int n) {
  std::vector<int> k(n);
  std::iota(k.begin(), k.end(), 0);
  return k;
}

TEST_F(ShufflesTest, FirstRoundsGiveTheirKnownOrders) {
  struct Case {
    const char* name;
    int entry;
    std::vector<int> keys;
    int rounds;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"binary mixing of 0..7", 258, Identity(8), 1, {0, 4, 2, 6, 1, 5, 3, 7}},
      {"outer copied", 263, Ascending(6), 1, {4, 1, 5, 2, 6, 3}},
      {"inner copied", 264, Ascending(6), 1, {1, 4, 2, 5, 3, 6}},
      {"outer copied, odd C keeps the last", 263, Ascending(7), 1, {4, 1, 5, 2, 6, 3, 7}},
      {"inner copied, odd C keeps the last", 264, Ascending(7), 1, {1, 4, 2, 5, 3, 6, 7}},
      {"in place in-shuffle", 265, Ascending(6), 1, {4, 1, 5, 2, 6, 3}},
      {"in place unshuffle", 266, Ascending(6), 1, {2, 4, 6, 1, 3, 5}},
      {"in place, C = 9 keeps the last", 265, Ascending(9), 1, {5, 1, 6, 2, 7, 3, 8, 4, 9}},
      {"inner in place, C = 8 keeps both ends", 267, Ascending(8), 1, {1, 5, 2, 6, 3, 7, 4, 8}},
      {"inner in place unshuffle, C = 8", 268, Ascending(8), 1, {1, 3, 5, 7, 2, 4, 6, 8}},
      {"inner in place, C = 9", 267, Ascending(9), 1, {1, 5, 2, 6, 3, 7, 4, 8, 9}},
      {"outer in, 2 rounds", 265, Ascending(6), 2, {2, 4, 6, 1, 3, 5}},
      {"last and first to random places, C = 2", 275, {1, 2}, 1, {1, 2}},
      {"last and first to random places, C = 2, 3 rounds", 275, {1, 2}, 3, {1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Shuffle(c.entry, c.keys, c.rounds);
    EXPECT_EQ(Keys(), c.expected);
  }
}

TEST_F(ShufflesTest, InnerPerfectShuffleOfTooFewElementsEndsAtOnce) {
  // Two or three elements leave no inner range of even length: nothing to repeat.
  for (int n : {2, 3}) {
    for (int entry : {267, 268}) {
      SCOPED_TRACE("entry " + std::to_string(entry) + " on " + std::to_string(n));
      Shuffle(entry, Ascending(n), 1000);
      EXPECT_EQ(gRoundsMade, 0);
      EXPECT_EQ(Keys(), Ascending(n));
    }
  }
}

TEST_F(ShufflesTest, RoundsCountLoopsWhereTheTableSays) {
  const std::map<int, bool> countsLoops = {
      {260, true}, {261, true}, {262, true}, {263, true}, {264, true}, {265, false},
      {266, false}, {267, false}, {268, false}, {269, true}, {270, true}, {271, true},
      {272, true}, {273, true}, {274, true}, {275, true}};
  for (const auto& [entry, loops] : countsLoops) {
    SCOPED_TRACE(entry);
    Shuffle(entry, RandomKeys(40, 30, unsigned(entry)), 5);
    EXPECT_EQ(gRoundsMade, 5);
    EXPECT_EQ(LoopCount.load(), loops ? 5u : 0u);
  }
  for (int entry : {258, 259}) {
    SCOPED_TRACE(entry);
    Shuffle(entry, Ascending(40), 1);
    EXPECT_EQ(gRoundsMade, 0);  // they end by themselves
    EXPECT_FALSE(Aborted());
    EXPECT_EQ(LoopCount.load(), 0u);
  }
}

// A riffle round interleaves the two halves, each in its own order.
TEST_F(ShufflesTest, RiffleRoundInterleavesTheHalvesInOrder) {
  for (int entry : {260, 261, 262}) {
    for (int n : {2, 3, 10, 101, 300}) {
      SCOPED_TRACE("entry " + std::to_string(entry) + " on " + std::to_string(n));
      Shuffle(entry, Ascending(n));
      const std::vector<int> k = Keys();
      std::vector<int> left, right;
      for (int key : k) (key <= n / 2 ? left : right).push_back(key);
      std::vector<int> leftExpected(n / 2), rightExpected(n - n / 2);
      std::iota(leftExpected.begin(), leftExpected.end(), 1);
      std::iota(rightExpected.begin(), rightExpected.end(), n / 2 + 1);
      EXPECT_EQ(left, leftExpected);
      EXPECT_EQ(right, rightExpected);
    }
  }
}

// An overhand round on 1..n: packets of consecutive keys, stacked in reverse order, each
// of at least two elements but possibly the one that fills place 0.
TEST_F(ShufflesTest, OverhandRoundReversesThePacketOrderOnly) {
  for (int entry : {269, 270, 271}) {
    for (int n : {2, 3, 10, 101, 300}) {
      SCOPED_TRACE("entry " + std::to_string(entry) + " on " + std::to_string(n));
      Shuffle(entry, Ascending(n));
      const std::vector<int> k = Keys();
      std::vector<std::vector<int>> packets;
      for (int key : k) {
        if (packets.empty() || key != packets.back().back() + 1) packets.push_back({});
        packets.back().push_back(key);
      }
      EXPECT_EQ(packets.back().front(), 1);
      for (std::size_t p = 1; p < packets.size(); ++p) {
        EXPECT_GE(packets[p].size(), 2u) << "packet " << p;
        EXPECT_EQ(packets[p].back() + 1, packets[p - 1].front());
      }
      EXPECT_EQ(packets.front().back(), n);
    }
  }
}

TEST_F(ShufflesTest, RandomNeighboursOnlyExchangeNeighbours) {
  StartRun(Ascending(30));
  gRoundLimit = 500;
  gRoundsMade = 0;
  recorder.Start();
  RunEntryFrom(ShuffleEntries(), 273);
  recorder.Stop();
  const Pairs swaps = recorder.PairsOf(TraceOp::Swap);
  EXPECT_GT(swaps.size(), 400u);
  for (const auto& [i, j] : swaps) EXPECT_EQ(j, i + 1);
}

TEST_F(ShufflesTest, FisherYatesWithOptionalSwapLeavesASortedSetAlone) {
  Ctl.CheckBox17.SetEnabled(true);
  Ctl.CheckBox17.SetChecked(true);
  Shuffle(259, Ascending(50));
  EXPECT_EQ(Keys(), Ascending(50));
}

// Every order of five elements, drawn over many seeds, comes out about equally often.
TEST_F(ShufflesTest, FisherYatesDrawsEveryOrderEquallyOften) {
  constexpr int kElements = 5;
  constexpr int kOrders = 120;
  constexpr int kDraws = 60000;
  // The chi-square statistic with 119 degrees of freedom stays below 180 with a
  // probability of about 0.9997.
  constexpr double kChiSquareBound = 180.0;
  std::map<std::vector<int>, int> seen;
  for (int seed = 1; seed <= kDraws; ++seed) {
    SetKeys(Ascending(kElements));
    AbortRequested = false;
    ReseedRandom(std::uint64_t(seed) * 2654435761u);
    RunEntryFrom(ShuffleEntries(), 259);
    ++seen[Keys()];
  }
  ASSERT_EQ(int(seen.size()), kOrders);
  const double expected = double(kDraws) / kOrders;
  double chiSquare = 0;
  for (const auto& [order, count] : seen) chiSquare += (count - expected) * (count - expected) / expected;
  EXPECT_LT(chiSquare, kChiSquareBound);
}

// The cycle leaders reach every place of the range once: in-shuffle and unshuffle are
// the two maps of their formulas, and undo each other.
void ExpectPerfectShuffle(int lo, int hi, bool draw) {
  const int m = hi - lo + 1;
  const std::vector<int> before = Keys();
  PerfectShuffleInPlace(Word(lo), Word(hi), /*inShuffle=*/true, draw);
  const std::vector<int> shuffled = Keys();
  bool formula = true;
  for (int d = 1; d <= m && formula; ++d) {
    const int s = int((std::int64_t(d) * (m / 2 + 1)) % (m + 1));
    formula = shuffled[std::size_t(lo - 1 + d)] == before[std::size_t(lo - 1 + s)];
  }
  EXPECT_TRUE(formula) << "in-shuffle of " << lo << ".." << hi;
  PerfectShuffleInPlace(Word(lo), Word(hi), /*inShuffle=*/false, draw);
  EXPECT_EQ(Keys(), before) << "unshuffle of " << lo << ".." << hi;
}

TEST_F(ShufflesTest, PerfectShuffleInPlaceIsAPermutationOfEveryEvenRange) {
  // Every even length up to 4096 on a set just long enough, keys only.
  for (int m = 2; m <= 4096; m += 2) {
    SetKeys(Identity(m + 1));
    ExpectPerfectShuffle(1, m, /*draw=*/false);
  }
  // Every even length of the top 256, and a few between, in the largest set: at
  // its end and at its start.
  SetKeys(Identity(65535));
  std::vector<int> lengths = {43690, 32768, 32766, 21846, 9998};
  for (int m = 65280; m <= 65534; m += 2) lengths.push_back(m);
  for (int m : lengths) {
    SCOPED_TRACE(m);
    ExpectPerfectShuffle(65534 - m + 1, 65534, /*draw=*/false);
    if (m % 64 == 0 || m < 65280) ExpectPerfectShuffle(0, m - 1, /*draw=*/false);
  }
  // The drawn form moves whole elements the same way.
  SetKeys(Identity(1000));
  ExpectPerfectShuffle(3, 998, /*draw=*/true);
  EXPECT_TRUE(IsPermutationOf(CurrentSet()));
}

TEST_F(ShufflesTest, EveryShuffleSurvivesAnAbortAtEveryCall) {
  for (int entry = kFirstShuffle; entry <= kLastShuffle; ++entry) {
    for (const StartSet& set : {StartSet{"ten", Ascending(10)}, StartSet{"duplicates", {3, 1, 3, 2, 2, 1, 3}},
                                StartSet{"two", {1, 2}}}) {
      SCOPED_TRACE("entry " + std::to_string(entry) + " on " + set.Name);
      AbortAtEveryCall(
          [&] {
            StartRun(set.Keys);
            gRoundLimit = 2;
            gRoundsMade = 0;
          },
          [&] { RunEntryFrom(ShuffleEntries(), entry); }, AbortSweep{.CallLimit = 100000});
    }
  }
}

TEST_F(ShufflesTest, ManyRoundsOnALargeSetKeepTheElements) {
  for (int entry : kRepeatingShuffles) {
    SCOPED_TRACE(entry);
    Shuffle(entry, RandomKeys(999, 200, unsigned(entry)), 7);
    const std::vector<int> start = RandomKeys(999, 200, unsigned(entry));
    std::vector<int> k = Keys(), s = start;
    std::sort(k.begin(), k.end());
    std::sort(s.begin(), s.end());
    EXPECT_EQ(k, s);
    std::vector<int> positions = StartPositions();
    std::sort(positions.begin(), positions.end());
    EXPECT_EQ(positions, Identity(999));
  }
}

// The batch tool ends a repeating shuffle after --rounds rounds (one by default), as
// an abort by the user; --abort-after still stops it inside a round.
TEST(ShuffleBatch, RoundsEndARepeatingShuffleAsAnAbort) {
  struct Case {
    std::vector<std::string> args;
    int rounds;
    bool aborted;
  };
  const Case cases[] = {
      {{"--entry", "260"}, 1, true},
      {{"--entry", "260", "--rounds", "3"}, 3, true},
      {{"--entry", "272", "--rounds", "40"}, 40, true},
      {{"--entry", "265", "--rounds", "3", "--abort-after", "5"}, 0, true},
      {{"--entry", "259", "--rounds", "3"}, 0, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--columns", "50"});
    SCOPED_TRACE(args[1] + " " + (args.size() > 4 ? args[3] : ""));
    std::ostringstream out, err, trace;
    ASSERT_EQ(RunBatch(args, out, err, trace), 0) << err.str();
    const nlohmann::json run = nlohmann::json::parse(out.str());
    EXPECT_EQ(run["rounds"].get<int>(), c.rounds);
    EXPECT_EQ(run["aborted"].get<bool>(), c.aborted);
    EXPECT_TRUE(run["permutation"].get<bool>());
    EXPECT_EQ(run["report"].get<std::string>().rfind("Mischen abgebrochen", 0) == 0, c.aborted);
  }
}

}  // namespace
}  // namespace ord::testing
