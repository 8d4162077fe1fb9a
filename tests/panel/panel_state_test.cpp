// The control panel's rules on the live store: catalogue, counts and ranges, enabling,
// the debounce (one rebuild per user change), the processing window's keys, clicks and
// cursor timer, the context help, and the creation and closing with good and bad
// settings files.

#include "panel/panel_state.h"

#include <stdlib.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/parameters.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "panel/help_texts.h"
#include "startset/start_set.h"
#include "tests/test_support.h"

namespace ord {
namespace {

namespace fs = std::filesystem;

// Screen size that the control limits are checked against in the tests that keep the default
// screen; two tests further down switch to 1280 x 1024 and expect those limits instead.
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
// The processing window's client area when sized to the screen with its border.
constexpr Word kWindowedWidth = 1914;
constexpr Word kWindowedHeight = 1050;
// Item of ComboBox3 whose sets must be square: with it chosen, columns, rows and the distinct
// count all take one common side.
constexpr int kNatural = kNaturalNumbersOnce;

// Gives each test a panel of its own and a fresh temporary folder. The controls (Ctl), the host
// and flags such as Running, PanelReady and RegenPending are globals, so a test that walks through
// a table has to put back whatever its rows have changed.
class PanelStateTest : public testing::EngineTest {
 protected:
  // The base class goes first here and last in TearDown, so the engine's state brackets the
  // folder's lifetime. The settings file itself is not created, which makes a start without
  // settings the default case.
  void SetUp() override {
    EngineTest::SetUp();
    std::string pattern = (fs::temp_directory_path() / "ordnarium-panel-XXXXXX").string();
    // mkdtemp overwrites the six X in place, so it needs the writable buffer of the string. A
    // failure returns from SetUp before folder_ is set, and the test body is then skipped.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    settings_ = folder_ / "ordnarium.ini";
  }
  void TearDown() override {
    // The error_code overload reports a failed removal through its argument instead of throwing,
    // so the base class still gets its TearDown.
    std::error_code error;
    fs::remove_all(folder_, error);
    EngineTest::TearDown();
  }

  // The program's start without a settings file, then the processing window's creation
  // with its first set; the records start empty after it.
  void StartProgram() {
    // The window's limits are set before FormCreate. FormCreate builds no set itself, so
    // BuildStartSet does it here as the processing window would, and clearing the records last
    // keeps that first build out of Rebuilds().
    panel.SetWindowedMaxSize(kWindowedWidth, kWindowedHeight);
    panel.FormCreate(settings_);
    BuildStartSet();
    host.ClearRecords();
  }

  void WriteSettings(const std::string& text) {
    // Opening for output empties the file, so table rows can write one after another to the same
    // path. Binary mode keeps the line ends as given.
    std::ofstream out(settings_, std::ios::binary);
    out << text;
  }

  // Lets every running debounce timer expire, as the host would after 150 ms.
  void ElapseDebounceTimers() {
    // kTimer1, the cursor timer, is left out. Letting a timer expire that isn't running does
    // nothing but return false, so all the ids can be tried whatever the test has started.
    for (int id = kTimer2; id <= kTimer7; ++id) host.ElapseTimer(id);
  }

  // Every build of the set lays out the processing window once, so the host's layout count serves
  // as the number of rebuilds since the last ClearRecords.
  int Rebuilds() const { return host.Layouts; }

  PanelState panel;
  fs::path folder_;
  fs::path settings_;
};

// --- catalogue and start button ---

TEST_F(PanelStateTest, StartButtonFollowsTheCatalogue) {
  StartProgram();
  struct Row {
    const char* name;
    // Index 257 is the line between sorts and shuffles: it can be selected, but the button stays
    // disabled and keeps the neutral caption.
    int index;
    bool enabled;
    const char* caption;
  } rows[] = {
      {"first sort", 0, true, "Sortieren"},
      {"last sort", 256, true, "Sortieren"},
      {"separator", 257, false, "Sortieren / Mischen"},
      {"first shuffle", 258, true, "Mischen"},
      {"last shuffle", 275, true, "Mischen"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    panel.ComboBox1Change(row.index);
    EXPECT_EQ(AlgorithmIndex, row.index);
    EXPECT_EQ(Ctl.Button2.Enabled(), row.enabled);
    EXPECT_EQ(Ctl.Button2.CaptionValue, row.caption);
    EXPECT_EQ(host.WindowCaption, row.caption);
    EXPECT_FALSE(panel.CataloguePromptShown());
  }
  // Choosing an algorithm changes what will run, not the set it runs on, so none of the five
  // choices may cost a rebuild.
  EXPECT_EQ(Rebuilds(), 0);
}

TEST_F(PanelStateTest, NoChoiceShowsThePromptAndACatalogueChangeBeforeReadyIsIgnored) {
  // While PanelReady is false the change handler returns without storing the index, so 100 never
  // reaches AlgorithmIndex.
  PanelReady = false;
  panel.ComboBox1Change(100);
  EXPECT_EQ(AlgorithmIndex, 0);
  // An item index of -1 means that nothing is selected; FormCreate then shows the prompt and
  // leaves the start button disabled.
  Ctl.ComboBox1.SetItemIndex(-1);
  StartProgram();
  EXPECT_TRUE(panel.CataloguePromptShown());
  EXPECT_FALSE(Ctl.Button2.Enabled());
  EXPECT_EQ(Ctl.Button2.CaptionValue, "Sortieren / Mischen");
}

// --- counts, ranges and derived values ---

TEST_F(PanelStateTest, NaturalNumbersMakeTheAreaSquareAndDisableTheDistinctCount) {
  StartProgram();
  panel.ComboBox1Change(0);
  // The preference is kept apart from the box: natural numbers clear the box below, but the
  // preference survives and lets the box be checked again when another distribution is chosen.
  MaxRangePreference = true;
  Ctl.CheckBox16.SetChecked(true);
  panel.ComboBox3Change(kNatural);
  // The square has to fit both axes, so the smaller side of the screen, 1080, limits the columns
  // too.
  EXPECT_EQ(Ctl.SpinEdit2.Max(), kScreenHeight);
  EXPECT_EQ(Ctl.SpinEdit3.Max(), kScreenHeight);
  EXPECT_EQ(ColumnCount(), kScreenHeight);
  EXPECT_EQ(RowCount(), kScreenHeight);
  EXPECT_FALSE(Ctl.SpinEdit7.Enabled());
  EXPECT_FALSE(Ctl.CheckBox16.Enabled());
  EXPECT_FALSE(Ctl.CheckBox16.Checked());
  EXPECT_FALSE(Ctl.CheckBox2.Enabled());
  EXPECT_FALSE(Ctl.CheckBox17.Enabled());
  // ComboBox3Change builds at once, without a debounce timer. The counts and limits it changes on
  // the way must not add builds of their own.
  EXPECT_EQ(Rebuilds(), 1);

  // Either count keeps the set square; n follows the rows.
  struct Row {
    const char* name;
    std::function<void(PanelState&)> change;
    int side;
  } rows[] = {
      {"columns", [](PanelState& p) { p.SpinEdit2Change(500, true); }, 500},
      {"rows", [](PanelState& p) { p.SpinEdit3Change(400, true); }, 400},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.change(panel);
    EXPECT_EQ(ColumnCount(), row.side);
    EXPECT_EQ(RowCount(), row.side);
    EXPECT_EQ(Ctl.SpinEdit7.Value(), row.side);
    // The maximum is the side itself, not side + 1, although the maximum range is still preferred:
    // its box is off while natural numbers are chosen.
    EXPECT_EQ(Ctl.SpinEdit7.Max(), row.side);
  }

  // Back to a distribution of n values: the preferred maximum range returns; the set
  // keeps its size within the wider area.
  panel.ComboBox3Change(0);
  EXPECT_TRUE(Ctl.SpinEdit7.Enabled());
  EXPECT_TRUE(Ctl.CheckBox16.Enabled());
  EXPECT_TRUE(Ctl.CheckBox16.Checked());
  // Widening the limit to 1920 doesn't stretch the set, which stays at the 400 x 400 left by the
  // last row of the table.
  EXPECT_EQ(Ctl.SpinEdit2.Max(), kScreenWidth);
  EXPECT_EQ(ColumnCount(), 400);
  EXPECT_EQ(RowCount(), 400);
}

TEST_F(PanelStateTest, MaximumRangeAllowsOneDistinctValueMoreThanRows) {
  StartProgram();
  const int rows = RowCount();
  // The second argument says whether the box has the focus, that is, whether the user clicked it.
  // With 1080 rows the maximum and the value of n go to 1081, and back to 1080 when the box is
  // cleared.
  panel.CheckBox16Click(true, true);
  EXPECT_TRUE(MaxRangePreference);
  EXPECT_EQ(Ctl.SpinEdit7.Max(), rows + 1);
  EXPECT_EQ(Ctl.SpinEdit7.Value(), rows + 1);
  panel.CheckBox16Click(false, true);
  EXPECT_FALSE(MaxRangePreference);
  EXPECT_EQ(Ctl.SpinEdit7.Max(), rows);
  EXPECT_EQ(Ctl.SpinEdit7.Value(), rows);
  EXPECT_EQ(Rebuilds(), 2);
  // As a program change (not focused) the box changes nothing else.
  panel.CheckBox16Click(true, false);
  EXPECT_EQ(Ctl.SpinEdit7.Value(), rows);
  EXPECT_EQ(Rebuilds(), 2);
}

TEST_F(PanelStateTest, ColumnCountDerivesItsParameters) {
  StartProgram();
  struct Row {
    int columns;
    // Derived by starting at Round(sqrt(columns)) - 1 and counting down to a divisor of the
    // columns, with 1 as the least. For 300 columns the root is 17.3, so it starts at 16, which
    // doesn't divide 300, and ends at 15.
    int shearsort;
    // A third of the columns, rounded down but at least 1: 64 gives 21, and 2 gives 1 instead of
    // 0.
    int subsetMax;
  } rows[] = {
      {100, 5, 33},  // tries 9, 8, 7, 6, 5
      {64, 4, 21},   // starts at 7
      {2, 1, 1},
      {300, 15, 100},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.columns);
    panel.SpinEdit2Change(row.columns, true);
    EXPECT_EQ(params::Shearsort, row.shearsort);
    EXPECT_EQ(params::CyclicShiftCount, row.columns / 2);
    EXPECT_EQ(Ctl.SpinEdit5.Max(), row.subsetMax);
    EXPECT_EQ(Ctl.SpinEdit6.Max(), row.columns);
    EXPECT_EQ(Ctl.SpinEdit6.Value(), row.columns / 2);
  }
  // "Parametereingabe " derives them again from the current count.
  params::Shearsort = 77;
  panel.CheckBox10Click(false);
  EXPECT_EQ(params::Shearsort, 15);
}

TEST_F(PanelStateTest, TypedSubsetCountIsClampedToAThirdOfTheColumns) {
  StartProgram();
  panel.SpinEdit2Change(300, true);
  // The typed 5000 is brought down to 300 / 3 = 100. Going to 30 columns then lowers the maximum
  // to 10 and takes the value along.
  panel.SpinEdit5Change(5000);
  EXPECT_EQ(Ctl.SpinEdit5.Value(), 100);
  // Fewer columns lower the subset count with the maximum.
  panel.SpinEdit2Change(30, true);
  EXPECT_EQ(Ctl.SpinEdit5.Value(), 10);
}

TEST_F(PanelStateTest, DistinctCountStaysWithinTheRows) {
  StartProgram();
  ASSERT_TRUE(DistinctTiedToRows);  // the first set had n = RowCount
  struct Row {
    const char* name;
    // The rows of this table build on each other: the first leaves 500 rows, which is the limit
    // the typed values meet. 900 becomes 500, or 501 with the maximum range, while 20 is within
    // the limit and stays.
    bool maxRange;
    std::function<void(PanelState&)> change;
    int expectedDistinct;
  } rows[] = {
      {"tied n follows the rows", false, [](PanelState& p) { p.SpinEdit3Change(500, true); }, 500},
      {"typed n above the rows", false, [](PanelState& p) { p.SpinEdit7Change(900, true); }, 500},
      {"typed n with maximum range", true,
       [](PanelState& p) { p.SpinEdit7Change(900, true); }, 501},
      {"typed n below the rows stays", false,
       [](PanelState& p) { p.SpinEdit7Change(20, true); }, 20},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Ctl.CheckBox16.SetChecked(row.maxRange);
    row.change(panel);
    EXPECT_EQ(Ctl.SpinEdit7.Value(), row.expectedDistinct);
  }
  // Untied n is only lowered with the rows, not raised.
  BuildStartSet();
  // The set was built with n = 20 on 500 rows, so n no longer counts as tied to the rows.
  ASSERT_FALSE(DistinctTiedToRows);
  panel.SpinEdit3Change(10, true);
  EXPECT_EQ(Ctl.SpinEdit7.Value(), 10);
  // A tied n would rise to 600 here; the untied one keeps the 10 it was lowered to.
  panel.SpinEdit3Change(600, true);
  EXPECT_EQ(Ctl.SpinEdit7.Value(), 10);
}

TEST_F(PanelStateTest, ScreenUseBoxShowsHowFullTheAreaIs) {
  StartProgram();
  struct Row {
    const char* name;
    int values;
    int columns, rows;
    CheckState state;
  } rows[] = {
      {"both full", 0, kScreenWidth, kScreenHeight, CheckState::Checked},
      {"columns full", 0, kScreenWidth, 500, CheckState::Grayed},
      {"rows full", 0, 700, kScreenHeight, CheckState::Grayed},
      {"neither", 0, 700, 500, CheckState::Unchecked},
      {"natural, rows full", kNatural, 700, kScreenHeight, CheckState::Checked},
      {"natural, columns full only", kNatural, kScreenWidth, 500, CheckState::Unchecked},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The controls are set directly instead of through the change handlers, whose rule for natural
    // numbers would make 700 x 1080 square before the box is updated.
    Ctl.ComboBox3.SetItemIndex(row.values);
    Ctl.SpinEdit2.SetMax(kScreenWidth);
    Ctl.SpinEdit3.SetMax(kScreenHeight);
    Ctl.SpinEdit2.SetValue(row.columns);
    Ctl.SpinEdit3.SetValue(row.rows);
    panel.UpdateScreenUseBox();
    // Checked means both counts are at their limit, Grayed one of them, Unchecked neither. With
    // natural numbers the rows alone decide, so full columns with 500 rows count as Unchecked.
    EXPECT_EQ(Ctl.CheckBox12.State(), row.state);
    // A fully used area leaves nothing to fill, so the box can't be clicked then.
    EXPECT_EQ(Ctl.CheckBox12.Enabled(), row.state != CheckState::Checked);
  }
}

TEST_F(PanelStateTest, WindowModeAndScreenUseLimitTheCounts) {
  struct Row {
    const char* name;
    int columns, rows;  // typed before the change
    // Switching to the window cuts each count to the window's limit and leaves smaller ones alone:
    // 1917 columns become 1914, while 700 stays 700. The box is then judged against the window's
    // limits, which is why 1914 x 500 is Grayed.
    std::function<void(PanelState&)> change;
    int expectedColumns, expectedRows;
    CheckState expectedState;
  } rows[] = {
      {"full screen goes to the window", kScreenWidth, kScreenHeight,
       [](PanelState& p) { p.CheckBox3Click(true, true); }, kWindowedWidth, kWindowedHeight,
       CheckState::Checked},
      {"small set stays in the window", 700, 500,
       [](PanelState& p) { p.CheckBox3Click(true, true); }, 700, 500, CheckState::Unchecked},
      {"a set as wide as the window fills it", kWindowedWidth, 500,
       [](PanelState& p) { p.CheckBox3Click(true, true); }, kWindowedWidth, 500,
       CheckState::Grayed},
      {"too wide a set is narrowed to the window", 1917, 500,
       [](PanelState& p) { p.CheckBox3Click(true, true); }, kWindowedWidth, 500,
       CheckState::Grayed},
      {"clicking the box fills the screen", 700, 500,
       [](PanelState& p) { p.CheckBox12Click(true); }, kScreenWidth, kScreenHeight,
       CheckState::Checked},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row starts again from the full screen; otherwise the window mode and limits of the row
    // before would carry over.
    Ctl.Reset(kScreenWidth, kScreenHeight);
    StartProgram();
    panel.SpinEdit2Change(row.columns, true);
    panel.SpinEdit3Change(row.rows, true);
    // The typed counts have started debounce timers. Letting them expire and clearing the records
    // afterwards leaves just the builds caused by the change under test.
    ElapseDebounceTimers();
    host.ClearRecords();
    row.change(panel);
    EXPECT_EQ(ColumnCount(), row.expectedColumns);
    EXPECT_EQ(RowCount(), row.expectedRows);
    EXPECT_EQ(Ctl.CheckBox12.State(), row.expectedState);
    // A switch that changes neither count costs no build; one that changes both still costs a
    // single one.
    EXPECT_EQ(Rebuilds(), ColumnCount() != row.columns || RowCount() != row.rows ? 1 : 0);
  }
  // Grayed with the columns filling the window: leaving the window mode fills the
  // screen's width again.
  panel.CheckBox3Click(true, true);
  panel.SpinEdit3Change(500, true);
  ASSERT_EQ(Ctl.CheckBox12.State(), CheckState::Grayed);
  panel.CheckBox3Click(false, true);
  // The width follows the wider limit because it filled the old one. The 500 rows were below their
  // limit and stay.
  EXPECT_EQ(ColumnCount(), kScreenWidth);
  EXPECT_EQ(RowCount(), 500);
}

TEST_F(PanelStateTest, StructureAndPresortingEnableTheirFields) {
  StartProgram();
  struct Row {
    int structure;
    // Structures 2 and 4 use both the number of subsets and their order, 5 and 7 the number alone,
    // and 0, 1 and 8 neither.
    bool subsets, order;
  } structures[] = {{0, false, false}, {1, false, false}, {2, true, true}, {4, true, true},
                    {5, true, false}, {7, true, false}, {8, false, false}};
  for (const Row& row : structures) {
    SCOPED_TRACE(row.structure);
    panel.ComboBox2Change(row.structure);
    EXPECT_EQ(Ctl.SpinEdit5.Enabled(), row.subsets);
    EXPECT_EQ(Ctl.RadioGroup6.Enabled(), row.order);
  }
  struct PresortRow {
    int presort;
    // In these items a pre-sorting uses either the loop count or the size of the sorted part,
    // never both, and item 0 uses neither.
    bool loops, size;
  } presorts[] = {{0, false, false}, {1, false, true}, {3, true, false},
                  {27, true, false}, {28, false, true}, {35, true, false}};
  for (const PresortRow& row : presorts) {
    SCOPED_TRACE(row.presort);
    panel.ComboBox4Change(row.presort);
    EXPECT_EQ(Ctl.SpinEdit4.Enabled(), row.loops);
    EXPECT_EQ(Ctl.SpinEdit6.Enabled(), row.size);
  }
  // Item 0 of the line colours has no use for RadioGroup5, so choosing it disables that group and
  // item 3 enables it again.
  panel.RadioGroup4Click(0);
  EXPECT_FALSE(Ctl.RadioGroup5.Enabled());
  panel.RadioGroup4Click(3);
  EXPECT_TRUE(Ctl.RadioGroup5.Enabled());
}

// --- one rebuild per user change ---

TEST_F(PanelStateTest, EveryUserChangeRebuildsAtMostOnce) {
  struct Row {
    const char* name;
    // The change gets the host as well because some handlers ask it which control has the focus,
    // while others are told by a bool argument. Either way a change made by program code must not
    // count as the user's.
    std::function<void(PanelState&, HeadlessHost&)> change;
    int rebuilds;
  } rows[] = {
      {"brake", [](PanelState& p, HeadlessHost&) { p.SpinEdit1Change(40); }, 0},
      {"columns", [](PanelState& p, HeadlessHost&) { p.SpinEdit2Change(500, true); }, 1},
      {"columns with natural numbers",
       [](PanelState& p, HeadlessHost&) {
         // With natural numbers the columns pull the rows and n along; these follow-up changes
         // must not start builds of their own.
         Ctl.ComboBox3.SetItemIndex(kNatural);
         p.SpinEdit2Change(500, true);
       },
       1},
      {"columns, then on to the sorted part",
       [](PanelState& p, HeadlessHost& h) {
         // The sorted part drops to 250, half the columns, and then gets the focus before the
         // timer expires. That late focus must not turn the program's change into a user change
         // with a second build.
         p.SpinEdit2Change(500, true);  // lowers the sorted part by program code
         h.FocusedControl = &Ctl.SpinEdit6;
       },
       1},
      {"rows", [](PanelState& p, HeadlessHost&) { p.SpinEdit3Change(500, true); }, 1},
      {"rows with natural numbers",
       [](PanelState& p, HeadlessHost&) {
         Ctl.ComboBox3.SetItemIndex(kNatural);
         p.SpinEdit3Change(500, true);
       },
       1},
      {"loops", [](PanelState& p, HeadlessHost&) { p.SpinEdit4Change(3); }, 1},
      {"subsets, focused",
       [](PanelState& p, HeadlessHost& h) {
         // SpinEdit5Change takes no focus argument and looks at the host's focused control. With
         // the focus elsewhere, as in the row after this one, the same call builds nothing.
         h.FocusedControl = &Ctl.SpinEdit5;
         p.SpinEdit5Change(7);
       },
       1},
      {"subsets, focus left", [](PanelState& p, HeadlessHost&) { p.SpinEdit5Change(7); }, 0},
      {"sorted part, focused",
       [](PanelState& p, HeadlessHost& h) {
         h.FocusedControl = &Ctl.SpinEdit6;
         p.SpinEdit6Change(100);
       },
       1},
      {"distinct values", [](PanelState& p, HeadlessHost&) { p.SpinEdit7Change(100, true); }, 1},
      {"window mode", [](PanelState& p, HeadlessHost&) { p.CheckBox3Click(true, true); }, 1},
      {"mirroring 1", [](PanelState& p, HeadlessHost&) { p.CheckBox4Click(true, true); }, 1},
      {"mirroring 2", [](PanelState& p, HeadlessHost&) { p.CheckBox6Click(true, true); }, 1},
      {"mirroring by program",
       [](PanelState& p, HeadlessHost&) { p.CheckBox4Click(true, false); }, 0},
      {"parameter input", [](PanelState& p, HeadlessHost&) { p.CheckBox10Click(false); }, 0},
      {"screen use",
       [](PanelState& p, HeadlessHost&) {
         // At the start the screen is full and the box would have nothing to do; 700 columns give
         // the click something to fill.
         Ctl.SpinEdit2.SetValue(700);
         p.CheckBox12Click(true);
       },
       1},
      {"maximum range", [](PanelState& p, HeadlessHost&) { p.CheckBox16Click(true, true); }, 1},
      {"catalogue", [](PanelState& p, HeadlessHost&) { p.ComboBox1Change(12); }, 0},
      {"structure", [](PanelState& p, HeadlessHost&) { p.ComboBox2Change(5); }, 1},
      {"values", [](PanelState& p, HeadlessHost&) { p.ComboBox3Change(3); }, 1},
      {"natural numbers", [](PanelState& p, HeadlessHost&) { p.ComboBox3Change(kNatural); }, 1},
      {"pre-sorting", [](PanelState& p, HeadlessHost&) { p.ComboBox4Change(3); }, 1},
      {"background", [](PanelState& p, HeadlessHost&) { p.RadioGroup1Click(1); }, 1},
      {"line colours", [](PanelState& p, HeadlessHost&) { p.RadioGroup4Click(0); }, 1},
      {"gradient", [](PanelState& p, HeadlessHost&) { p.RadioGroup5Click(1); }, 1},
      {"subset order", [](PanelState& p, HeadlessHost&) { p.RadioGroup6Click(1); }, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Ctl.Reset(kScreenWidth, kScreenHeight);
    // A focus left over from the row before would make the program's own changes during the start
    // look like the user's.
    host.FocusedControl = nullptr;
    StartProgram();
    row.change(panel, host);
    // Some changes build at once and others when their timer expires. Counting after all timers
    // have run covers both and shows a double build if a handler did both.
    ElapseDebounceTimers();
    EXPECT_EQ(Rebuilds(), row.rebuilds);
    // A timer still running here would build again later, so each one, the cursor timer included,
    // must have stopped.
    for (int id = kTimer1; id <= kTimer7; ++id) EXPECT_FALSE(host.TimerRunning(id)) << id;
  }
}

TEST_F(PanelStateTest, TypingDigitsRestartsTheTimerAndRebuildsOnce) {
  StartProgram();
  for (int typed : {5, 50, 500}) panel.SpinEdit2Change(typed, true);
  // Every digit starts the timer anew, so three starts end in one expiry and one build, for the
  // final 500.
  EXPECT_EQ(host.TimerStarts[kTimer2], 3);
  EXPECT_EQ(host.TimerInterval(kTimer2), kDebounceMilliseconds);
  EXPECT_EQ(Rebuilds(), 0);
  EXPECT_TRUE(host.ElapseTimer(kTimer2));
  EXPECT_EQ(Rebuilds(), 1);
  // Elements may hold more entries than there are columns, so its size is checked as a lower bound
  // here and in the later tests.
  EXPECT_EQ(Elements.size() >= 500u, true);
  // The first expiry stopped the timer, so it can't fire and build again.
  EXPECT_FALSE(host.ElapseTimer(kTimer2));
  EXPECT_EQ(Rebuilds(), 1);
}

TEST_F(PanelStateTest, StartButtonTakesAPendingChangeIntoTheRun) {
  StartProgram();
  int runs = 0;
  int columnsAtRun = 0;
  // Stands in for the run and notes the size of the set at the moment it starts. The one build
  // counted below comes from the click itself, since no timer expires in this test.
  panel.SetRunDriver([&] {
    ++runs;
    columnsAtRun = int(Elements.size());
    return true;
  });
  panel.SpinEdit2Change(300, true);
  EXPECT_TRUE(panel.Button2Click());
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Rebuilds(), 1);
  EXPECT_GE(columnsAtRun, 300);
  // The click has to stop the timer as well, or it would expire during the run it has just
  // started.
  EXPECT_FALSE(host.TimerRunning(kTimer2));
  // Without a pending change the run starts on the set as it is.
  EXPECT_TRUE(panel.Button2Click());
  EXPECT_EQ(Rebuilds(), 1);

  PanelState other;  // a fresh panel without a driver
  EXPECT_FALSE(other.Button2Click());
}

TEST_F(PanelStateTest, DebounceTimerDuringARunLeavesTheRebuildPending) {
  StartProgram();
  panel.SpinEdit4Change(5);
  // The run begins while the timer is still waiting. Rebuilding on expiry would exchange the set
  // under the running algorithm, so the expiry is to leave RegenPending set; a later click on the
  // processing window then does the build.
  Running = true;
  host.ElapseTimer(kTimer4);
  EXPECT_EQ(Rebuilds(), 0);
  EXPECT_TRUE(RegenPending);
}

// --- the processing window ---

TEST_F(PanelStateTest, KeysChangeBrakeAndDisplayOptions) {
  StartProgram();
  struct Row {
    const char* name;
    char key;
    // Minus doubles the brake, with 0 going to 1 and 9999 as the ceiling, since 6000 would give
    // 12000. Plus halves in whole numbers, so 7 gives 3 and 1 gives 0.
    int brakeBefore, brakeAfter;
  } rows[] = {
      {"minus from 0", '-', 0, 1},       {"minus doubles", '-', 40, 80},
      {"minus stops at 9999", '-', 6000, 9999}, {"plus halves", '+', 7, 3},
      {"plus from 1", '+', 1, 0},        {"plus from 0", '+', 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Ctl.SpinEdit1.SetValue(row.brakeBefore);
    panel.KeyPressed(row.key);
    EXPECT_EQ(BrakeFactor(), row.brakeAfter);
  }
  // The remaining keys are tried during a run: v and b switch their box in either case without
  // ending it, while a key without a meaning of its own asks for the abort.
  Running = true;
  for (char key : {'v', 'V'}) {
    const bool before = Ctl.CheckBox15.Checked();
    panel.KeyPressed(key);
    EXPECT_NE(Ctl.CheckBox15.Checked(), before) << key;
  }
  for (char key : {'b', 'B'}) {
    const bool before = Ctl.CheckBox24.Checked();
    panel.KeyPressed(key);
    EXPECT_NE(Ctl.CheckBox24.Checked(), before) << key;
  }
  EXPECT_FALSE(AbortRequested);
  panel.KeyPressed('x');
  EXPECT_TRUE(AbortRequested);
  EXPECT_EQ(Rebuilds(), 0);
}

TEST_F(PanelStateTest, ClickAfterARunRebuildsOnlyWhenAskedTo) {
  StartProgram();
  struct Row {
    const char* name;
    bool running, formClick, regenPending;
    int rebuilds;
    bool aborted;
  } rows[] = {
      {"during a run", true, true, true, 0, true},
      {"nothing asked", false, false, false, 0, false},
      {"Formularklick", false, true, false, 1, false},
      {"rebuild pending", false, false, true, 1, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    host.ClearRecords();
    // The flags are globals that the click itself changes, so each row sets all of them before it
    // clicks.
    Running = row.running;
    AbortRequested = false;
    RegenPending = row.regenPending;
    Ctl.CheckBox25.SetChecked(row.formClick);
    panel.ProcessingWindowClick();
    EXPECT_EQ(Rebuilds(), row.rebuilds);
    EXPECT_EQ(AbortRequested.load(), row.aborted);
    // A click during a run just asks for the abort and keeps the request for a rebuild; once idle,
    // the click carries the request out and clears it.
    EXPECT_EQ(RegenPending.load(), row.running && row.regenPending);
  }
}

TEST_F(PanelStateTest, MovedMouseIsHiddenAgainByTheCursorTimer) {
  StartProgram();
  Running = true;
  Ctl.RadioGroup2.SetItemIndex(1);  // background-working cursor: moves change nothing
  host.SetCursorShape(CursorShape::BackgroundWorking);
  panel.ProcessingWindowMouseMove();
  EXPECT_FALSE(host.TimerRunning(kTimer1));
  EXPECT_EQ(host.CurrentCursorShape(), CursorShape::BackgroundWorking);

  Ctl.RadioGroup2.SetItemIndex(0);
  // With item 0 a move shows the hidden cursor and starts the timer, whose expiry during the run
  // stores the cursor's position and hides it again.
  host.SetCursorShape(CursorShape::Hidden);
  panel.ProcessingWindowMouseMove();
  EXPECT_EQ(host.CurrentCursorShape(), CursorShape::Normal);
  EXPECT_EQ(host.TimerInterval(kTimer1), kCursorTimerMilliseconds);
  host.SetCursor({123, 45});
  EXPECT_TRUE(host.ElapseTimer(kTimer1));
  EXPECT_EQ(host.CurrentCursorShape(), CursorShape::Hidden);
  EXPECT_EQ(SavedCursorPos.X, 123);
  EXPECT_EQ(SavedCursorPos.Y, 45);

  // After the run the timer only stops itself.
  panel.ProcessingWindowMouseMove();
  // The run ends while the timer is still waiting; its expiry must not hide the cursor of an idle
  // program. Moves after the run no longer start the timer.
  Running = false;
  host.SetCursorShape(CursorShape::Normal);
  EXPECT_TRUE(host.ElapseTimer(kTimer1));
  EXPECT_EQ(host.CurrentCursorShape(), CursorShape::Normal);
  panel.ProcessingWindowMouseMove();
  EXPECT_FALSE(host.TimerRunning(kTimer1));
}

// --- context help ---

TEST_F(PanelStateTest, HelpTextsFollowTheAttachedNumbers) {
  StartProgram();
  // The numbers are attached when the help box is clicked, so until then a control that has a text
  // still gets the default one.
  EXPECT_EQ(panel.HelpTextFor(&Ctl.CheckBox7), "Keine Hilfe vorhanden.");  // before a click
  panel.CheckBox13Click(true);
  struct Row {
    const char* name;
    const void* control;
    int number;
  } rows[] = {
      {"start button", &Ctl.Button2, 0},   {"rows", &Ctl.SpinEdit3, 0},
      {"no control", nullptr, 0},          {"pre-sorting", &Ctl.ComboBox4, 1},
      {"immediate return 1", &Ctl.CheckBox7, 7}, {"immediate return 2", &Ctl.CheckBox8, 7},
      {"catalogue", &Ctl.ComboBox1, 17},   {"Formularklick", &Ctl.CheckBox25, 21},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(panel.HelpNumberOf(row.control), row.number);
    EXPECT_EQ(panel.HelpTextFor(row.control), HelpText(row.number));
  }
  EXPECT_EQ(HelpText(0), "Keine Hilfe vorhanden.");
  // Numbers outside 0 to kHelpTextCount - 1 fall back to text 0 instead of reading past the table.
  EXPECT_EQ(HelpText(-1), HelpText(0));
  EXPECT_EQ(HelpText(kHelpTextCount), HelpText(0));
  EXPECT_NE(HelpText(17).find("\"stabil vergleichen\""), std::string::npos);
  EXPECT_NE(HelpText(7).find("„sofort“"), std::string::npos);

  panel.HelpRequested(&Ctl.CheckBox25, {10, 20});
  ASSERT_EQ(host.HelpPopups.size(), 1u);
  EXPECT_EQ(host.HelpPopups[0].first.X, 10);
  EXPECT_EQ(host.HelpPopups[0].second, HelpText(21));
}

TEST_F(PanelStateTest, HelpBoxSwitchesTheFrameAndKeepsTheFourSelections) {
  StartProgram();
  // None of the four selections is 0, so a frame switch that reset a list to its first item would
  // show.
  panel.ComboBox1Change(42);
  panel.ComboBox2Change(5);
  panel.ComboBox3Change(3);
  panel.ComboBox4Change(7);
  for (bool checked : {true, false}) {
    SCOPED_TRACE(checked);
    panel.CheckBox13Click(checked);
    EXPECT_EQ(panel.HelpFrame(), checked);
    EXPECT_EQ(host.PanelHelpFrame, checked);
    EXPECT_EQ(Ctl.ComboBox1.ItemIndex(), 42);
    EXPECT_EQ(Ctl.ComboBox2.ItemIndex(), 5);
    EXPECT_EQ(Ctl.ComboBox3.ItemIndex(), 3);
    EXPECT_EQ(Ctl.ComboBox4.ItemIndex(), 7);
    EXPECT_EQ(panel.HelpNumberOf(&Ctl.CheckBox13), 6);  // both frames carry the numbers
  }
}

// --- creation and closing ---

TEST_F(PanelStateTest, StartWithoutSettingsTakesTheScreen) {
  host.SetScreenSize(1280, 1024);
  panel.FormCreate(settings_);
  EXPECT_FALSE(Ctl.CheckBox9.Checked());
  EXPECT_TRUE(panel.CentrePanel());
  EXPECT_FALSE(panel.SettingsLoaded());
  EXPECT_EQ(ColumnCount(), 1280);
  EXPECT_EQ(RowCount(), 1024);
  EXPECT_EQ(Ctl.SpinEdit2.Max(), 1280);
  EXPECT_EQ(Ctl.SpinEdit3.Max(), 1024);
  EXPECT_EQ(Ctl.SpinEdit7.Value(), 1024);
  EXPECT_EQ(Ctl.SpinEdit7.Max(), 1024);
  // 1280 / 3 rounded down; the sorted part and the cyclic shift below both take half of the 1280
  // columns.
  EXPECT_EQ(Ctl.SpinEdit5.Max(), 426);
  EXPECT_EQ(Ctl.SpinEdit6.Max(), 1280);
  EXPECT_EQ(Ctl.SpinEdit6.Value(), 640);
  EXPECT_EQ(params::CyclicShiftCount, 640);
  EXPECT_EQ(params::Shearsort, 32);  // Round(sqrt 1280) - 1 = 35, down to a divisor
  EXPECT_EQ(Ctl.CheckBox12.State(), CheckState::Checked);
  EXPECT_FALSE(Ctl.CheckBox12.Enabled());
  EXPECT_TRUE(panel.CataloguePromptShown());
  EXPECT_FALSE(Ctl.Button2.Enabled());
  EXPECT_TRUE(PanelReady);
  EXPECT_EQ(Rebuilds(), 0);  // the processing window builds the first set
}

// A file that gives only one axis of a window's place: the other axis stays where the
// window is, and the panel is not centred.
TEST_F(PanelStateTest, MissingPositionKeyKeepsTheStoredOtherAxis) {
  WriteSettings("[options]\nForm1.left=100\nForm2.top=50\n");
  // Every coordinate starts as unset, so an axis that the file doesn't name can be told from one
  // that was loaded.
  panel.Positions() = WindowPositions{kPositionUnset, kPositionUnset, kPositionUnset, kPositionUnset};
  panel.FormCreate(settings_);
  EXPECT_FALSE(panel.CentrePanel());
  EXPECT_EQ(panel.Positions().Form1Left, 100);
  EXPECT_EQ(panel.Positions().Form1Top, kPositionUnset);
  // One stored axis, here the top edge, is enough for the processing window's stored place to be
  // used.
  EXPECT_TRUE(panel.UseStoredProcessingWindowPosition());
  EXPECT_EQ(panel.Positions().Form2Top, 50);
}

TEST_F(PanelStateTest, ClosingWritesOrDeletesTheSettingsFile) {
  StartProgram();
  // CheckBox9 decides whether settings are kept. It is off here, so closing writes nothing, but it
  // still asks a run to abort.
  panel.FormClose();
  EXPECT_TRUE(AbortRequested);
  EXPECT_FALSE(fs::exists(settings_));

  // The values differ from those of a fresh start, so that the check after loading can tell them
  // apart from defaults.
  Ctl.CheckBox9.SetChecked(true);
  panel.ComboBox1Change(260);
  panel.ComboBox2Change(5);
  panel.SpinEdit2Change(640, true);
  panel.CheckBox13Click(true);
  panel.RadioGroup4Click(0);
  panel.Positions().Form1Left = 100;
  panel.Positions().Form1Top = 200;
  EXPECT_TRUE(panel.FormClose());
  ASSERT_TRUE(fs::exists(settings_));

  // Imitates a new program start: the controls are back at their initial state and a second panel
  // loads the file, so the values checked below have to come from the settings.
  Ctl.Reset(kScreenWidth, kScreenHeight);
  PanelReady = false;
  PanelState next;
  next.FormCreate(settings_);
  EXPECT_TRUE(next.SettingsLoaded());
  EXPECT_TRUE(Ctl.CheckBox9.Checked());
  EXPECT_FALSE(next.CentrePanel());
  EXPECT_EQ(next.Positions().Form1Left, 100);
  EXPECT_EQ(next.Positions().Form1Top, 200);
  EXPECT_EQ(AlgorithmIndex, 260);
  EXPECT_EQ(Ctl.Button2.CaptionValue, "Mischen");
  EXPECT_EQ(ColumnCount(), 640);
  // Derived states come back too: structure 5 enables the subsets field, and line colours 0
  // disable RadioGroup5.
  EXPECT_TRUE(Ctl.SpinEdit5.Enabled());
  EXPECT_FALSE(Ctl.RadioGroup5.Enabled());
  EXPECT_TRUE(next.HelpFrame());  // the loaded box switched the frame
  EXPECT_EQ(next.HelpNumberOf(&Ctl.ComboBox1), 17);

  // With the box cleared, closing deletes the file written before, so the next start runs without
  // settings.
  Ctl.CheckBox9.SetChecked(false);
  EXPECT_TRUE(next.FormClose());
  EXPECT_FALSE(fs::exists(settings_));
}

TEST_F(PanelStateTest, BadSettingsFilesStartWithUsableValues) {
  host.SetScreenSize(1280, 1024);
  struct Row {
    const char* name;
    const char* text;
    int columns, rows;
    int values;     // ComboBox3
    // A usable value from the file wins over the derived one: 7 is kept for 640 columns although
    // it doesn't divide them. An unusable 0 or x is replaced, giving 32 for 1280 columns. The
    // truncated file still limits the columns to 800, for which the derivation starts at 27 and
    // ends at 25.
    int shearsort;  // derived from the columns unless the file holds a usable one
  } rows[] = {
      {"empty", "", 1280, 1024, 0, 32},
      {"truncated", "[options]\nSpinEdit2.MaxValue=800\nSpinEdit2.Val", 800, 1024, 0, 25},
      {"unknown keys", "[options]\nFoo=1\nSpinEdit9.Value=3\n[other]\nSpinEdit2.Value=5", 1280,
       1024, 0, 32},
      {"text for numbers",
       "[options]\nSpinEdit2.MaxValue=abc\nSpinEdit2.Value=12x\nComboBox3.ItemIndex=drei\n"
       "Param_shearsort=x",
       1280, 1024, 0, 32},
      {"indices out of range",
       "[options]\nComboBox3.ItemIndex=99\nComboBox1.ItemIndex=500\nRadioGroup4.ItemIndex=-3\n"
       "ComboBox2.ItemIndex=-1",
       1280, 1024, 0, 32},
      {"huge numbers",
       "[options]\nSpinEdit2.MaxValue=99999999\nSpinEdit2.Value=99999999\n"
       "SpinEdit3.MaxValue=2147483647\nSpinEdit3.Value=70000\nSpinEdit5.MaxValue=99999\n"
       "SpinEdit5.Value=99999\nSpinEdit6.MaxValue=99999\nSpinEdit6.Value=99999\n"
       "SpinEdit7.MaxValue=2147483647\nSpinEdit7.Value=2147483647\nSpinEdit1.Value=99999\n"
       "Form1.left=99999\nForm1.top=-99999\nForm2.left=99999\nParam_shearsort=0",
       1280, 1024, 0, 32},
      {"good values beside bad ones",
       "[options]\nSpinEdit2.MaxValue=800\nSpinEdit2.Value=640\nSpinEdit3.MaxValue=600\n"
       "SpinEdit3.Value=480\nComboBox3.ItemIndex=3\nCheckBox1.Checked=yes\nParam_shearsort=7",
       640, 480, 3, 7},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Ctl.Reset(kScreenWidth, kScreenHeight);
    // The parameters live outside the controls, so Ctl.Reset doesn't touch them and a value loaded
    // by one row would reach the next.
    params::ResetToInitialValues();
    PanelReady = false;
    WriteSettings(row.text);
    PanelState created;
    created.FormCreate(settings_);
    // The box is on because a settings file exists, even an empty one.
    EXPECT_TRUE(Ctl.CheckBox9.Checked());
    EXPECT_TRUE(PanelReady);
    EXPECT_EQ(ColumnCount(), row.columns);
    EXPECT_EQ(RowCount(), row.rows);
    EXPECT_EQ(Ctl.ComboBox3.ItemIndex(), row.values);
    // The limits hold whatever the file asks for: its maxima may narrow the area but can't go
    // beyond the 1280 x 1024 screen.
    EXPECT_LE(Ctl.SpinEdit2.Max(), 1280);
    EXPECT_LE(Ctl.SpinEdit3.Max(), 1024);
    EXPECT_LE(Ctl.SpinEdit5.Max(), std::max(1, ColumnCount() / 3));
    EXPECT_LE(Ctl.SpinEdit5.Value(), Ctl.SpinEdit5.Max());
    EXPECT_LE(Ctl.SpinEdit6.Value(), ColumnCount());
    // The extra one is the additional distinct value that the maximum range allows.
    EXPECT_LE(Ctl.SpinEdit7.Value(), RowCount() + 1);
    EXPECT_LE(BrakeFactor(), 9999);
    EXPECT_EQ(params::Shearsort, row.shearsort);
    EXPECT_GE(Ctl.ComboBox1.ItemIndex(), -1);
    // The catalogue ends at index 275; -1 stands for no choice and is valid as well.
    EXPECT_LT(Ctl.ComboBox1.ItemIndex(), 276);
    EXPECT_GE(Ctl.RadioGroup4.ItemIndex(), 0);
    EXPECT_GE(Ctl.ComboBox2.ItemIndex(), 0);
    // Coordinates such as 99999 lie far off the screen, so both windows are placed as if none had
    // been stored.
    if (std::string(row.name) == "huge numbers") {
      EXPECT_TRUE(created.CentrePanel());
      EXPECT_FALSE(created.UseStoredProcessingWindowPosition());
    }
    // The processing window's first build copes with what was loaded.
    BuildStartSet();
    EXPECT_GE(Elements.size(), std::size_t(ColumnCount()));
  }
}

}  // namespace
}  // namespace ord
