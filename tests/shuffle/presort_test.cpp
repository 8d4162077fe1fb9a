// The pre-sortings and pre-mixings of a start set: every entry keeps the keys, leaves
// the set alone without loops or size, sorts with a large enough one, sorts the part
// its row names, the known orders of the mixing entries, the shortcuts that must give
// the very same set, the loop field that entry 27 lowers, and the batch tool's options.

#include "startset/presort.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/random.h"
#include "engine/run_state.h"
#include "panel/panel_state.h"
#include "batch/batch.h"
#include "sorts/common/perfect_shuffle.h"
#include "sorts/common/radix_passes.h"
#include "startset/start_set.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

constexpr int kLargeLoops = 65535;
// The entries that keep the set as it is when their loop count or size is 0. The heap
// and smoothsort entries still build their heap (5, 6 and 24).
constexpr int kBuildsAHeapAnyway[] = {5, 6, 24};

class PresortTest : public EngineTest {
 protected:
  // Applies entry `entry` with loop count L and size S to the keys.
  void Presort(int entry, const std::vector<int>& keys, long long L, int S) {
    SetKeys(keys);
    Ctl.ComboBox4.SetItemIndex(entry);
    Ctl.SpinEdit4.SetValue(int(L));
    Ctl.SpinEdit6.SetMax(int(keys.size()));
    Ctl.SpinEdit6.SetValue(S);
    ApplyPresort(Log2Floor(RowCount()));
  }
};

std::vector<int> Sorted(std::vector<int> k) {
  std::sort(k.begin(), k.end());
  return k;
}

std::vector<int> Identity(int n) {
  std::vector<int> k(n);
  std::iota(k.begin(), k.end(), 0);
  return k;
}

const std::vector<StartSet>& Sets() {
  static const std::vector<StartSet> sets = {
      {"two", {2, 1}},
      {"duplicates", {3, 1, 3, 2, 2, 1, 3, 5, 0, 4}},
      {"reversed 64", Descending(64)},
      {"random 300", RandomKeys(300, 40, 7)},
      {"random 257", RandomKeys(257, 1000, 8)},
  };
  return sets;
}

TEST_F(PresortTest, EveryEntryKeepsTheKeys) {
  for (int entry = 0; entry < kPresortCount; ++entry) {
    for (const StartSet& set : Sets()) {
      const int n = int(set.Keys.size());
      for (int amount : {1, 2, n / 2, n}) {
        SCOPED_TRACE("entry " + std::to_string(entry) + " on " + set.Name + " with " +
                     std::to_string(amount));
        Presort(entry, set.Keys, amount, amount);
        EXPECT_EQ(Sorted(Keys()), Sorted(set.Keys));
        Presort(entry, set.Keys, 65536 + amount, amount);  // loop counts use the low 16 bits
        EXPECT_EQ(Sorted(Keys()), Sorted(set.Keys));
      }
    }
  }
}

TEST_F(PresortTest, NoLoopsOrNoSizeChangeNothing) {
  const std::vector<int> keys = RandomKeys(200, 50, 3);
  for (int entry = 0; entry < kPresortCount; ++entry) {
    if (std::count(std::begin(kBuildsAHeapAnyway), std::end(kBuildsAHeapAnyway), entry)) continue;
    SCOPED_TRACE(entry);
    Presort(entry, keys, 0, 0);
    EXPECT_EQ(Keys(), keys);
    if (PresortTakesLoops(entry)) {
      Presort(entry, keys, 65536, 100);  // low 16 bits 0
      // 22's last row phase and 27's lowering of the field read the full value.
      if (entry != 22 && entry != 27) {
        EXPECT_EQ(Keys(), keys);
      }
    }
  }
}

TEST_F(PresortTest, LargeEnoughParametersSortTheSet) {
  const int sortingBySize[] = {1, 2, 5, 6, 7, 10, 11, 12, 14, 15, 19, 20, 21, 24};
  const int sortingByLoops[] = {3, 4, 13, 16, 17, 18, 22, 23, 25, 26};
  for (const StartSet& set : Sets()) {
    const int n = int(set.Keys.size());
    for (int entry : sortingBySize) {
      SCOPED_TRACE("entry " + std::to_string(entry) + " on " + set.Name);
      Presort(entry, set.Keys, 1, n);
      EXPECT_EQ(Keys(), Sorted(set.Keys));
    }
    UseStableCompare(true);  // the exchange steps by stable comparisons, pass by pass
    for (int entry : {1, 2, 13, 14, 21}) {
      SCOPED_TRACE("stable entry " + std::to_string(entry) + " on " + set.Name);
      Presort(entry, set.Keys, kLargeLoops, n);
      EXPECT_EQ(Keys(), Sorted(set.Keys));
    }
    UseStableCompare(false);
    for (int entry : sortingByLoops) {
      SCOPED_TRACE("entry " + std::to_string(entry) + " on " + set.Name);
      Presort(entry, set.Keys, kLargeLoops, 1);
      EXPECT_EQ(Keys(), Sorted(set.Keys));
    }
  }
}

TEST_F(PresortTest, PartialEntriesSortThePartTheirRowNames) {
  const std::vector<int> keys = RandomKeys(101, 60, 11);
  const std::vector<int> sorted = Sorted(keys);
  constexpr int kS = 30;
  const int n = int(keys.size());
  const auto sortedPart = [&](int from, int to) {
    std::vector<int> k = keys;
    std::sort(k.begin() + from, k.begin() + to);
    return k;
  };
  // 7, 8, 9: a block sorted, the rest untouched.
  Presort(7, keys, 1, kS);
  EXPECT_EQ(Keys(), sortedPart(0, kS));
  Presort(8, keys, 1, kS);
  EXPECT_EQ(Keys(), sortedPart(n - kS, n));
  Presort(9, keys, 1, kS);
  EXPECT_EQ(Keys(), sortedPart((n - kS) / 2, (n - kS) / 2 + kS));
  Presort(7, keys, 1, 1);
  EXPECT_EQ(Keys(), keys);

  // The smallest in order at the front, or the largest at the back.
  const auto front = [&](int count) {
    const std::vector<int> k = Keys();
    return std::equal(sorted.begin(), sorted.begin() + count, k.begin());
  };
  const auto back = [&](int count) {
    const std::vector<int> k = Keys();
    return std::equal(sorted.end() - count, sorted.end(), k.end() - count);
  };
  for (int entry : {1, 19}) {
    Presort(entry, keys, 1, kS);
    EXPECT_TRUE(front(kS)) << entry;
  }
  for (int entry : {2, 20}) {
    Presort(entry, keys, 1, kS);
    EXPECT_TRUE(back(kS)) << entry;
  }
  Presort(4, keys, kS, 1);
  EXPECT_TRUE(front(kS));
  Presort(6, keys, 1, kS);  // S extractions
  EXPECT_TRUE(front(kS));
  for (int entry : {5, 24}) {  // S - 1 extractions
    Presort(entry, keys, 1, kS);
    EXPECT_TRUE(back(kS - 1)) << entry;
  }
  Presort(6, keys, 1, 2);
  EXPECT_TRUE(front(2));
  Presort(5, keys, 1, 2);
  EXPECT_TRUE(back(1));
}

TEST_F(PresortTest, MixingEntriesGiveTheirKnownOrders) {
  struct Case {
    const char* name;
    int entry;
    std::vector<int> keys;
    int L;
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"binary mixing of 0..7", 27, Identity(8), 3, {0, 4, 2, 6, 1, 5, 3, 7}},
      {"outer in-shuffle", 32, Ascending(6), 1, {4, 1, 5, 2, 6, 3}},
      {"outer unshuffle", 33, Ascending(6), 1, {2, 4, 6, 1, 3, 5}},
      {"outer in-shuffle, odd C", 32, Ascending(7), 1, {4, 1, 5, 2, 6, 3, 7}},
      {"inner in-shuffle, odd C keeps 0, N-1, N", 34, Ascending(7), 1, {1, 4, 2, 5, 3, 6, 7}},
      {"inner unshuffle", 35, Ascending(8), 1, {1, 3, 5, 7, 2, 4, 6, 8}},
      {"shearsort, prime C, one loop: descending", 22, Ascending(7), 1, Descending(7)},
      {"shearsort, prime C, two loops: ascending", 22, Descending(7), 2, Ascending(7)},
      {"radix LSD, bit 0 only", 25, Identity(8), 1, {0, 2, 4, 6, 1, 3, 5, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Presort(c.entry, c.keys, c.L, 1);
    EXPECT_EQ(Keys(), c.expected);
  }
}

TEST_F(PresortTest, ShellsortPassesWalkDownTheGaps) {
  // N = 10: gaps 7, 3, 1; the third pass sorts, the fourth and later change nothing.
  const std::vector<int> keys = {9, 3, 11, 1, 7, 10, 2, 8, 5, 6, 4};
  Presort(23, keys, 2, 1);
  EXPECT_NE(Keys(), Sorted(keys));
  for (int loops : {3, 4, 50}) {
    Presort(23, keys, loops, 1);
    EXPECT_EQ(Keys(), Sorted(keys)) << loops;
  }
  // After the gap-7 pass, every pair 7 apart is in order.
  Presort(23, keys, 1, 1);
  const std::vector<int> k = Keys();
  for (std::size_t i = 7; i < k.size(); ++i) EXPECT_LE(k[i - 7], k[i]);
}

TEST_F(PresortTest, FisherYatesPremixingLeavesItsFixedPlaces) {
  for (int seed = 1; seed <= 20; ++seed) {
    ReseedRandom(std::uint64_t(seed));
    Presort(28, Ascending(30), 1, 30);
    EXPECT_EQ(Keys().back(), 30);  // position N is never a partner
    Presort(30, Ascending(30), 1, 12);
    const std::vector<int> k = Keys();
    EXPECT_TRUE(std::equal(k.begin() + 11, k.end(), Ascending(30).begin() + 11));
  }
}

// The long runs take a shorter way to the same set: L perfect shuffles as one
// permutation, L radix passes reduced to their last cycle, the cycle-sort places
// counted in a tree, the bubble passes placed by their counts.
TEST_F(PresortTest, ShortcutsGiveTheSameSetAsEveryLoop) {
  constexpr int kColumns = 1027;  // ranges of 1026 and 1024 places
  const std::vector<int> keys = RandomKeys(kColumns, 5000, 5);
  for (int entry : {32, 33, 34, 35}) {
    for (int loops : {4099}) {  // past the moves made one by one
      SCOPED_TRACE("entry " + std::to_string(entry) + ", " + std::to_string(loops) + " loops");
      Presort(entry, keys, loops, 1);
      const std::vector<int> fast = Keys();
      SetKeys(keys);
      const int lo = entry >= 34 ? 1 : 0;
      const int hi = entry >= 34 ? kColumns - 3 : kColumns - 2;  // odd C: one less
      for (int l = 0; l < loops; ++l) PerfectShuffleInPlace(Word(lo), Word(hi), entry % 2 == 0, false);
      EXPECT_EQ(fast, Keys());
    }
  }
  // Cycle-sort starts with the places counted by a scan of the rest, as written.
  const auto cycleSteps = [](std::vector<int> k, int starts) {
    const int n = int(k.size());
    const auto place = [&](int c, int item) {
      int pos = c;
      for (int i = c + 1; i < n; ++i) pos += k[std::size_t(i)] < item;
      return pos;
    };
    for (int c = 0; c < starts && c < n; ++c) {
      int item = k[std::size_t(c)];
      int pos = place(c, item);
      if (pos == c) continue;
      while (k[std::size_t(pos)] == item) ++pos;
      std::swap(item, k[std::size_t(pos)]);
      while (pos != c) {
        pos = place(c, item);
        while (k[std::size_t(pos)] == item) ++pos;
        std::swap(item, k[std::size_t(pos)]);
      }
    }
    return k;
  };
  for (const StartSet& set : Sets()) {
    for (int starts : {1, 5, 50, int(set.Keys.size())}) {
      SCOPED_TRACE(set.Name + ", " + std::to_string(starts) + " cycle starts");
      Presort(4, set.Keys, starts, 1);
      EXPECT_EQ(Keys(), cycleSteps(set.Keys, starts));
    }
  }
  // Bubble passes by exchange steps, as written, in plain comparisons.
  const auto bubblePasses = [](std::vector<int> k, int passes, bool toFront) {
    const int last = int(k.size()) - 1;
    for (int o = 1; o <= passes; ++o) {
      if (toFront) {
        for (int s = last; s >= o; --s)
          if (k[std::size_t(s - 1)] > k[std::size_t(s)]) std::swap(k[std::size_t(s - 1)], k[std::size_t(s)]);
      } else {
        for (int s = 0; s + 1 <= last - o + 1; ++s)
          if (k[std::size_t(s)] > k[std::size_t(s + 1)]) std::swap(k[std::size_t(s)], k[std::size_t(s + 1)]);
      }
    }
    return k;
  };
  for (const StartSet& set : Sets()) {
    const int n = int(set.Keys.size());
    for (int passes : {1, 2, 5, n / 3, n - 1, n}) {
      SCOPED_TRACE(set.Name + ", " + std::to_string(passes) + " bubble passes");
      Presort(1, set.Keys, 1, passes);
      EXPECT_EQ(Keys(), bubblePasses(set.Keys, passes, true));
      Presort(2, set.Keys, 1, passes);
      EXPECT_EQ(Keys(), bubblePasses(set.Keys, passes, false));
    }
  }
  for (int loops : {33, 40, 70, 1000}) {
    SCOPED_TRACE(std::to_string(loops) + " radix passes");
    Presort(25, keys, loops, 1);
    const std::vector<int> fast = Keys();
    SetKeys(keys);
    for (int b = 0; b < loops; ++b) RadixBitPass(b % 32, false);
    EXPECT_EQ(fast, Keys());
  }
}

TEST_F(PresortTest, BinaryPremixingLowersTheLoopFieldWithoutASecondRebuild) {
  PanelState panel;
  panel.FormCreate({});
  PanelReady = true;
  panel.SpinEdit2Change(64, /*focused=*/true);
  panel.SpinEdit3Change(63, /*focused=*/true);  // top bit 5
  panel.ComboBox4Change(27);
  host.ClearRecords();
  panel.SpinEdit4Change(40);
  ASSERT_TRUE(host.TimerRunning(4));
  ASSERT_TRUE(host.ElapseTimer(4));  // the rebuild
  EXPECT_EQ(Ctl.SpinEdit4.Value(), 6);
  EXPECT_TRUE(LoopFieldArmed);
  EXPECT_FALSE(host.TimerRunning(4));
  // A change of the field while it is disarmed (the build setting it) starts nothing.
  LoopFieldArmed = false;
  panel.SpinEdit4Change(6);
  LoopFieldArmed = true;
  EXPECT_FALSE(host.TimerRunning(4));
}

TEST_F(PresortTest, LoopAndSizeFieldsAreEnabledByEntry) {
  PanelState panel;
  panel.FormCreate({});
  for (int entry = 0; entry < kPresortCount; ++entry) {
    SCOPED_TRACE(entry);
    panel.ComboBox4Change(entry);
    EXPECT_EQ(Ctl.SpinEdit4.Enabled(), PresortTakesLoops(entry));
    EXPECT_EQ(Ctl.SpinEdit6.Enabled(), entry > 0 && !PresortTakesLoops(entry));
  }
}

// The batch tool reaches the same code: the start set of --presort P is a permutation
// of the one without, and a sorting pre-sort with enough loops gives a sorted start.
TEST_F(PresortTest, BatchPresortBuildsTheSameKeys) {
  const auto startKeys = [](std::vector<std::string> args) {
    std::ostringstream out, err, trace;
    args.insert(args.end(), {"--entry", "259", "--columns", "120", "--keys"});
    EXPECT_EQ(RunBatch(args, out, err, trace), 0) << err.str();
    std::vector<int> keys;
    const nlohmann::json run = nlohmann::json::parse(out.str());
    for (const auto& pair : run["start"]) keys.push_back(pair[0].get<int>());
    return keys;
  };
  const std::vector<int> plain = startKeys({});
  ASSERT_EQ(plain.size(), 120u);
  for (int p = 1; p < kPresortCount; ++p) {
    SCOPED_TRACE(p);
    EXPECT_EQ(Sorted(startKeys({"--presort", std::to_string(p)})), Sorted(plain));
  }
  const std::vector<int> sorted =
      startKeys({"--presort", "16", "--presort-loops", "65535"});
  EXPECT_TRUE(std::is_sorted(sorted.begin(), sorted.end()));
}

}  // namespace
}  // namespace ord::testing
