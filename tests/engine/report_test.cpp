// The result report: texts, number formats, box offsets, return rules, and the
// stability check and stabilising passes.

#include "engine/report.h"

#include "engine/controls.h"
#include "engine/run_state.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

// Checks the report from single formatted numbers up to what happens after the box closes. The
// fixture gives the fake host a German number format and hooks a counter into the rebuild of the
// start set, and it takes the hook out again before the base fixture goes down. Some tests call
// ComposeReport and compare text and offsets, others call ShowRunReport and read its effects from
// the host, gRebuilds and the global run state. The rest put elements with equal keys out of start
// order and check how IsStable and the two stabilising passes deal with them.
const NumberFormat kGerman{',', "."};
constexpr int kNewerOs = 10;

int gRebuilds = 0;
void CountRebuild() { ++gRebuilds; }

class ReportTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    host.SetNumberFormat(kGerman);
    gRebuilds = 0;
    SetStartSetRebuildHook(&CountRebuild);
  }
  void TearDown() override {
    SetStartSetRebuildHook(nullptr);
    EngineTest::TearDown();
  }
  void AllSwitchesOff() {
    for (CheckBoxControl* c : {&Ctl.CheckBox11, &Ctl.CheckBox5, &Ctl.CheckBox14, &Ctl.CheckBox18, &Ctl.CheckBox2})
      c->SetChecked(false);
  }
};

TEST_F(ReportTest, DurationsAndCounts) {
  // Hours and minutes of zero are left out, but the seconds stay: 3630500 ms is 3600 s plus 30.5 s
  // and skips the minutes, while 60000 ms still ends in "0 s". Below 1000 ms the value stays in
  // milliseconds.
  const struct {
    std::uint32_t ms;
    const char* text;
  } durations[] = {{0, "0 ms"},           {999, "999 ms"}, {1500, "1,5 s"},
                   {60000, "1 min, 0 s"}, {61250, "1 min, 1,25 s"}, {3725000, "1 h, 2 min, 5 s"},
                   {3630500, "1 h, 30,5 s"}};
  for (const auto& d : durations) EXPECT_EQ(FormatDuration(d.ms, kGerman), d.text) << d.ms;
  // A negative count is shown as 0, and the group separator first appears at 1000.
  const struct {
    std::int64_t count;
    const char* text;
  } counts[] = {{-5, "0"}, {0, "0"}, {1, "1"}, {88, "88"}, {999, "999"}, {1000, "1.000"}, {12345, "12.345"}, {1234567, "1.234.567"}};
  for (const auto& c : counts) EXPECT_EQ(FormatCount(c.count, kGerman), c.text) << c.count;
}

TEST_F(ReportTest, TextAndOffsetsFollowTheSwitches) {
  SetKeys({1, 2});
  AlgorithmIndex = 36;
  CompareCount = 1000;
  Ctl.CheckBox18.SetChecked(false);
  Ctl.CheckBox2.SetChecked(false);
  const ReportText r = ComposeReport(1500, kGerman, kNewerOs);
  EXPECT_EQ(r.Text,
            "Sortierdauer: 1,5 s\n\nAnzahl der Vergleiche: 1.000\n\n"
            "Anzahl der Verschiebungen: 0\n\nAnzahl der Vertauschungen: 0");
  EXPECT_EQ(r.VerticalOffset, 57 + 30 + 3 * 30);
  EXPECT_EQ(r.HorizontalOffset, 110);
  // The same run with version argument 5 uses smaller figures: 50 + 26 + 78 = 154 against 57 + 30
  // + 90 = 177 above.
  const ReportText older = ComposeReport(1500, kGerman, 5);
  EXPECT_EQ(older.VerticalOffset, 50 + 26 + 3 * 26);
  EXPECT_EQ(older.HorizontalOffset, 90);
}

TEST_F(ReportTest, AbortedRunWithEverySwitchOff) {
  SetKeys({1, 2});
  AllSwitchesOff();
  AbortRequested = true;
  const ReportText r = ComposeReport(5, kGerman, kNewerOs);
  EXPECT_EQ(r.Text, "Sortierung abgebrochen\n\n");
  EXPECT_EQ(r.VerticalOffset, 57 + 2 * 30);
  EXPECT_EQ(r.HorizontalOffset, 60);
  // The first word depends on AlgorithmIndex, so the same aborted run now reads "Mischen".
  // CheckBox7 then empties the text altogether.
  AlgorithmIndex = 260;
  EXPECT_EQ(ComposeReport(5, kGerman, kNewerOs).Text, "Mischen abgebrochen\n\n");
  Ctl.CheckBox7.SetChecked(true);
  EXPECT_EQ(ComposeReport(5, kGerman, kNewerOs).Text, "");
}

TEST_F(ReportTest, StabilityLineAndItsExceptions) {
  SetKeys({2, 1, 2});
  Ctl.CheckBox2.SetEnabled(true);
  Ctl.CheckBox14.SetChecked(false);
  Ctl.CheckBox11.SetChecked(false);
  Ctl.CheckBox18.SetChecked(false);
  EXPECT_EQ(ComposeReport(0, kGerman, kNewerOs).Text, "stabil");  // equal keys apart
  // The swap makes the start positions 2, 1, 0. The new middle key then turns all three into equal
  // neighbours, so both neighbouring pairs stand in the wrong order.
  std::swap(Elements[0], Elements[2]);
  Elements[1].Key = 2;
  EXPECT_EQ(ComposeReport(0, kGerman, kNewerOs).Text, "instabil");
  // The elements are still out of start order here, yet for these two indexes the line is dropped
  // instead of reading "instabil".
  for (Word counting : {Word(4), Word(48)}) {
    AlgorithmIndex = counting;
    EXPECT_EQ(ComposeReport(0, kGerman, kNewerOs).Text, "");
  }
}

TEST_F(ReportTest, ReturnRules) {
  SetKeys({1, 2});
  // The duration is the host's tick count less RunTicks, 1000 - 400 = 600 ms.
  host.SetTicks(1000);
  RunTicks = 400;
  Running = true;
  ShowRunReport();
  EXPECT_FALSE(Running);
  EXPECT_EQ(LastRunOutcome.Milliseconds, 600u);
  ASSERT_EQ(host.Reports.size(), 1u);
  // With position 0, rfind can match only at the very start, so a result of 0 means the text
  // begins with this line, whatever follows it.
  EXPECT_EQ(host.Reports[0].Text.rfind("Sortierdauer: 600 ms", 0), 0u);
  EXPECT_EQ(gRebuilds, 1);  // the box was shown: back to the panel with a new set
  EXPECT_TRUE(PanelVisible);

  // With every switch off there is no text to show, so no second box appears and nothing is
  // rebuilt. PanelVisible is cleared by hand because the first report has set it.
  AllSwitchesOff();
  PanelVisible = false;
  ShowRunReport();
  EXPECT_EQ(host.Reports.size(), 1u);
  EXPECT_EQ(gRebuilds, 1);
  EXPECT_TRUE(RegenPending);  // the result stays on screen
  EXPECT_FALSE(PanelVisible);

  Ctl.CheckBox8.SetChecked(true);
  ShowRunReport();
  EXPECT_EQ(gRebuilds, 2);  // immediate return after a normal end
}

TEST_F(ReportTest, EndBeep) {
  SetKeys({1, 2});
  Ctl.CheckBox1.SetChecked(true);
  ShowRunReport();
  ASSERT_EQ(host.Beeps.size(), 1u);
  EXPECT_EQ(host.Beeps[0], std::make_pair(880, 200));
}

TEST_F(ReportTest, IsStableLooksOnlyAtEqualNeighbours) {
  // These keys are unsorted but have no equal neighbours, so the check passes: it says nothing
  // about sortedness. The swapped pair of ones below has start positions 1, 0 and fails.
  SetKeys({3, 1, 2});
  EXPECT_TRUE(IsStable());
  SetKeys({1, 1});
  std::swap(Elements[0], Elements[1]);
  EXPECT_FALSE(IsStable());
}

TEST_F(ReportTest, StabilizeRangeOrdersEveryGroupOfEqualKeys) {
  SetKeys({2, 1, 2, 1, 2});
  // scramble start positions within the equal keys
  std::swap(Elements[0], Elements[4]);
  // The start positions now read 4, 3, 2, 1, 0. Equal keys are not adjacent here, so the pass has
  // to exchange elements across other keys and leave the key sequence as it was.
  std::swap(Elements[1], Elements[3]);
  StabilizeRange(0, 4);
  EXPECT_EQ(Keys(), (std::vector<int>{2, 1, 2, 1, 2}));
  EXPECT_EQ(StartPositions(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(ReportTest, ForceGlobalStabilityOrdersRunsOfEqualKeys) {
  for (int n : {2, 3, 7, 16, 33}) {
    SCOPED_TRACE(n);
    std::vector<int> keys(n);
    // Runs of four equal keys, the last one cut short by n: 7 gives 1 1 1 1 2 2 2, and 33 ends in
    // a run of one.
    for (int i = 0; i < n; ++i) keys[i] = 1 + i / 4;
    SetKeys(keys);
    for (int lo = 0; lo < n; lo += 4) {  // each run of equal keys in reverse start order
      std::reverse(Elements.begin() + lo, Elements.begin() + std::min(lo + 4, n));
    }
    // Both bounds are inclusive, hence n - 1.
    ForceGlobalStability(0, Word(n - 1));
    EXPECT_EQ(Keys(), keys);
    EXPECT_TRUE(IsStable());
  }
}

TEST_F(ReportTest, AbortedStabilisingPassesLeaveAPermutation) {
  std::vector<int> keys(24);
  // Four runs of six equal keys. Only the first run is reversed, and the setup puts it back into
  // that state before the pass is run again.
  for (int i = 0; i < 24; ++i) keys[i] = 1 + i / 6;
  AbortAtEveryCall(
      [&] {
        SetKeys(keys);
        std::reverse(Elements.begin(), Elements.begin() + 6);
      },
      [] { ForceGlobalStability(0, 23); });
}

}  // namespace
}  // namespace ord::testing
