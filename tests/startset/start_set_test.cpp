// The structures of a start set and the build pipeline around them.

#include "startset/start_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/program_state.h"
#include "engine/random.h"
#include "engine/run_state.h"
#include "engine/surface.h"
#include "run/program_start.h"
#include "startset/structures.h"
#include "startset/value_generation.h"
#include "tests/test_support.h"

namespace ord {
namespace {

using testing::Keys;

constexpr int kValueBase = 100;  // v[i] = kValueBase + i, so a key names its source

// BuildStartSet leaves the keys alone while PanelReady is false, so the fixture raises the flag
// for every test. TearDown drops it again before the base class cleans up, so that it does not
// leak into the next test.
class StartSetTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PanelReady = true;
  }
  void TearDown() override {
    PanelReady = false;
    EngineTest::TearDown();
  }

  // C elements whose value copies and keys are v[i] = kValueBase + i, as after the sort.
  void FillValues(int columns, int rows) {
    // The size comes first, because the loop below writes exactly this many elements.
    UseColumns(columns, rows);
    for (int i = 0; i < columns; ++i) {
      Elements[i].StartPos = Word(kValueBase + i);
      Elements[i].Key = kValueBase + i;
    }
  }

  // The source index of every key.
  static std::vector<int> Sources() {
    // Undoes the offset of FillValues: key 105 came from v[5]. The result means something only
    // while the keys still stem from FillValues.
    std::vector<int> s = Keys();
    for (int& k : s) k -= kValueBase;
    return s;
  }

  static std::vector<int> Sorted(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

  // Sets R, n, the distribution and the box for the maximal range. Both maxima are raised, never
  // lowered, before the values are set, so that neither value lies above its control's maximum.
  // The limit for n is R + 1 because the range 0..R has one level more than 1..R.
  void ChooseValues(int rows, int n, int d, bool maxRange) {
    Ctl.SpinEdit3.SetMax(std::max(rows, Ctl.SpinEdit3.Max()));
    Ctl.SpinEdit3.SetValue(rows);
    Ctl.SpinEdit7.SetMax(std::max(rows + 1, Ctl.SpinEdit7.Max()));
    Ctl.SpinEdit7.SetValue(n);
    Ctl.ComboBox3.SetItemIndex(d);
    Ctl.CheckBox16.SetChecked(maxRange);
  }
};

// Calls ApplyStructure directly on known values, so that neither generation nor mirroring has a
// part in which source lands at which position.
TEST_F(StartSetTest, StructuresLayOutTheValuesAsTheirFiguresSay) {
  struct Case {
    const char* name;
    int columns, rows, k, s;
    bool optionalSwap;  // "option. tauschen"
    std::vector<int> sources;
  };
  // Structure 5 with k = 3 takes every third source, starting at 2, then 1, then 0. Structure 7
  // with C = 9 reads 0 3 7, 1 4 8, 2 5 9; there is no v[9], so the last value 8 appears twice and
  // 6 is dropped. Structure 18 exchanges neighbours from source 1 on and meets the same end: 8
  // becomes 7, and 0 is lost. In the rhombus with R odd, every second position of the outer part
  // changes places with its mirror position: 11 and 12 at positions 0 and 23, 9 and 14 at 2 and
  // 21.
  const Case cases[] = {
      {"5 sorted subsets in sequence, C = 10, k = 3", 10, 10, 3, 5, false, {2, 5, 8, 1, 4, 7, 0, 3, 6, 9}},
      {"6 reversed equal subsets, C = 10, k = 3", 10, 10, 3, 6, false, {2, 1, 0, 5, 4, 3, 9, 8, 7, 6}},
      {"7 alternating subsets, C = 10, k = 3", 10, 10, 3, 7, false, {0, 4, 7, 1, 5, 8, 2, 6, 9, 3}},
      {"7 alternating subsets, C = 9, k = 3: source C stands for the last", 9, 9, 3, 7, false,
       {0, 3, 7, 1, 4, 8, 2, 5, 8}},
      {"8 triangle peak up, C = 8", 8, 8, 2, 8, false, {1, 3, 5, 7, 6, 4, 2, 0}},
      {"9 triangle peak down, C = 8", 8, 8, 2, 9, false, {5, 3, 1, 0, 2, 4, 6, 7}},
      {"10 two half triangles, C = 8", 8, 8, 2, 10, false, {7, 4, 3, 7, 2, 5, 6, 1}},
      {"11 two alternating sequences 1, C = 8", 8, 8, 2, 11, false, {7, 0, 5, 2, 3, 4, 1, 6}},
      {"11 two alternating sequences 1, C = 7: v[C] stands for the last", 7, 7, 2, 11, false,
       {6, 0, 5, 2, 3, 4, 1}},
      {"12 two alternating sequences 2, C = 12", 12, 12, 2, 12, false,
       {11, 0, 10, 1, 9, 2, 8, 3, 7, 4, 6, 5}},
      {"13 mixed sequences 1, C = 8", 8, 8, 2, 13, false, {4, 0, 5, 1, 7, 2, 6, 3}},
      {"14 mixed sequences 2, C = 8", 8, 8, 2, 14, false, {3, 7, 2, 6, 0, 5, 1, 4}},
      {"15 rhombus, C = 24, R even", 24, 24, 2, 15, false,
       {11, 13, 9, 15, 7, 17, 5, 19, 3, 21, 1, 23, 0, 22, 2, 20, 4, 18, 6, 16, 8, 14, 10, 12}},
      {"15 rhombus, C = 24, R odd: outer pairs exchanged", 24, 25, 2, 15, false,
       {12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 1, 23, 0, 22, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
      {"15 rhombus, C = 24, R odd, option. tauschen: the pairs are in order", 24, 25, 2, 15, true,
       {11, 13, 9, 15, 7, 17, 5, 19, 3, 21, 1, 23, 0, 22, 2, 20, 4, 18, 6, 16, 8, 14, 10, 12}},
      {"16 ascending, smallest last", 8, 8, 2, 16, false, {1, 2, 3, 4, 5, 6, 7, 0}},
      {"17 ascending, largest first", 8, 8, 2, 17, false, {7, 0, 1, 2, 3, 4, 5, 6}},
      {"18 almost sorted, C = 8: v[N + 1] stands for the last", 8, 8, 2, 18, false,
       {2, 1, 4, 3, 6, 5, 7, 7}},
  };
  for (const Case& c : cases) {
    // The structure before has rearranged the keys, so each case starts from freshly filled
    // values.
    FillValues(c.columns, c.rows);
    Ctl.SpinEdit5.SetValue(c.k);
    Ctl.CheckBox17.SetChecked(c.optionalSwap);
    ApplyStructure(c.s);
    EXPECT_EQ(Sources(), c.sources) << c.name;
  }
}

// With k = 1 there is nothing to reorder, so "aufwärts" (0) and "Zufall" (1) must give the same
// set for the three structures tried here.
TEST_F(StartSetTest, OneSubsetIsTheWholeSetWhicheverOrder) {
  constexpr int kColumns = 12;
  for (int s : {2, 3, 4}) {
    std::vector<int> byOrder[2];
    for (int order : {0, 1}) {
      // Both orders start from the same random state; a difference can then come only from
      // RadioGroup6.
      ResetRandomToStartState();
      FillValues(kColumns, kColumns);
      Ctl.SpinEdit5.SetValue(1);
      Ctl.RadioGroup6.SetItemIndex(order);
      ApplyStructure(s);
      byOrder[order] = Sources();
      // A mark stands at the end of a subset that another one follows. A single subset has no such
      // end, so no position may be marked, not even the last.
      for (int p = 0; p < kColumns; ++p) EXPECT_FALSE(Elements[p].Mark) << "structure " << s;
    }
    EXPECT_EQ(byOrder[0], byOrder[1]) << "structure " << s;
    std::vector<int> identity(kColumns);
    for (int i = 0; i < kColumns; ++i) identity[i] = i;
    // Sorted, the sources must be 0..11 again: nothing was lost or repeated, whatever the
    // arrangement.
    EXPECT_EQ(Sorted(byOrder[0]), identity) << "structure " << s;
    if (s == 3) {
      // Structure 3 reverses within its subsets, so one subset covering everything comes out as
      // 11, 10, ..., 0.
      EXPECT_EQ(byOrder[0], std::vector<int>(identity.rbegin(), identity.rend()));
    }
  }
}

// Reversed subsets make the subset ends visible: an ascent follows exactly the marked
// positions.
TEST_F(StartSetTest, SubsetEndsAreSpreadAndNeverAdjacent) {
  constexpr int kColumns = 30;
  // Ten subsets in 30 columns leave three columns for each on average, which is tight enough to
  // make adjacent ends likely if nothing kept them apart.
  constexpr int kSubsets = kColumns / 3;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    ReseedRandom(seed);
    FillValues(kColumns, kColumns);
    Ctl.SpinEdit5.SetValue(kSubsets);
    // The subsets must stay in ascending order here. Only then is every key of a subset larger
    // than all keys of the one before, which the ascent check below relies on.
    Ctl.RadioGroup6.SetItemIndex(0);
    ApplyStructure(3);
    int marks = 0;
    // A mark at position 0 would make the first subset a single element.
    ASSERT_FALSE(Elements[0].Mark) << "seed " << seed;
    for (int p = 0; p < kColumns; ++p) {
      if (!Elements[p].Mark) continue;
      ++marks;
      // Two marks side by side would enclose a subset of one element, and a single element shows
      // no reversal.
      ASSERT_FALSE(p + 1 < kColumns && Elements[p + 1].Mark) << "seed " << seed << ", position " << p;
    }
    // The last subset ends with the set and gets no mark, so k = 10 subsets leave 9 marks.
    ASSERT_EQ(marks, kSubsets - 1) << "seed " << seed;
    // Within a reversed subset the keys fall, and they rise only where the next subset begins.
    // With subsets 2 1 0 and 5 4 3 the one ascent is from 0 to 5, right after the marked position
    // 2.
    for (int p = 0; p + 1 < kColumns; ++p)
      ASSERT_EQ(Elements[p].Key < Elements[p + 1].Key, Elements[p].Mark)
          << "seed " << seed << ", position " << p;
  }
}

// With "Zufall" the subsets (as "aufwärts" leaves them) come in a random order.
TEST_F(StartSetTest, RandomSubsetOrderKeepsEverySubsetWhole) {
  constexpr int kColumns = 30;
  int reordered = 0;
  for (std::uint64_t seed = 1; seed <= 20; ++seed) {
    std::vector<int> inPlace, shuffled;
    std::vector<bool> marks(kColumns);
    for (int order : {0, 1}) {
      // The same seed for both orders makes the subset ends fall at the same places, so the two
      // results differ only in the order of the subsets.
      ReseedRandom(seed);
      FillValues(kColumns, kColumns);
      Ctl.SpinEdit5.SetValue(5);
      Ctl.RadioGroup6.SetItemIndex(order);
      ApplyStructure(3);
      (order == 0 ? inPlace : shuffled) = Sources();
      // The marks are copied now, because the pass with the other order fills and arranges
      // Elements anew.
      if (order == 0)
        for (int p = 0; p < kColumns; ++p) marks[p] = Elements[p].Mark;
    }
    std::vector<std::vector<int>> subsets(1);
    for (int p = 0; p < kColumns; ++p) {
      subsets.back().push_back(inPlace[p]);
      // A subset closes at its mark. The bound on p keeps an empty subset from being opened after
      // the last column; its front() would be undefined in the search below.
      if (marks[p] && p + 1 < kColumns) subsets.emplace_back();
    }
    // Keys are distinct, so each subset is found by its first key.
    std::size_t at = 0;
    // Collects which subsets turned up in the shuffled set. The walk jumps from one subset start
    // to the next, and at the end all of them must have been met.
    std::set<std::size_t> used;
    while (at < shuffled.size()) {
      const auto it = std::find_if(subsets.begin(), subsets.end(),
                                   [&](const std::vector<int>& sub) { return sub.front() == shuffled[at]; });
      ASSERT_NE(it, subsets.end()) << "seed " << seed << ", position " << at;
      // Finding the first key is not enough: the rest of the subset must follow it in unchanged
      // order.
      ASSERT_TRUE(std::equal(it->begin(), it->end(), shuffled.begin() + long(at))) << "seed " << seed;
      used.insert(std::size_t(it - subsets.begin()));
      at += it->size();
    }
    EXPECT_EQ(used.size(), subsets.size()) << "seed " << seed;
    // A random order may happen to be the original one, so a single seed proves nothing. More than
    // half of the 20 seeds must give a different set.
    if (shuffled != inPlace) ++reordered;
  }
  EXPECT_GT(reordered, 10);
}

// Runs the whole build. The figures fix the order of its steps: values are generated, sorted
// unless the structure is 0, and then laid out, with the mirrorings reversing positions.
TEST_F(StartSetTest, BuildsGiveTheirFigures) {
  struct Case {
    const char* name;
    int columns, rows, n, d, s;
    bool firstMirror, secondMirror, optionalSwap;
    std::vector<int> keys;
  };
  // The cubic values sort to 1 25 40 48 50 50 50 52 60 75, and the triangle picks sources 7 5 3 1
  // 0 2 4 6 8 9, hence 52 50 48 25 1 40 and so on. Structure 16 turns 1..6 into 2 3 4 5 6 1;
  // either mirroring alone reverses that to 1 6 5 4 3 2, and both together cancel out.
  const Case cases[] = {
      {"ramp, unsorted: generation order", 6, 40, 3, 19, 0, false, false, false, {11, 21, 31, 11, 21, 31}},
      {"ramp, sorted", 6, 40, 3, 19, 1, false, false, false, {11, 11, 21, 21, 31, 31}},
      {"cubic values sorted before the triangle", 10, 100, 100, 17, 9, false, false, false,
       {52, 50, 48, 25, 1, 40, 50, 50, 60, 75}},
      {"natural numbers unsorted with option. tauschen stay in order", 6, 6, 6, 20, 0, false, false,
       true, {1, 2, 3, 4, 5, 6}},
      {"no mirroring", 6, 6, 6, 20, 16, false, false, false, {2, 3, 4, 5, 6, 1}},
      {"first mirroring", 6, 6, 6, 20, 16, true, false, false, {1, 6, 5, 4, 3, 2}},
      {"second mirroring", 6, 6, 6, 20, 16, false, true, false, {1, 6, 5, 4, 3, 2}},
      {"both mirrorings", 6, 6, 6, 20, 16, true, true, false, {2, 3, 4, 5, 6, 1}},
  };
  for (const Case& c : cases) {
    // Every control a case depends on is set anew, since the controls keep their values from the
    // case before.
    UseColumns(c.columns, c.rows);
    ChooseValues(c.rows, c.n, c.d, false);
    Ctl.ComboBox2.SetItemIndex(c.s);
    Ctl.CheckBox4.SetChecked(c.firstMirror);
    Ctl.CheckBox6.SetChecked(c.secondMirror);
    Ctl.CheckBox17.SetChecked(c.optionalSwap);
    BuildStartSet();
    EXPECT_EQ(Keys(), c.keys) << c.name;
  }
}

TEST_F(StartSetTest, BuildLaysOutTheWindowAndTiesDistinctValuesToRows) {
  struct Case {
    const char* name;
    int n;
    bool tied;
  };
  const Case cases[] = {{"n = R", 50, true}, {"n < R", 40, false}};
  for (const Case& c : cases) {
    host.ClearRecords();
    UseColumns(20, 50);
    ChooseValues(50, c.n, 0, false);
    // Set beforehand so that the check below proves the build clears a pending abort.
    AbortRequested = true;
    // Starts from the opposite of the expected value, so that a build which never writes the flag
    // fails in both cases.
    DistinctTiedToRows = !c.tied;
    BuildStartSet();
    EXPECT_FALSE(AbortRequested.load()) << c.name;
    EXPECT_EQ(DistinctTiedToRows.load(), c.tied) << c.name;
    EXPECT_EQ(host.Layouts, 1) << c.name;
    // Both arrays are longer than the 20 columns in use: 30 and 21 elements.
    EXPECT_EQ(Elements.size(), 30u) << c.name;
    EXPECT_EQ(AuxElements.size(), 21u) << c.name;
  }
}

// A host whose processing window is covered by the control panel: the build draws the
// columns itself.
class CoveredWindowHost : public HeadlessHost {
 public:
  // The one difference from HeadlessHost, and it decides whether an early build draws.
  bool DrawingAreaFitsInPanel() override { return true; }
};

TEST_F(StartSetTest, BeforeThePanelIsReadyABuildOnlyDrawsACoveredWindow) {
  struct Case {
    const char* name;
    bool covered;
  };
  const Case cases[] = {{"window covered by the panel", true}, {"window larger than the panel", false}};
  for (const Case& c : cases) {
    CoveredWindowHost covered;
    HeadlessHost& used = c.covered ? covered : host;
    // The build reaches its window through the installed host, so each case swaps in its own
    // before setting keys and drawing.
    SetHost(&used);
    SetKeys({5, 3, 8, 1});
    used.KeepPixels(true);
    const std::vector<TSortElement> before = testing::CurrentSet();
    PanelReady = false;
    // Must still be set afterwards: a build before the panel is ready does not get as far as
    // clearing the abort.
    AbortRequested = true;
    used.ClearRecords();
    BuildStartSet();
    EXPECT_TRUE(testing::IsPermutationOf(before)) << c.name;
    EXPECT_EQ(Keys(), (std::vector<int>{5, 3, 8, 1})) << c.name;
    EXPECT_TRUE(AbortRequested.load()) << c.name;
    EXPECT_EQ(used.Layouts, 0) << c.name;
    const int rows = RowCount();
    for (int x = 0; x < 4; ++x) {
      // A drawn column fills the rows from R - key down to R - 1 in its element's colour. For key
      // 3 that is R - 3 to R - 1, with background at R - 4. When nothing is drawn, both ends show
      // the background too.
      const std::uint32_t expected = c.covered ? Elements[x].Color : BackgroundColor();
      EXPECT_EQ(used.PixelBgr(x, rows - 1), expected) << c.name << ", column " << x;
      EXPECT_EQ(used.PixelBgr(x, rows - Elements[x].Key), expected) << c.name << ", column " << x;
      // A key equal to R reaches row 0, and there is no pixel above it to look at.
      if (Elements[x].Key < rows) {
        EXPECT_EQ(used.PixelBgr(x, rows - Elements[x].Key - 1), BackgroundColor()) << c.name;
      }
    }
    // The covered host dies with this iteration, so the surface is detached and the fixture's host
    // put back first.
    DrawSurface.Detach();
    SetHost(&host);
  }
}

// Every structure on several distributions: StartPos is the position, keys stay in
// range and are the generated values rearranged (structures 7, 10 and 18 may repeat
// and drop values).
TEST_F(StartSetTest, EveryBuiltSetIsMadeOfItsGeneratedValues) {
  struct Values {
    const char* name;
    int d, n;
    bool maxRange;
  };
  const Values values[] = {
      {"uniform", 0, 40, false},
      {"trapezoid inverse, max range", 6, 41, true},
      {"cubic, max range, n = 2", 17, 2, true},
      {"ramp n = 4", 19, 4, false},
      {"natural numbers", 20, 40, false},
  };
  struct Layout {
    const char* name;
    int columns, rows, k;
    bool optionalSwap, randomSubsets, firstMirror, secondMirror;
  };
  const Layout layouts[] = {
      {"C = 30", 30, 40, 3, false, false, false, false},
      {"C = 9, R odd, option. tauschen, Zufall, both mirrorings", 9, 41, 3, true, true, true, true},
      {"C = 2", 2, 40, 1, false, true, true, false},
  };
  // For these three only membership in the generated values can be checked; every other structure
  // must keep the exact multiset.
  const std::set<int> mayRepeat = {7, 10, 18};
  std::uint64_t seed = 0;
  for (const Layout& l : layouts) {
    for (const Values& v : values) {
      for (int s = 0; s <= 18; ++s) {
        const std::string where = std::string(l.name) + ", " + v.name + ", structure " + std::to_string(s);
        // The natural numbers run 1..C, so R is set to C and the largest key just fills the
        // height.
        const int rows = v.d == 20 ? l.columns : l.rows;
        UseColumns(l.columns, rows);
        // Caps n at the number of levels there are: R + 1 with the maximal range, otherwise R.
        // With C = 9 and natural numbers, 40 becomes 9.
        ChooseValues(rows, std::min(v.n, v.maxRange ? rows + 1 : rows), v.d, v.maxRange);
        Ctl.ComboBox2.SetItemIndex(s);
        Ctl.SpinEdit5.SetValue(l.k);
        Ctl.CheckBox17.SetChecked(l.optionalSwap);
        Ctl.RadioGroup6.SetItemIndex(l.randomSubsets ? 1 : 0);
        Ctl.CheckBox4.SetChecked(l.firstMirror);
        Ctl.CheckBox6.SetChecked(l.secondMirror);

        // Generates the values once as a reference, then reseeds with the same number so that the
        // build draws the same ones. This works because the build generates its values before
        // anything else draws. Each combination gets a seed of its own.
        ReseedRandom(++seed);
        GenerateValues();
        const std::vector<int> generated = Keys();
        ReseedRandom(seed);
        BuildStartSet();

        const std::vector<int> keys = Keys();
        for (int p = 0; p < l.columns; ++p) {
          // StartPos held the value copy after generation; in a finished set it is the position,
          // and the marks of the subset ends are gone.
          ASSERT_EQ(Elements[p].StartPos, p) << where;
          ASSERT_FALSE(Elements[p].Mark) << where;
          ASSERT_GE(keys[p], 0) << where;
          ASSERT_LE(keys[p], rows) << where;
        }
        if (mayRepeat.count(s)) {
          for (int k : keys)
            ASSERT_NE(std::find(generated.begin(), generated.end(), k), generated.end()) << where;
        } else {
          ASSERT_EQ(Sorted(keys), Sorted(generated)) << where;
        }
      }
    }
  }
}

}  // namespace
}  // namespace ord

namespace ord {
namespace {

// A digest of the whole start set (keys, start positions, colours, marks) and of the
// generator's state after the build.
std::uint64_t Digest() {
  // Each value is mixed in by an exclusive or and a multiplication that wraps at 64 bits, so the
  // order counts: the same elements in other positions give another digest.
  std::uint64_t h = 1469598103934665603ULL;
  const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ULL; };
  for (Word i = 0; i < ColumnCount(); ++i) {
    const TSortElement& e = Elements[i];
    mix(std::uint32_t(e.Key));
    mix(e.StartPos);
    mix(e.Color);
    mix(e.Mark);
  }
  // An extra or missing draw shows up here even if the set itself came out the same.
  mix(RandomState());
  return h;
}

// Every structure over sorted and unsorted value distributions, mirrored or not, builds
// exactly the sets it built when these digests were taken: a faster sort inside the
// build must not change a single set.
TEST(StartSetDigestTest, EveryStructureBuildsTheSameSetsAsBefore) {
  // There is no fixture here, so the test installs its own host and program state and has to undo
  // both PanelReady and the host at the end.
  HeadlessHost host;
  SetHost(&host);
  host.SetScreenSize(1920, 1080);
  InstallProgramState();
  ResetProgramState();
  PanelReady = true;
  Ctl.SpinEdit2.SetValue(90);
  Ctl.SpinEdit3.SetValue(60);
  Ctl.SpinEdit7.SetValue(12);
  Ctl.SpinEdit5.SetValue(4);
  std::vector<std::uint64_t> digests;
  // The random state is not reset between builds, so the nesting and order of these loops are part
  // of the expected result. They make 19 * 4 * 2 = 152 builds.
  for (int structure = 0; structure <= 18; ++structure) {
    for (int distribution : {0, 3, 19, 20}) {
      for (bool mirrored : {false, true}) {
        Ctl.ComboBox2.SetItemIndex(structure);
        Ctl.ComboBox3.SetItemIndex(distribution);
        Ctl.CheckBox4.SetChecked(mirrored);
        BuildStartSet();
        digests.push_back(Digest());
      }
    }
  }
  std::uint64_t all = 0;
  // Folds the digests in build order. One changed build changes the total, but the total does not
  // tell which one; for that, compare the single digests.
  for (std::uint64_t d : digests) all = all * 31 + d;
  EXPECT_EQ(all, 3923507331219799808u);
  PanelReady = false;
  // The host is a local object and must not stay installed once the test returns.
  SetHost(nullptr);
}

}  // namespace
}  // namespace ord
