// One set of panel rules: the batch tool's start-set options end in the same controls as
// a user's changes through the control panel, and the run driver's power-of-two
// rounding goes through the same rules.

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/controls.h"
#include "engine/notices.h"
#include "engine/parameters.h"
#include "engine/run_state.h"
#include "panel/panel_state.h"
#include "batch/batch.h"
#include "run/run_driver.h"
#include "startset/start_set.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

// The batch tool's pretend screen.
constexpr int kBatchScreen = 65535;

// The controls the start set is made from, after the panel's rules.
struct Fields {
  int Columns, Rows, Distinct;
  // SubsetsMax follows the column count: a third of it, rounded down, but at least 1. So 256
  // columns give 85, 100 give 33 and 2 give 1.
  int SubsetsMax, Subsets;
  int SortedPartMax;
  bool MaxRange;
  bool operator==(const Fields&) const = default;
};

// Lets GoogleTest print both sides of a failed comparison with their names instead of as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Fields& f) {
  return out << "{columns " << f.Columns << ", rows " << f.Rows << ", distinct " << f.Distinct
             << ", subsets " << f.Subsets << " of " << f.SubsetsMax << ", sorted part max "
             << f.SortedPartMax << ", max range " << f.MaxRange << "}";
}

// Takes the values from the global controls, where both ways below leave their outcome, so it has
// to run before anything resets Ctl again.
Fields Read() {
  return {Ctl.SpinEdit2.Value(), Ctl.SpinEdit3.Value(), Ctl.SpinEdit7.Value(),
          Ctl.SpinEdit5.Max(),   Ctl.SpinEdit5.Value(), Ctl.SpinEdit6.Max(),
          Ctl.CheckBox16.Checked()};
}

using Step = std::function<void(PanelState&)>;

// One wish in two forms, options and panel steps, with a single expectation that both must meet.
struct Row {
  const char* name;
  std::vector<std::string> args;  // besides --entry
  std::vector<Step> userSteps;    // the same wishes, typed into the panel in its order
  Fields expected;
};

// The desktop program's way: the panel created on a screen as large as the batch's,
// each change made by hand and its debounce left to expire, so every rebuild happens.
Fields ThroughThePanel(const std::vector<Step>& steps) {
  HeadlessHost host;
  SetHost(&host);
  host.SetScreenSize(kBatchScreen, kBatchScreen);
  // The run state, controls and parameters are global and still hold what an earlier run left, so
  // they go back to their start before the panel is created.
  ResetRunState();
  Ctl.Reset(kBatchScreen, kBatchScreen);
  params::ResetToInitialValues();
  PanelReady = false;
  Fields fields{};
  {
    // The inner block ends the panel's life while the host is still set; the fields are read
    // before that.
    PanelState panel;
    panel.FormCreate({});
    BuildStartSet();
    for (const Step& step : steps) {
      step(panel);
      // Runs through the timer ids from kTimer2 to kTimer7 after each step, so one change has
      // taken full effect before the next is typed.
      for (int id = kTimer2; id <= kTimer7; ++id) host.ElapseTimer(id);
    }
    fields = Read();
  }
  // The host is a local object, so the global pointer to it must be cleared before the function
  // returns.
  SetHost(nullptr);
  return fields;
}

Fields ThroughTheBatch(std::vector<std::string> args) {
  // The rows leave out the entry because it is the same for all of them; it is appended last,
  // behind the row's own options.
  args.insert(args.end(), {"--entry", "36"});
  std::ostringstream out, err, trace;
  EXPECT_EQ(RunBatch(args, out, err, trace), kBatchOk) << err.str();
  return Read();
}

TEST(BatchPanelTest, StartSetOptionsEndWhereTheSameChangesInThePanelEnd) {
  const auto columns = [](int c) { return Step([c](PanelState& p) { p.SpinEdit2Change(c, true); }); };
  const auto rows = [](int r) { return Step([r](PanelState& p) { p.SpinEdit3Change(r, true); }); };
  const auto distinct = [](int n) { return Step([n](PanelState& p) { p.SpinEdit7Change(n, true); }); };
  // Without --rows the batch takes the column count for the rows, so the user's steps type both.
  // Natural numbers need no rows step, since the panel squares the area itself. With --start
  // 5,1,3,2 the four keys give 4 columns and the largest key gives 5 rows.
  const Row table[] = {
      {"defaults", {}, {columns(256), rows(256)}, {256, 256, 256, 85, 2, 256, false}},
      {"columns and rows", {"--columns", "100", "--rows", "50"}, {columns(100), rows(50)},
       {100, 50, 50, 33, 2, 100, false}},
      {"distinct below the rows", {"--columns", "60", "--distinct", "9"},
       {columns(60), rows(60), distinct(9)}, {60, 60, 9, 20, 2, 60, false}},
      {"natural numbers square the area", {"--values", "20", "--columns", "100"},
       {[](PanelState& p) { p.ComboBox3Change(20); }, columns(100)},
       {100, 100, 100, 33, 2, 100, false}},
      {"maximum range gives one value more", {"--max-range", "--columns", "100"},
       {[](PanelState& p) { p.CheckBox16Click(true, true); }, columns(100), rows(100)},
       {100, 100, 101, 33, 2, 100, true}},
      {"subsets after the structure",
       {"--columns", "300", "--distinct", "7", "--structure", "3", "--subsets", "40"},
       {columns(300), rows(300), distinct(7), [](PanelState& p) { p.ComboBox2Change(3); },
        [](PanelState& p) { p.SpinEdit5Change(40); }},
       {300, 300, 7, 100, 40, 300, false}},
      {"one subset on two columns", {"--columns", "2", "--subsets", "1"},
       {columns(2), rows(2), [](PanelState& p) { p.SpinEdit5Change(1); }},
       {2, 2, 2, 1, 1, 2, false}},
      {"given keys take their count and their top", {"--start", "5,1,3,2"},
       {columns(4), rows(5)}, {4, 5, 5, 1, 1, 4, false}},
  };
  for (const Row& row : table) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ThroughTheBatch(row.args), row.expected);
    EXPECT_EQ(ThroughThePanel(row.userSteps), row.expected);
  }
}

// Calls the rounding on the bare panel state with EngineTest's host, which records layouts and
// notices.
class PowerOfTwoTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    PanelReady = true;
  }
  PanelState panel;
};

TEST_F(PowerOfTwoTest, RoundingGoesThroughThePanelsRules) {
  struct RoundingRow {
    const char* name;
    int columns, rows, columnsMax, rowsMax;
    bool natural;
    int expectedColumns, expectedRows;
  } table[] = {
      {"up to the next power", 1000, 500, 1920, 1080, false, 1024, 500},
      {"down when up passes the maximum", 1000, 500, 1000, 1080, false, 512, 500},
      {"natural numbers keep the area square", 600, 600, 1920, 1080, true, 1024, 1024},
      {"natural numbers under a low row maximum", 600, 600, 1920, 1000, true, 512, 512},
  };
  for (const RoundingRow& row : table) {
    SCOPED_TRACE(row.name);
    Ctl.ComboBox3.SetItemIndex(row.natural ? kNaturalNumbersOnce : 0);
    // The maxima are set before the two changes, so that these already run under the row's own
    // limits.
    Ctl.SpinEdit2.SetMax(row.columnsMax);
    Ctl.SpinEdit3.SetMax(row.rowsMax);
    panel.SpinEdit2Change(row.columns, false);
    panel.SpinEdit3Change(row.rows, false);
    ShowAgainPowerOfTwo = true;
    // Drops what the changes above recorded, so that the single layout and notice expected below
    // come from the rounding alone.
    host.ClearRecords();

    RoundColumnsToPowerOfTwo();
    EXPECT_EQ(ColumnCount(), row.expectedColumns);
    EXPECT_EQ(RowCount(), row.expectedRows);
    // What follows the column count, as after a change of the field.
    EXPECT_EQ(Ctl.SpinEdit6.Max(), row.expectedColumns);
    // These all derive from the rounded count: 1024 columns give 512 here, 341 as the subset
    // maximum and 512 as the cyclic shift.
    EXPECT_EQ(Ctl.SpinEdit6.Value(), row.expectedColumns / 2);
    EXPECT_EQ(Ctl.SpinEdit5.Max(), row.expectedColumns / 3);
    EXPECT_EQ(params::CyclicShiftCount, row.expectedColumns / 2);
    // The box is to be set when either side reaches its maximum. In the first row 1024 of 1920 and
    // 500 of 1080 do not, so it is expected unchecked.
    const bool full = row.expectedColumns == row.columnsMax;
    EXPECT_EQ(Ctl.CheckBox12.State() != CheckState::Unchecked, full || row.expectedRows == row.rowsMax);
    EXPECT_EQ(host.Layouts, 1);  // one rebuild
    ASSERT_EQ(host.NoticesShown.size(), 1u);
    EXPECT_EQ(host.NoticesShown[0], kPowerOfTwoNoticeText);
  }
}

TEST_F(PowerOfTwoTest, APowerOfTwoStaysWithoutRebuildOrNotice) {
  panel.SpinEdit2Change(1024, false);
  host.ClearRecords();
  RoundColumnsToPowerOfTwo();
  EXPECT_EQ(ColumnCount(), 1024);
  EXPECT_EQ(host.Layouts, 0);
  EXPECT_TRUE(host.NoticesShown.empty());

  // A notice switched off is not shown again.
  panel.SpinEdit2Change(1000, false);
  // The switch silences the notice only; the rounding from 1000 to 1024 still happens.
  ShowAgainPowerOfTwo = false;
  RoundColumnsToPowerOfTwo();
  EXPECT_EQ(ColumnCount(), 1024);
  EXPECT_TRUE(host.NoticesShown.empty());
}

}  // namespace
}  // namespace ord::testing
