// The properties every entry shares, by its catalogue row. Every built entry, run
// through the run driver on small start sets: sorts, keeps its whole elements, keeps
// its promise of stability, and leaves a permutation when aborted at a random primitive
// call; new entries join by being built. And the sorts of the families below, called as
// their tables do, on each family's start sets under every comparison and swap option.
// The exact figures of each algorithm stay with its family's tests.

#include <algorithm>
#include <random>
#include <string>

#include "engine/catalogue.h"
#include "engine/controls.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "engine/trace.h"
#include "panel/catalogue_rules.h"
#include "run/dispatch.h"
#include "run/run_driver.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

// The random set of each speed class; the factorial ones cut every start set to its
// size, the others take the ordered sets as they are.
int RandomSetSize(SpeedClass speed) {
  switch (speed) {
    case SpeedClass::Fragile: return 60;
    case SpeedClass::Superpolynomial: return 80;
    case SpeedClass::Factorial: return 8;
    case SpeedClass::Ordinary: break;
  }
  return 300;
}

constexpr int kAbortSamples = 3;

// The entries that need 2^k columns (flag 2) get every start set cut to the largest
// power of two within its size: the run driver would otherwise round the column count
// and rebuild a start set of its own in place of the keys laid here.
std::size_t PowerOfTwoWithin(std::size_t size) {
  std::size_t p = 1;
  while (2 * p <= size) p *= 2;
  return p;
}

struct StartSetCase {
  const char* name;
  std::vector<int> keys;
};

std::vector<StartSetCase> StartSets(int randomSize) {
  std::mt19937 gen(12345);
  std::vector<int> random(randomSize);
  for (int& k : random) k = 1 + int(gen() % 40);  // plenty of duplicates
  constexpr int kOrderedSize = 50;
  return {
      {"two", {2, 1}},
      {"two equal", {1, 1}},
      {"three", {3, 1, 2}},
      {"three reversed", {3, 2, 1}},
      {"duplicates", {2, 1, 2, 1, 3, 2, 1, 3}},
      {"sorted", Ascending(kOrderedSize)},
      {"reversed", Descending(kOrderedSize)},
      {"all equal", std::vector<int>(20, 7)},
      {"random", random},
  };
}

// The counting sorts rebuild the keys and leave every other field with its position:
// they keep the multiset of keys, not the whole elements.
bool KeepsItsElements(int entry, const std::vector<TSortElement>& start) {
  if (!IsCountingSortIndex(entry)) return IsPermutationOf(start);
  std::vector<int> before, after = Keys();
  for (const TSortElement& e : start) before.push_back(e.Key);
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  return before == after;
}

std::vector<TSortElement> gResult;
void KeepResult() { gResult = CurrentSet(); }

// A shuffle that repeats its round until the user aborts is stopped after its first
// round, as by a key; it reports an abort.
bool gRoundEnded = false;
void EndAfterFirstRound() {
  gRoundEnded = true;
  AbortRequested = true;
}

class CatalogueRunsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    InitRunLayer();
    SetStartSetRebuildHook(&KeepResult);
    gRoundEndHook = &EndAfterFirstRound;
    PanelReady = true;
  }
  void TearDown() override {
    gRoundEndHook = nullptr;
    SetStartSetRebuildHook(nullptr);
    EngineTest::TearDown();
  }

  // Runs the entry on the keys, aborting at call abortAt (0: never); the result as the
  // report saw it. The calls are only counted, not kept.
  std::vector<TSortElement> Run(int entry, const std::vector<int>& keys, long abortAt) {
    SetKeys(keys);
    ChooseCatalogueEntry(entry);
    recorder.Start({.AbortAtCall = abortAt, .KeepCalls = false});
    gResult.clear();
    gRoundEnded = false;
    EXPECT_TRUE(Button2Click());
    recorder.Stop();
    return gResult.empty() ? CurrentSet() : gResult;
  }
};

TEST_F(CatalogueRunsTest, EveryBuiltEntrySortsKeepsItsElementsAndSurvivesAborts) {
  int built = 0;
  for (int entry = 0; entry < kCatalogueSize; ++entry) {
    if (!IsBuilt(entry)) continue;
    ++built;
    // "bedingt stabil" promises it with stable comparison, which is on by default.
    const bool stable = PromisesStability(entry);
    const SpeedClass speed = CatalogueAt(Word(entry)).Speed;
    const int randomSize = RandomSetSize(speed);
    std::mt19937 pick{unsigned(entry)};
    for (StartSetCase c : StartSets(randomSize)) {
      if (speed == SpeedClass::Factorial && int(c.keys.size()) > randomSize) c.keys.resize(randomSize);
      if (NeedsPowerOfTwo(entry)) c.keys.resize(PowerOfTwoWithin(c.keys.size()));
      SCOPED_TRACE("entry " + std::to_string(entry) + " on " + c.name);
      SetKeys(c.keys);
      const std::vector<TSortElement> start = CurrentSet();
      const std::vector<TSortElement> result = Run(entry, c.keys, 0);
      const long calls = recorder.Count();
      const bool refused = RunRefused;
      SetKeys(c.keys);  // the fixture's view of the set for the checks below
      std::vector<int> keys;
      for (const TSortElement& e : result) keys.push_back(e.Key);
      if (!refused && !gRoundEnded) {
        ASSERT_FALSE(LastRunOutcome.Aborted);
      }
      if (IsSortIndex(entry) && !refused) {
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
      }
      std::copy(result.begin(), result.end(), Elements.begin());
      EXPECT_TRUE(KeepsItsElements(entry, start));
      if (stable && IsSortIndex(entry) && !refused) {
        for (std::size_t i = 0; i + 1 < result.size(); ++i) {
          if (result[i].Key == result[i + 1].Key) {
            EXPECT_LT(result[i].StartPos, result[i + 1].StartPos) << "at " << i;
          }
        }
      }
      for (int s = 0; s < kAbortSamples && calls > 0; ++s) {
        const long at = 1 + (s == 0 ? 0 : static_cast<long>(pick() % std::uint64_t(calls)));
        SCOPED_TRACE("aborted at call " + std::to_string(at));
        const std::vector<TSortElement> aborted = Run(entry, c.keys, at);
        std::copy(aborted.begin(), aborted.end(), Elements.begin());
        EXPECT_TRUE(KeepsItsElements(entry, start));
      }
    }
  }
  EXPECT_GT(built, 0);
}

// Every sort of a family, called as its table does, on the family's start sets, with
// "option. tauschen" off and on and "stabil vergleichen" off and on: sorts, keeps its
// whole elements, keeps its promise of stability and counts no loops (only the joke
// sorts 27..35 and the shuffles do).
class FamilyPropertiesTest : public EngineTest, public ::testing::WithParamInterface<Family> {
 protected:
  // Far more calls than any of these sorts needs on these keys: a few per pair, and
  // a few per key value up to the largest (a radix sort that compares across all rows
  // passes them once per key bit).
  static long RunawayLimit(const std::vector<int>& keys) {
    constexpr long kCallsPerPair = 20;
    constexpr long kCallsPerKeyValue = 20;
    constexpr long kSlack = 1000;
    const long n = long(keys.size());
    return kCallsPerPair * n * n + kCallsPerKeyValue * *std::max_element(keys.begin(), keys.end()) + kSlack;
  }
};

bool HasEqualKeys(std::vector<int> keys) {
  std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

// Entry 176 declines a set with equal keys, and only such a set.
bool MayRefuse(int entry, const std::vector<int>& keys) { return entry == 176 && HasEqualKeys(keys); }

// "stabil vergleichen" is on only for the entries that offer it, except in these
// families, whose sorts all end with the box on. The others need not, as the panel
// never enables it for them: entry 177 with the box forced on does not end on
// duplicates.
bool StableCompareOnEveryEntry(Family family) { return family == Family::Heap || family == Family::Selection; }

TEST_P(FamilyPropertiesTest, EveryEntrySortsKeepsWholeElementsAndItsPromiseOfStability) {
  const std::vector<StartSet> sets = FamilyStartSets(GetParam());
  for (const int entry : EntriesOf(GetParam())) {
    const Stability promise = CatalogueAt(Word(entry)).Stability;
    const bool offered = HasFlag(Word(entry), kFlagStableCompare);
    for (bool optionalSwapping : {false, true}) {
      for (bool stable : {false, true}) {
        if (stable && !offered && !StableCompareOnEveryEntry(GetParam())) continue;
        for (const StartSet& set : sets) {
          SCOPED_TRACE("entry " + std::to_string(entry) + ", " + set.Name +
                       (optionalSwapping ? ", option. tauschen" : "") +
                       (stable ? ", stabil vergleichen" : ""));
          StartRun(set.Keys);
          RunRefused = false;
          Ctl.ComboBox3.SetItemIndex(kNaturalNumbersOnce);  // read by the simplified plaselsort
          UseStableCompare(stable, stable || offered);
          Ctl.CheckBox17.SetEnabled(true);
          Ctl.CheckBox17.SetChecked(optionalSwapping);
          const std::vector<TSortElement> start = CurrentSet();
          recorder.Start({.CallLimit = RunawayLimit(set.Keys), .KeepCalls = false});
          RunnerFor(entry)();
          recorder.Stop();
          ASSERT_FALSE(recorder.RanAway()) << "the run did not end";
          EXPECT_TRUE(KeepsItsElements(entry, start));
          EXPECT_EQ(LoopCount, 0u);
          if (RunRefused) {
            EXPECT_TRUE(MayRefuse(entry, set.Keys));
            continue;
          }
          EXPECT_TRUE(KeysSorted());
          if (promise == Stability::Stable || (promise == Stability::ConditionallyStable && stable)) {
            EXPECT_TRUE(EqualKeysInStartOrder());
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Families, FamilyPropertiesTest,
                         ::testing::Values(Family::Exchange, Family::Insertion, Family::Selection,
                                           Family::Heap, Family::Smooth, Family::Distribution,
                                           Family::Tree, Family::Partition),
                         [](const ::testing::TestParamInfo<Family>& info) {
                           return std::string(FamilyFolder(info.param));
                         });

TEST_F(CatalogueRunsTest, EveryIndexButTheSeparatorHasAtMostOneRunner) {
  EXPECT_EQ(RunnerCount(kSeparatorIndex), 0);
  for (int entry = 0; entry < kCatalogueSize; ++entry) {
    SCOPED_TRACE(entry);
    EXPECT_LE(RunnerCount(entry), 1);
    EXPECT_EQ(int(RunnerFamily(entry)), int(CatalogueAt(Word(entry)).Family))
        << "the row names " << FamilyFolder(CatalogueAt(Word(entry)).Family) << ", the runner is in "
        << FamilyFolder(RunnerFamily(entry));
  }
}

}  // namespace
}  // namespace ord::testing
