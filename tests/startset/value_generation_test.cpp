// Value generation by distribution and the colours of a finished set.

#include "startset/value_generation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/random.h"
#include "engine/run_state.h"
#include "tests/test_support.h"

namespace ord {
namespace {

using testing::Keys;

// These tests call GenerateValues and AssignColours directly, without a build, and so do not need
// PanelReady.
class ValueGenerationTest : public testing::EngineTest {
 protected:
  // C columns, R rows, n distinct values, distribution d, "maximaler Wertebereich".
  void Configure(int columns, int rows, int n, int d, bool maxRange) {
    UseColumns(columns, rows);
    // Raised to R + 1 first, so that n can cover all levels of 0..R.
    Ctl.SpinEdit7.SetMax(std::max(rows + 1, Ctl.SpinEdit7.Max()));
    Ctl.SpinEdit7.SetValue(n);
    Ctl.ComboBox3.SetItemIndex(d);
    Ctl.CheckBox16.SetChecked(maxRange);
  }

  std::vector<int> Generate(int columns, int rows, int n, int d, bool maxRange) {
    Configure(columns, rows, n, d, maxRange);
    GenerateValues();
    return Keys();
  }
};

// The distribution just before the natural numbers. Loops up to it cover all rows that take n into
// account.
constexpr int kRamp = 19;

// These distributions compute a key from its position instead of drawing it, so exact keys can be
// expected without resetting the random state.
TEST_F(ValueGenerationTest, PositionRowsGiveTheirFigures) {
  struct Case {
    const char* name;
    int columns, rows, n, d;
    bool maxRange;
    std::vector<int> keys;
  };
  // For the ramp with n = 3 and R = 40 the levels are 40 / 4 = 10 apart and start at 11; with the
  // maximal range they are 40 / 2 = 20 apart, from 0 to 40. Position i takes level i mod n, so the
  // fourth key starts over.
  const Case cases[] = {
      {"cubic (power) C=10 R=100 n=100", 10, 100, 100, 17, false, {1, 25, 40, 48, 50, 50, 50, 52, 60, 75}},
      {"cubic (root) C=10 R=100 n=100", 10, 100, 100, 18, false, {1, 5, 9, 14, 22, 50, 78, 86, 91, 95}},
      // n = 2 with the maximal range reaches R div 2 -/+ R: clamped into 0..R.
      {"cubic (power) max range n=2 clamped", 4, 40, 2, 17, true, {0, 20, 20, 20}},
      {"cubic (root) max range n=2 clamped", 4, 40, 2, 18, true, {0, 0, 20, 40}},
      {"ramp n=3", 6, 40, 3, kRamp, false, {11, 21, 31, 11, 21, 31}},
      {"ramp n=3 max range", 6, 40, 3, kRamp, true, {0, 20, 40, 0, 20, 40}},
      {"natural numbers ignore n", 5, 40, 3, kNaturalNumbersOnce, false, {1, 2, 3, 4, 5}},
      {"natural numbers ignore n = 1 and the box", 5, 40, 1, kNaturalNumbersOnce, true, {1, 2, 3, 4, 5}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Generate(c.columns, c.rows, c.n, c.d, c.maxRange), c.keys) << c.name;
  }
}

// With n = 1 there is no spread to distribute, and each row gives R div 2 throughout: 31 div 2 =
// 15.
TEST_F(ValueGenerationTest, OneDistinctValueGivesHalfTheRowsForEveryRowButTheLast) {
  for (int d = 0; d <= kRamp; ++d) {
    EXPECT_EQ(Generate(7, 31, 1, d, false), std::vector<int>(7, 15)) << "row " << d;
  }
}

TEST_F(ValueGenerationTest, UniformRowHitsExactlyItsLevels) {
  struct Case {
    const char* name;
    int rows, n;
    bool maxRange;
    std::set<int> levels;
  };
  std::set<int> oneToTwenty, zeroToTwenty;
  for (int k = 1; k <= 20; ++k) oneToTwenty.insert(k);
  for (int k = 0; k <= 20; ++k) zeroToTwenty.insert(k);
  // For n = 4 and R = 100 the levels are 1 + j * 100 / 5 for j = 1..4, which gives 21 41 61 81.
  // With the box checked they are j * 100 / 3 for j = 0..3, rounded down, so both ends of the
  // range are reached.
  const Case cases[] = {
      {"n = R, box unchecked: 1..R", 20, 20, false, oneToTwenty},
      {"n = R + 1, box checked: 0..R", 20, 21, true, zeroToTwenty},
      {"n = 4, box unchecked", 100, 4, false, {21, 41, 61, 81}},
      {"n = 4, box checked", 100, 4, true, {0, 33, 66, 100}},
  };
  for (const Case& c : cases) {
    // 2000 draws over at most 21 levels leave practically no chance of missing one. Comparing the
    // sets then shows both that no level is absent and that no other value occurs.
    const std::vector<int> keys = Generate(2000, c.rows, c.n, 0, c.maxRange);
    EXPECT_EQ(std::set<int>(keys.begin(), keys.end()), c.levels) << c.name;
  }
}

TEST_F(ValueGenerationTest, EveryRowKeepsKeysInRangeAndCopiesThemToStartPos) {
  struct Case {
    const char* name;
    int rows, n;
    bool maxRange;
  };
  // The corners of the range: as many levels as rows, one more than that, only two, and a tiny R
  // whose three levels are 0, 1 and 2.
  const Case cases[] = {
      {"n = R", 50, 50, false},
      {"n = R + 1, max range", 50, 51, true},
      {"n = 2", 50, 2, false},
      {"n = 2, max range", 50, 2, true},
      {"n = 3, R = 2", 2, 3, true},
  };
  for (const Case& c : cases) {
    for (int d = 0; d <= kRamp; ++d) {
      Generate(500, c.rows, c.n, d, c.maxRange);
      for (int i = 0; i < 500; ++i) {
        ASSERT_GE(Elements[i].Key, 0) << c.name << ", row " << d << ", element " << i;
        ASSERT_LE(Elements[i].Key, c.rows) << c.name << ", row " << d << ", element " << i;
        // After generation StartPos carries a copy of the key; it becomes the position only when
        // the colours are assigned.
        ASSERT_EQ(Elements[i].StartPos, Elements[i].Key) << c.name << ", row " << d;
      }
    }
  }
}

// Rows built on the same draws mirror each other: R - F(x) against F(x), and
// W + F(x) against R - F(x).
TEST_F(ValueGenerationTest, MirroredRowsAddUpOnTheSameDraws) {
  struct Case {
    const char* name;
    int rowA, rowB;
    bool maxRange;
    int sum;  // with R = 90
  };
  // In the square rows one side adds W and the other does not, so the sum is R + W. It is 91 with
  // the box unchecked and 90 with it checked, so W is 1 or 0. The root rows add up to R either
  // way.
  const Case cases[] = {
      {"small by root + large by root", 11, 14, false, 90},
      {"small by root + large by root, max range", 11, 14, true, 90},
      {"small by square + large by square", 13, 16, false, 91},
      {"small by square + large by square, max range", 13, 16, true, 90},
  };
  for (const Case& c : cases) {
    // Reset before each of the two runs, so that element i is made from the same draw in both and
    // the sum holds element by element.
    ResetRandomToStartState();
    const std::vector<int> a = Generate(300, 90, 30, c.rowA, c.maxRange);
    ResetRandomToStartState();
    const std::vector<int> b = Generate(300, 90, 30, c.rowB, c.maxRange);
    for (int i = 0; i < 300; ++i) ASSERT_EQ(a[i] + b[i], c.sum) << c.name << ", element " << i;
  }
}

// Where the labels promise the values to lie ("überwiegend große Elemente", ...),
// measured on 3000 values of 1000 levels.
TEST_F(ValueGenerationTest, EveryRowHasTheShapeItsLabelPromises) {
  enum Shape { Even, Middle, Ends, Small, Large };
  // Indexed by distribution, 0 to kRamp. The static_assert at the end fails to compile if a row is
  // added without its shape.
  const Shape shapes[] = {Even,  Middle, Ends,  Large, Small, Middle, Ends,
                          Middle, Ends,  Large, Small, Small, Small,  Small,
                          Large, Large, Large, Middle, Ends, Even};
  constexpr int kColumns = 3000;
  constexpr int kRows = 1000;
  for (int d = 0; d <= kRamp; ++d) {
    const std::vector<int> keys = Generate(kColumns, kRows, kRows, d, false);
    double sum = 0;
    int middle = 0;
    for (int k : keys) {
      sum += k;
      // Counts keys from 251 to 750, exactly half of the 1000 levels, so an even distribution has
      // a share of 0.5 here.
      if (k > kRows / 4 && k <= 3 * kRows / 4) ++middle;
    }
    // Divided by R as well, so the mean is a fraction of the height and the bounds below do not
    // depend on kRows.
    const double mean = sum / kColumns / kRows;
    const double middleShare = double(middle) / kColumns;
    const std::string where = "row " + std::to_string(d) + ": mean " + std::to_string(mean) +
                              ", middle half " + std::to_string(middleShare);
    switch (shapes[d]) {
      case Even:
        EXPECT_NEAR(mean, 0.5, 0.05) << where;
        EXPECT_NEAR(middleShare, 0.5, 0.1) << where;
        break;
      case Middle:
        // Middle and Ends are both symmetric, so the mean cannot tell them apart; only the share
        // of the middle half does. Small and Large are recognised by the mean alone.
        EXPECT_NEAR(mean, 0.5, 0.05) << where;
        EXPECT_GT(middleShare, 0.65) << where;
        break;
      case Ends:
        EXPECT_NEAR(mean, 0.5, 0.05) << where;
        EXPECT_LT(middleShare, 0.35) << where;
        break;
      case Small: EXPECT_LT(mean, 0.4) << where; break;
      case Large: EXPECT_GT(mean, 0.6) << where; break;
    }
  }
  static_assert(sizeof(shapes) / sizeof(shapes[0]) == kRamp + 1);
}

TEST_F(ValueGenerationTest, NoSelectionLeavesKeysButRefreshesCopies) {
  SetKeys({7, 3, 9});
  // Spoils one copy, so that the 3 expected there can only come from a refresh.
  Elements[1].StartPos = 0;
  Ctl.SpinEdit7.SetValue(5);
  // No entry is selected, so no distribution applies and the keys stay as set.
  Ctl.ComboBox3.SetItemIndex(-1);
  GenerateValues();
  EXPECT_EQ(Keys(), (std::vector<int>{7, 3, 9}));
  EXPECT_EQ(testing::StartPositions(), (std::vector<int>{7, 3, 9}));
}

struct Rgb {
  int red, green, blue;
};
// Red is in the lowest byte, then green, then blue: {127, 0, 127} gives 127 + 65536 * 127 =
// 8323199.
std::uint32_t Pack(Rgb c) { return std::uint32_t(c.red + 256 * c.green + 65536 * c.blue); }

TEST_F(ValueGenerationTest, ColoursFollowPositionOrValue) {
  struct Case {
    const char* name;
    int colouring;  // RadioGroup4
    int gradient;   // RadioGroup5: 0 by position, 1 by value
    int background; // RadioGroup1
    int rows;
    std::vector<int> keys;
    std::vector<Rgb> colours;
  };
  // Three colours by position with C = 8: h = 4, so position 1 has red 255 * 3 / 4 = 191 and green
  // 255 / 4 = 63, each rounded down, and position 4 is pure green. By value with R = 6, h = 4, so
  // key 6 lies halfway from green to blue. The wheel with R = 299 has three parts of 100 keys: key
  // 299 is 99 steps from blue towards red. A single colour contrasts with the background and
  // ignores the gradient.
  const Case cases[] = {
      {"two colours by position, C = 2", 1, 0, 0, 10, {4, 4}, {{255, 0, 0}, {127, 0, 127}}},
      {"colour wheel by value, R = 299", 3, 1, 0, 299, {0, 100, 200, 299},
       {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {252, 0, 2}}},
      {"three colours by position, h = C div 2", 2, 0, 0, 10, {1, 1, 1, 1, 1, 1, 1, 1},
       {{255, 0, 0}, {191, 63, 0}, {127, 127, 0}, {63, 191, 0},
        {0, 255, 0}, {0, 191, 63}, {0, 127, 127}, {0, 63, 191}}},
      {"three colours by value, h = R div 2 + 1", 2, 1, 0, 6, {3, 6}, {{63, 191, 0}, {0, 127, 127}}},
      {"one colour on white", 0, 0, 0, 10, {2, 5}, {{0, 0, 0}, {0, 0, 0}}},
      {"one colour on black", 0, 1, 1, 10, {2, 5}, {{255, 255, 255}, {255, 255, 255}}},
  };
  for (const Case& c : cases) {
    UseColumns(int(c.keys.size()), c.rows);
    for (std::size_t p = 0; p < c.keys.size(); ++p) {
      Elements[p].Key = c.keys[p];
      // StartPos and Mark get wrong values on purpose, to prove that assigning the colours resets
      // both.
      Elements[p].StartPos = Word(40 + p);
      Elements[p].Mark = true;
    }
    Ctl.RadioGroup4.SetItemIndex(c.colouring);
    Ctl.RadioGroup5.SetItemIndex(c.gradient);
    Ctl.RadioGroup1.SetItemIndex(c.background);
    AssignColours();
    for (std::size_t p = 0; p < c.keys.size(); ++p) {
      EXPECT_EQ(Elements[p].Color, Pack(c.colours[p])) << c.name << ", position " << p;
      EXPECT_EQ(Elements[p].StartPos, p) << c.name;
      EXPECT_FALSE(Elements[p].Mark) << c.name;
    }
  }
}

}  // namespace
}  // namespace ord
