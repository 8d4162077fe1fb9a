// Counting, drawing and braking of the primitives.

#include "engine/primitives.h"

#include <random>
#include <thread>

#include "engine/controls.h"
#include "engine/run_state.h"
#include "engine/surface.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kBlack = 0x000000;

// The drawing tests rely on this geometry: row 0 is the top, and a key k fills the rows from rows
// - k down to rows - 1. With 4 rows, key 3 covers rows 1 to 3 and key 2 covers rows 2 and 3.
class PrimitivesTest : public EngineTest {
 protected:
  // A running set of keys drawn into a kept image.
  void Draw(std::initializer_list<int> keys, int rows) {
    SetKeys(keys);
    Ctl.SpinEdit3.SetValue(rows);
    host.KeepPixels(true);
    host.RepaintProcessingWindow();
  }
};

TEST_F(PrimitivesTest, MoveOntoItselfAndSwapWithItselfDoNothing) {
  SetKeys({3, 1, 2});
  MoveElement(1, 1);
  SwapElements(2, 2, kDraw);
  EXPECT_EQ(MoveCount, 0);
  EXPECT_EQ(SwapCount, 0);
  EXPECT_EQ(CompareCount, 0);
  EXPECT_EQ(Keys(), (std::vector<int>{3, 1, 2}));
}

TEST_F(PrimitivesTest, OptionalSwapWithItselfFollowsTheStableTest) {
  SetKeys({3, 1, 2});
  Ctl.CheckBox17.SetChecked(true);
  SwapElements(1, 1, kDraw);  // stable: an element does not come after itself
  EXPECT_EQ(SwapCount, 0);
  // The exchange is refused, but the test that refused it is counted: equal keys cost three
  // comparisons, the last step being the one that separates them by start position.
  EXPECT_EQ(CompareCount, 3);
  Ctl.CheckBox22.SetChecked(false);
  SwapElements(1, 1, kDraw);  // plain: 1 >= 1, exchanged with itself
  EXPECT_EQ(SwapCount, 1);
}

TEST_F(PrimitivesTest, OptionalSwapOnlyOrdersThePair) {
  SetKeys({1, 2});
  Ctl.CheckBox17.SetChecked(true);
  SwapElements(0, 1, kDraw);
  // The pair is already in order, so the optional swap leaves it. SwapElementsAlways ignores the
  // check box, and the final count of 1 shows that the refused exchange was not counted.
  EXPECT_EQ(Keys(), (std::vector<int>{1, 2}));
  SwapElementsAlways(0, 1, kDraw);
  EXPECT_EQ(Keys(), (std::vector<int>{2, 1}));
  EXPECT_EQ(SwapCount, 1);
}

TEST_F(PrimitivesTest, StableTestsOrderEqualKeysByStartPosition) {
  SetKeys({5, 5, 4});
  struct Row {
    Word i, j;
    bool lessEqual, greaterEqual;
    long long comparisons;  // of each test
  };
  const Row rows[] = {
      {0, 1, true, false, 3},   // equal keys, 0 before 1
      {1, 0, false, true, 3},
      {2, 0, true, false, 1},   // smaller key: one comparison
      {0, 2, false, true, 2},   // greater key: less, then equal
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.i) + "," + std::to_string(r.j));
    // Reset for each row, so that the number checked below belongs to this row's LessEqualStable
    // alone.
    CompareCount = 0;
    EXPECT_EQ(LessEqualStable(r.i, r.j), r.lessEqual);
    EXPECT_EQ(CompareCount, r.comparisons);
    EXPECT_EQ(GreaterEqualStable(r.i, r.j), r.greaterEqual);
  }
  // Disabling the box is enough, its checked state is not touched. Positions 1 and 0 hold equal
  // keys in the wrong start order: false in the table above, true for the plain test.
  Ctl.CheckBox22.SetEnabled(false);  // disabled: plain, one comparison
  CompareCount = 0;
  EXPECT_TRUE(LessEqualStable(1, 0));
  EXPECT_EQ(CompareCount, 1);
}

TEST_F(PrimitivesTest, CompareExchangeExchangesWhenTheOrderDiffersFromTheDirection) {
  SetKeys({2, 1, 1});
  // The result tells whether an exchange took place. Here 2 stands before 1, against the ascending
  // direction, so the pair is exchanged.
  EXPECT_TRUE(CompareExchange(0, 1, kAscending, kSilent));
  EXPECT_EQ(Keys(), (std::vector<int>{1, 2, 1}));
  EXPECT_TRUE(CompareExchange(0, 1, kDescending, kSilent));
  EXPECT_EQ(Keys(), (std::vector<int>{2, 1, 1}));  // descending exchanges an ordered pair
  EXPECT_FALSE(CompareExchange(1, 2, kAscending, kSilent));  // equal keys stay
}

TEST_F(PrimitivesTest, BrakeUnitsPerStepWhileRunning) {
  SetKeys({2, 1, 3});
  Ctl.SpinEdit1.SetValue(1);
  Running = true;
  struct Row {
    const char* step;
    bool colouring;
    // Lambdas without captures convert to plain function pointers, so the steps can work only on
    // the global set.
    void (*call)();
    long long units;
  };
  const Row rows[] = {
      {"visible comparison, colouring on", true, [] { Less(0, 1); }, 3},
      {"visible comparison, colouring off", false, [] { Less(0, 1); }, 0},
      {"write", false, [] { WriteElement(0, Elements[0]); }, 1},
      {"move", false, [] { MoveElement(0, 2); }, 1},
      {"swap drawn", false, [] { SwapElements(0, 1, kDraw); }, 2},
      {"swap not drawn", false, [] { SwapElements(0, 1, kNoDraw); }, 0},
      {"read", true, [] { TSortElement t; ReadElement(0, t); }, 0},
      {"key comparison", true, [] { KeyLess(1, 2); }, 0},
  };
  // The rows share one set, and the write, move and swap rows may alter it for those after them.
  // That does no harm, as only the brake units are checked.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.step);
    Ctl.CheckBox15.SetChecked(r.colouring);
    // The host adds up the units, so they must be cleared before each step.
    host.BrakeUnits = 0;
    r.call();
    EXPECT_EQ(host.BrakeUnits, r.units);
  }
  Running = false;
  host.BrakeUnits = 0;
  WriteElement(0, Elements[0]);
  EXPECT_EQ(host.BrakeUnits, 0);  // no brake outside a run
}

TEST_F(PrimitivesTest, BrakeReturnsAtOnceWhenAborted) {
  SetKeys({1, 2});
  Ctl.SpinEdit1.SetValue(9999);
  Running = true;
  AbortRequested = true;
  WriteElement(0, Elements[0]);
  // Zero calls, not merely zero units: the abort is noticed before the host is asked to wait, even
  // with a large brake setting.
  EXPECT_EQ(host.BrakeCalls, 0);
}

TEST_F(PrimitivesTest, KeyZeroColumnIsBlankWithBlankingAndUntouchedWithout) {
  Draw({3, 2}, 4);
  // The key is changed directly in the set, which draws nothing. The image still shows the line of
  // key 3 until DrawColumn is called, and that is the old line the next check looks for.
  Elements[0].Key = 0;
  DrawColumn(0, false);
  EXPECT_EQ(host.PixelBgr(0, 3), Elements[0].Color);  // the old line stays
  DrawColumn(0, true);
  for (int y = 0; y < 4; ++y) EXPECT_EQ(host.PixelBgr(0, y), kWhite) << y;
}

TEST_F(PrimitivesTest, DrawnLineStandsOnTheBottomRow) {
  Draw({3, 2}, 4);
  Elements[1].Key = 2;
  DrawColumn(1, true);
  // Key 2 in 4 rows starts at row 4 - 2 = 2, so rows 0 and 1 are background and rows 2 and 3 carry
  // the line.
  EXPECT_EQ(host.PixelBgr(1, 0), kWhite);
  EXPECT_EQ(host.PixelBgr(1, 1), kWhite);
  EXPECT_EQ(host.PixelBgr(1, 2), Elements[1].Color);
  EXPECT_EQ(host.PixelBgr(1, 3), Elements[1].Color);
}

TEST_F(PrimitivesTest, MonochromeHighlightHidesBothLinesButTheirTopPixel) {
  Draw({3, 2}, 4);
  Ctl.RadioGroup4.SetItemIndex(0);
  Ctl.CheckBox15.SetChecked(true);
  Running = true;
  HighlightPair(0, 1);
  // The top pixel lies in row 4 - key: row 1 for key 3 and row 2 for key 2. The line below it
  // turns white until RestorePair draws it again.
  EXPECT_EQ(host.PixelBgr(0, 1), Elements[0].Color);  // top pixel of key 3
  EXPECT_EQ(host.PixelBgr(0, 2), kWhite);
  EXPECT_EQ(host.PixelBgr(0, 3), kWhite);
  EXPECT_EQ(host.PixelBgr(1, 2), Elements[1].Color);  // top pixel of key 2
  EXPECT_EQ(host.PixelBgr(1, 3), kWhite);
  RestorePair(0, 1);
  EXPECT_EQ(host.PixelBgr(0, 3), Elements[0].Color);
}

TEST_F(PrimitivesTest, CorrectMovingLeavesUndrawnExchangeBlank) {
  Draw({3, 2}, 4);
  Ctl.CheckBox24.SetChecked(true);
  Running = true;
  SwapElements(0, 1, kNoDraw);
  for (int x = 0; x < 2; ++x) {
    // Row 3 is left out on purpose of the geometry: blanking ends at the last row but one, as the
    // model in the incremental drawing test below also has it.
    for (int y = 0; y < 3; ++y) EXPECT_EQ(host.PixelBgr(x, y), kWhite) << x << "," << y;
  }
}

TEST_F(PrimitivesTest, CountingSortsDrawInTheContrastColourWhileThePanelIsHidden) {
  SetKeys({1, 2});
  Ctl.RadioGroup1.SetItemIndex(1);
  AlgorithmIndex = 48;
  EXPECT_EQ(ColumnColor(0), Elements[0].Color);
  PanelVisible = false;
  EXPECT_EQ(ColumnColor(0), kWhite);
  EXPECT_EQ(BackgroundColor(), kBlack);
}

TEST_F(PrimitivesTest, ScratchSlotsAreNeverDrawnButStillPump) {
  Draw({3, 2}, 4);
  // With a brake set and the run going, a write to a drawn column would brake. The zero calls
  // below therefore come from the position, not from the settings.
  Ctl.SpinEdit1.SetValue(1);
  Running = true;
  host.PumpCalls = 0;
  WriteElement(2, Elements[0]);  // position 2 is scratch room behind the set
  EXPECT_EQ(host.PumpCalls, 1);
  EXPECT_EQ(host.BrakeCalls, 0);
}

// The drawing writes only changed pixels; whatever the order of draws, blanks and
// highlights, the image must equal what plain full-column drawing gives.
TEST_F(PrimitivesTest, IncrementalDrawingGivesTheSamePixelsAsFullDrawing) {
  constexpr int kRows = 9;
  // A narrow set in the window's least width, and one as wide as a power of two; both
  // images have rows padded beyond their width.
  for (const auto& [columns, steps] : {std::pair{6, 4000}, std::pair{1024, 600}}) {
    SCOPED_TRACE(columns);
    std::vector<int> keys(columns, 1);
    SetKeys(keys);
    Ctl.SpinEdit3.SetValue(kRows);
    host.KeepPixels(true);
    host.RepaintProcessingWindow();
    // Guards the premise of the test: without padding, code that confused stride and width would
    // still give the right pixels.
    ASSERT_GT(DrawSurface.Stride, DrawSurface.Width);
    ASSERT_NE(DrawSurface.Stride % 1024, 0);
    Ctl.CheckBox15.SetChecked(true);
    Ctl.CheckBox24.SetChecked(true);
    Running = true;
    // The model starts from the image as first drawn and is indexed by the surface width, without
    // the padding that the real rows have.
    std::vector<std::uint32_t> expected(std::size_t(host.SurfaceWidth()) * kRows);
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < host.SurfaceWidth(); ++x) expected[std::size_t(y) * host.SurfaceWidth() + x] = host.PixelBgr(x, y);
    // Top and bottom are both included and clamped to the image. A bottom above the top paints
    // nothing, which covers key 0 for the line and key 9 for the blank part.
    auto fill = [&](int x, int top, int bottom, std::uint32_t bgr) {
      for (int y = std::max(top, 0); y <= std::min(bottom, kRows - 1); ++y)
        expected[std::size_t(y) * host.SurfaceWidth() + x] = bgr;
    };
    auto draw = [&](Word x, bool blank) {
      const int h = std::abs(Elements[x].Key);
      fill(x, kRows - h, kRows - 1, Elements[x].Color);
      if (blank) fill(x, 0, kRows - h - 1, kWhite);
    };
    // The fixed seed repeats the same steps on each run, so the step number in a failure message
    // can be reached again.
    std::mt19937 gen(3);
    const std::uint32_t colours[] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (int step = 0; step < steps; ++step) {
      const Word x = Word(gen() % columns), y = Word(gen() % columns);
      switch (gen() % 5) {
        case 0:  // a new element arrives in x
          Elements[x].Key = int(gen() % (kRows + 1));
          Elements[x].Color = colours[gen() % 3];
          draw(x, true);
          DrawColumn(x, true);
          break;
        case 1:  // redraw without blanking (as a restore does)
          // The key may shrink while the old line stays visible: redrawing 3 over a drawn 7 sets
          // rows 6 to 8 and leaves rows 2 to 5 coloured. An incremental drawing that takes the key
          // for the visible height goes wrong after this.
          Elements[x].Key = int(gen() % (kRows + 1));
          draw(x, false);
          DrawColumn(x, false);
          break;
        case 2:
          // Blanking spares the bottom row, so the model fills only up to row 7 of 0 to 8.
          fill(x, 0, kRows - 2, kWhite);
          BlankColumn(x);
          break;
        case 3:
          if (x == y) break;
          Less(x, y);  // highlight, then restore both columns without blanking
          draw(x, false);
          draw(y, false);
          break;
        default:
          LiftColumn(x);
          fill(x, 0, kRows - 2, kWhite);
          break;
      }
      // The set's columns are compared after every step, so the first wrong pixel is reported with
      // the step that caused it, before later draws can cover it.
      for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < columns; ++c) {
          ASSERT_EQ(host.PixelBgr(c, r), expected[std::size_t(r) * host.SurfaceWidth() + c])
              << "step " << step << " at " << c << "," << r;
        }
      }
    }
    Running = false;
  }
}

}  // namespace
}  // namespace ord::testing

namespace ord::testing {
namespace {

// Counting is plain in a sequential run and atomic while workers count; both are exact.
TEST(RunCounterTest, CountsStayExactWithAndWithoutConcurrentCounting) {
  constexpr int kThreads = 4;
  constexpr int kAddsPerThread = 100000;
  ResetRunState();
  for (int i = 0; i < kAddsPerThread; ++i) CompareCount.fetch_add(1);
  ++LoopCount;
  LoopCount += 2;
  EXPECT_EQ(CompareCount.load(), kAddsPerThread);
  EXPECT_EQ(LoopCount.load(), 3u);

  // Must be set before the first worker starts and cleared only after the last join: plain
  // additions from several threads could lose counts.
  ConcurrentCounting = true;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t)
    workers.emplace_back([] {
      for (int i = 0; i < kAddsPerThread; ++i) {
        CompareCount.fetch_add(1);
        ++SwapCount;
      }
    });
  for (std::thread& w : workers) w.join();
  ConcurrentCounting = false;
  // The sequential phase left 100000 in this counter and four workers add as many each, 500000 in
  // all. SwapCount was touched by the workers alone and ends at 400000.
  EXPECT_EQ(CompareCount.load(), std::int64_t(kThreads + 1) * kAddsPerThread);
  EXPECT_EQ(SwapCount.load(), std::int64_t(kThreads) * kAddsPerThread);
  // The counters are global, so they are cleared again for whichever test runs next.
  ResetRunState();
}

}  // namespace
}  // namespace ord::testing
