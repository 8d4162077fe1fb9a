// The parameter prompts, the thread-limit prompt, the defaults without prompting, the
// column-dependent parameters, the two notices and ApplyParameterText.

#include "panel/parameter_prompts.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/catalogue.h"
#include "engine/controls.h"
#include "engine/notices.h"
#include "engine/parameters.h"
#include "engine/run_state.h"
#include "tests/test_support.h"

namespace ord {
namespace {

// Shared by the heap, pardo and shearsort expectations. Parameters with a caption of their own
// spell it out in their row instead.
constexpr const char* kIntegerCaption = "Parametereingabe (Ganzzahl)";
constexpr const char* kRealCaption = "Parametereingabe (Gleitkommazahl möglich)";
constexpr const char* kThreadCaption = "max. number of simultaneous threads?";

// Each test sets the global parameters, lets Prompt run one parameter step with scripted answers,
// then compares what the host recorded and what the globals hold. Since those globals outlive a
// test, SetUp has to put every one back that a test here may change.
class ParameterPromptsTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    namespace p = params;
    p::HeapNSort = 2, p::HeapFSort = 2, p::CyclicShiftCount = 0, p::ExtraMemorySize = 0;
    p::BlockSizeParameter = 0, p::Ratio = 3, p::PeSortGrowth = 2.0, p::PivotBufferSize = 4;
    p::SmallSegmentSizeCb = 0, p::SmallSegmentSizeTb = 0, p::Shearsort = 1;
    p::ShearsortEffective = 1, p::SpsSortGrowth = 2.0, p::ThreadLimit = 0;
    // The notice tests end with these flags off, so without this line a later notice test would
    // see no dialog.
    ShowAgainPowerOfTwo = ShowAgainBlackBars = true;
    // 100 columns is the basis of most expected numbers below: NUMBER is limited to 50, the
    // derived shearsort value is 5, and 25 and 20 are divisors while 30 is not.
    UseColumns(100);
  }

  // The key must belong to a row with an integer behind it, because both pointers are followed
  // without a check. Real-valued keys go through RealParam.
  static int& IntParam(const char* key) { return *ParameterRowForKey(key)->IntValue; }
  static double& RealParam(const char* key) { return *ParameterRowForKey(key)->RealValue; }

  // One run's parameter step for an entry, with these scripted answers.
  void Prompt(int entry, std::vector<std::optional<std::string>> answers) {
    // Dropping the records of the previous run lets the callers count prompts and messages per
    // run, even inside a loop over many rows.
    host.ClearRecords();
    // Answers are consumed in prompt order. For {"10", "2"} on entry 216 the first goes to the
    // shearsort prompt and the second to the thread limit.
    for (auto& a : answers) host.ScriptInput(std::move(a));
    // PromptParameters takes no argument, so the entry has to be selected through AlgorithmIndex
    // before the call.
    AlgorithmIndex = Word(entry);
    PromptParameters();
  }
};

// Three outcomes are told apart: a value that is too large is cut to the upper bound, one that is
// too small or unreadable gets a replacement, and Cancel leaves the stored value. The replacement
// can differ by cause: ratio turns "1" into 2 but "abc" into 3. For NUMBER, "-1" gives 0 while "x"
// gives half the columns, 101 / 2 = 50. Param_pardo names a bound of 100 in its prompt, yet 500 is
// stored.
TEST_F(ParameterPromptsTest, IntegerAnswersFollowTheirRow) {
  const struct {
    const char* Case;
    int Entry;
    int Columns;
    const char* Key;
    // Differs from Expected in every row except the Cancel ones, so an answer that was silently
    // dropped cannot pass as a correct result.
    int Before;
    std::optional<std::string> Answer;  // nullopt: Cancel
    int Expected;
    const char* Caption;  // null: not checked
    const char* PromptLine;
  } rows[] = {
      {"heap-f 25 clamps to 17", 61, 100, "Param_heapfsort", 5, "25", 17, kIntegerCaption, "Heap-F-Faktor (>=0), <18 )?"},
      {"heap-f -3 falls back", 61, 100, "Param_heapfsort", 5, "-3", 2, nullptr, nullptr},
      {"heap-f trailing garbage", 61, 100, "Param_heapfsort", 5, "12abc", 2, nullptr, nullptr},
      {"heap-f beyond int", 61, 100, "Param_heapfsort", 5, "99999999999", 2, nullptr, nullptr},
      {"heap-f 0 with blanks", 61, 100, "Param_heapfsort", 5, " 0 ", 0, nullptr, nullptr},
      {"heap-f cancel keeps", 61, 100, "Param_heapfsort", 9, std::nullopt, 9, nullptr, nullptr},
      {"heap-n 0 falls back", 60, 100, "Param_heapnsort", 3, "0", 2, kIntegerCaption, "n (>(=)1)?"},
      {"heap-n +9", 60, 100, "Param_heapnsort", 3, "+9", 9, nullptr, nullptr},
      {"number 60 clamps", 79, 100, "NUMBER", 10, "60", 50, "Anzahlseingabe (Ganzzahl", "Anzahl zyklisch verschobener Elemente (>=0, <51)?"},
      {"number -1", 134, 100, "NUMBER", 10, "-1", 0, nullptr, nullptr},
      {"number unreadable, odd C", 134, 101, "NUMBER", 10, "x", 50, nullptr, "Anzahl zyklisch verschobener Elemente (>=0, <51)?"},
      {"number cancel keeps", 79, 100, "NUMBER", 10, std::nullopt, 10, nullptr, nullptr},
      {"lenW -5", 80, 100, "lenW", 7, "-5", 0, "Zusatzspeicher (Ganzzahl)", "Größe des Zusatzspeichers (>=0)?"},
      {"lenW 12", 135, 100, "lenW", 7, "12", 12, nullptr, nullptr},
      {"pardo bound not enforced", 108, 100, "Param_pardo", 1, "500", 500, kIntegerCaption, "Einflußparameter auf die Blockgröße(>=0, <=100)?"},
      {"pardo unreadable", 159, 100, "Param_pardo", 1, "abc", 0, nullptr, nullptr},
      {"ratio 1", 110, 100, "ratio", 4, "1", 2, "Anteil (Ganzzahl) des kleineren Teilarrays", "1: (>1)?"},
      {"ratio abc", 111, 100, "ratio", 4, "abc", 3, nullptr, nullptr},
      {"ratio 7", 112, 100, "ratio", 4, "7", 7, nullptr, nullptr},
      {"buffer 1", 185, 100, "pivotbuffersize", 6, "1", 4, "Puffergröße (Ganzzahl)", "(1<) Größe des Puffers (<51)?"},
      {"buffer 70", 185, 100, "pivotbuffersize", 6, "70", 50, nullptr, nullptr},
      {"buffer abc", 185, 100, "pivotbuffersize", 6, "abc", 4, nullptr, nullptr},
      {"buffer 30", 185, 100, "pivotbuffersize", 6, "30", 30, nullptr, nullptr},
      {"buffer cancel keeps", 185, 100, "pivotbuffersize", 30, std::nullopt, 30, nullptr, nullptr},
      {"segment cb -1", 186, 100, "smallsegmentsizecb", 3, "-1", 0, "kleine Segmentgröße (Ganzzahl)", "(0<=) Größe des Segmentes?"},
      {"segment tb 9", 187, 100, "smallsegmentsizetb", 3, "9", 9, "kleine Segmentgröße (Ganzzahl)", "(0<=) Größe des Segmentes?"},
  };
  for (const auto& row : rows) {
    // The column count has to be in place before the prompt, since the NUMBER bound and its text
    // come from it: 100 and 101 columns both lead to "<51".
    UseColumns(row.Columns);
    IntParam(row.Key) = row.Before;
    Prompt(row.Entry, {row.Answer});
    // A fatal check, because the next line indexes the first prompt. It ends the whole test at the
    // first row with another number of prompts.
    ASSERT_EQ(host.Prompts.size(), 1u) << row.Case;
    const auto& shown = host.Prompts[0];
    // The dialog opens with the value stored before the answer, not with the default.
    EXPECT_EQ(shown.Preset, std::to_string(row.Before)) << row.Case;
    if (row.Caption) {
      EXPECT_EQ(shown.Caption, row.Caption) << row.Case;
    }
    if (row.PromptLine) {
      EXPECT_EQ(shown.PromptLine, row.PromptLine) << row.Case;
    }
    EXPECT_EQ(IntParam(row.Key), row.Expected) << row.Case;
  }
}

// The preset and the answer both use the user's decimal separator. An answer must be readable to
// its last character and above 1, otherwise the factor becomes 2.0: "4,5x" turns a stored 4.0 into
// 2.0, and "1" turns 2.5 into 2.0. Cancel keeps the old factor.
TEST_F(ParameterPromptsTest, RealAnswersInTheUsersNumberFormat) {
  const struct {
    const char* Case;
    int Entry;
    char Separator;
    double Before;
    std::optional<std::string> Answer;
    const char* Preset;
    double Expected;
  } rows[] = {
      {"comma 3,5", 177, ',', 2.0, "3,5", "2", 3.5},
      {"comma rejects a point", 177, ',', 2.0, "3.5", "2", 2.0},
      {"trailing garbage", 177, ',', 4.0, "4,5x", "4", 2.0},
      {"exponent", 177, '.', 2.0, "1e1", "2", 10.0},
      {"1 is not above 1", 250, '.', 2.5, "1", "2.5", 2.0},
      {"point 1.25", 250, '.', 2.0, "1.25", "2", 1.25},
      {"cancel keeps, preset with comma", 250, ',', 3.5, std::nullopt, "3,5", 3.5},
      {"empty answer", 250, '.', 3.0, "", "3", 2.0},
  };
  for (const auto& row : rows) {
    // Has to come before the prompt, because the preset is formatted with it too: 3.5 is offered
    // as "3,5" under a comma format.
    host.SetNumberFormat(NumberFormat{row.Separator, "."});
    // Only entries 177 and 250 occur in the table. A row with another entry would be checked
    // against Param_sps_sort, so a new parameter needs its own case here.
    const char* key = row.Entry == 177 ? "Param_pe_sort" : "Param_sps_sort";
    RealParam(key) = row.Before;
    Prompt(row.Entry, {row.Answer});
    ASSERT_EQ(host.Prompts.size(), 1u) << row.Case;
    EXPECT_EQ(host.Prompts[0].Caption, kRealCaption) << row.Case;
    EXPECT_EQ(host.Prompts[0].PromptLine, "Wachstumsfaktor (>1)?") << row.Case;
    EXPECT_EQ(host.Prompts[0].Preset, row.Preset) << row.Case;
    EXPECT_DOUBLE_EQ(RealParam(key), row.Expected) << row.Case;
  }
}

// An answer that does not divide the column count is lowered to the next divisor: with 100
// columns, 30 goes down to 25 and 200 to 100. Answers below 1 become 1. Each such change is
// reported by one message, while a fitting, unreadable or cancelled answer gives none.
TEST_F(ParameterPromptsTest, ShearsortAnswerBecomesADivisorOfTheColumns) {
  const struct {
    const char* Case;
    std::optional<std::string> Answer;
    int Effective;
    int Stored;
    std::vector<std::string> Messages;
  } rows[] = {
      {"30 lowered to 25", "30", 25, 25, {"zu 25 vermindert"}},
      {"0 raised to 1", "0", 1, 1, {"zu 1 erhöht"}},
      {"negative raised to 1", "-4", 1, 1, {"zu 1 erhöht"}},
      {"divisor 20 kept", "20", 20, 20, {}},
      {"above C lowered to C", "200", 100, 100, {"zu 100 vermindert"}},
      {"unreadable keeps the preset", "abc", 5, 5, {}},
      {"cancel keeps the preset", std::nullopt, 5, 5, {}},
  };
  for (const auto& row : rows) {
    // The six entries share one parameter, so every answer is tried on each of them.
    for (int entry = 215; entry <= 220; ++entry) {
      // Needed in every turn, because the previous answer stays stored: after "30" the next preset
      // would be "25" instead of "5".
      DeriveColumnParameters();  // 5 for 100 columns
      Prompt(entry, {row.Answer});
      // No exact count here, since an entry with flag Q, such as 216, adds the thread-limit prompt
      // after this one.
      ASSERT_GE(host.Prompts.size(), 1u) << row.Case << ", entry " << entry;
      EXPECT_EQ(host.Prompts[0].Caption, kIntegerCaption) << row.Case;
      EXPECT_EQ(host.Prompts[0].PromptLine, "Shearsort-Parameter (>0, <101)?") << row.Case;
      EXPECT_EQ(host.Prompts[0].Preset, "5") << row.Case;
      EXPECT_EQ(params::ShearsortEffective, row.Effective) << row.Case << ", entry " << entry;
      EXPECT_EQ(params::Shearsort, row.Stored) << row.Case << ", entry " << entry;
      // Compares the complete list, so an extra message fails as well, and an empty list demands
      // silence.
      EXPECT_EQ(host.Messages, row.Messages) << row.Case << ", entry " << entry;
    }
  }
}

// The stored value is corrected before the dialog opens. With 100 columns neither 7 nor 6 is a
// divisor, so 5 is offered, and it remains stored even though the user cancels. Unlike a corrected
// answer, this happens without a message.
TEST_F(ParameterPromptsTest, ShearsortPresetIsLoweredToADivisorFirst) {
  params::Shearsort = 7;
  Prompt(215, {std::nullopt});
  ASSERT_EQ(host.Prompts.size(), 1u);
  EXPECT_EQ(host.Prompts[0].Preset, "5");
  EXPECT_EQ(params::Shearsort, 5);
  EXPECT_EQ(params::ShearsortEffective, 5);
  EXPECT_TRUE(host.Messages.empty());

  // A huge stored value (a settings file) comes down to the column count at once.
  params::Shearsort = 2147483647;
  host.Prompts.clear();
  Prompt(215, {std::nullopt});
  ASSERT_EQ(host.Prompts.size(), 1u);
  // 2147483647 is cut to the 100 columns, which divide themselves, so no further lowering follows.
  EXPECT_EQ(host.Prompts[0].Preset, std::to_string(ColumnCount()));
}

// The limit is asked for independently of whether the entry has parameters of its own: entry 46
// shows only this prompt, entry 216 shows it second, and entry 61 not at all. A negative or
// unreadable answer becomes 0, which the prompt line describes as no limit.
TEST_F(ParameterPromptsTest, ThreadLimitPromptFollowsForEntriesWithFlagQ) {
  const struct {
    const char* Case;
    int Entry;
    std::vector<std::optional<std::string>> Answers;
    std::size_t Prompts;
    int ThreadLimit;
  } rows[] = {
      {"comb sort only the limit", 46, {"4"}, 1, 4},
      {"negative gives 0", 46, {"-2"}, 1, 0},
      {"unreadable gives 0", 46, {"x"}, 1, 0},
      {"cancel keeps", 46, {std::nullopt}, 1, 3},
      {"shearsort then the limit", 216, {"10", "2"}, 2, 2},
      {"no Q, no limit prompt", 61, {"4"}, 1, 3},
      {"W without Q", 21, {"9"}, 0, 3},
  };
  for (const auto& row : rows) {
    // Set anew for each row, so that 3 afterwards means untouched, both for Cancel and for entries
    // that never ask.
    params::ThreadLimit = 3;
    Prompt(row.Entry, row.Answers);
    ASSERT_EQ(host.Prompts.size(), row.Prompts) << row.Case;
    EXPECT_EQ(params::ThreadLimit, row.ThreadLimit) << row.Case;
    if (HasFlag(Word(row.Entry), kFlagThreadLimit)) {
      // The limit prompt is the last one, so back() finds it with or without a shearsort prompt
      // before it.
      const auto& last = host.Prompts.back();
      EXPECT_EQ(last.Caption, kThreadCaption) << row.Case;
      EXPECT_EQ(last.PromptLine, "(0 = without limit)") << row.Case;
      EXPECT_EQ(last.Preset, "3") << row.Case;
    }
  }
}

// With CheckBox10 unchecked no dialog opens and most parameters go back to their defaults,
// whichever entry is selected. All start values here differ from those defaults, so a parameter
// that was skipped shows up.
TEST_F(ParameterPromptsTest, UncheckedBoxShowsNothingAndResetsTheDefaults) {
  namespace p = params;
  p::HeapNSort = 5, p::HeapFSort = 9, p::CyclicShiftCount = 3, p::ExtraMemorySize = 7;
  p::BlockSizeParameter = 8, p::Ratio = 6, p::PeSortGrowth = 3.5, p::PivotBufferSize = 20;
  p::SmallSegmentSizeCb = 4, p::SmallSegmentSizeTb = 9, p::Shearsort = 10;
  p::SpsSortGrowth = 1.5, p::ThreadLimit = 5;
  Ctl.CheckBox10.SetChecked(false);
  // With the box checked this entry would ask twice, so an empty prompt list covers the parameter
  // and the thread limit together.
  Prompt(216, {});  // a shearsort entry with flag Q
  EXPECT_TRUE(host.Prompts.empty());
  EXPECT_EQ(p::HeapNSort, 2);
  EXPECT_EQ(p::HeapFSort, 2);
  // Half of the 100 columns, not a fixed default and not the 0 from SetUp.
  EXPECT_EQ(p::CyclicShiftCount, 50);
  EXPECT_EQ(p::BlockSizeParameter, 0);
  EXPECT_EQ(p::Ratio, 3);
  EXPECT_DOUBLE_EQ(p::PeSortGrowth, 2.0);
  EXPECT_EQ(p::PivotBufferSize, 4);
  EXPECT_EQ(p::SmallSegmentSizeCb, 0);
  EXPECT_DOUBLE_EQ(p::SpsSortGrowth, 2.0);
  // Kept: lenW, smallsegmentsizetb, the thread limit; the shearsort value is its own
  // effective value.
  EXPECT_EQ(p::ExtraMemorySize, 7);
  EXPECT_EQ(p::SmallSegmentSizeTb, 9);
  EXPECT_EQ(p::ThreadLimit, 5);
  EXPECT_EQ(p::Shearsort, 10);
  // SetUp left 1 here, so 10 shows that the effective value was taken over from the stored one
  // during the call.
  EXPECT_EQ(p::ShearsortEffective, 10);
}

// The tick alone decides whether prompts appear; a greyed-out box that is ticked still counts as
// on.
TEST_F(ParameterPromptsTest, CheckedButDisabledBoxStillPrompts) {
  Ctl.CheckBox10.SetChecked(true);
  Ctl.CheckBox10.SetEnabled(false);
  Prompt(61, {"12"});
  EXPECT_EQ(host.Prompts.size(), 1u);
  EXPECT_EQ(params::HeapFSort, 12);
}

// NUMBER is half the column count rounded down, 97 giving 48. The shearsort value in each row is
// the largest divisor whose square stays below the count: 100 gives 5, because 10 * 10 is already
// 100, and 1920 gives 40. A prime such as 97 leaves only 1.
TEST_F(ParameterPromptsTest, ColumnDependentParameters) {
  const struct {
    int Columns;
    int Shearsort;
    int Number;
  } rows[] = {{100, 5, 50}, {64, 4, 32}, {2, 1, 1}, {3, 1, 1}, {97, 1, 48}, {36, 4, 18}, {1920, 40, 960}};
  for (const auto& row : rows) {
    UseColumns(row.Columns);
    DeriveColumnParameters();
    EXPECT_EQ(params::Shearsort, row.Shearsort) << row.Columns << " columns";
    EXPECT_EQ(params::CyclicShiftCount, row.Number) << row.Columns << " columns";
  }
}

// The scripted value stands for the dialog's result. After false the notice comes again; after
// true the flag is cleared and the third call shows nothing, which leaves exactly two texts on
// record.
TEST_F(ParameterPromptsTest, PowerOfTwoNoticeUntilTickedAndOk) {
  const std::string text =
      "Einige Sortieralgorithmen wie dieser funktionieren nur mit Zweierpotenzen als "
      "Elementeanzahlen. Entspricht die voreingestellte Spaltenanzahl dem nicht, wird sie "
      "entsprechend gerundet. Diese Meldung erscheint nur in solchen Fällen.";
  host.ScriptNotice(false);
  ShowPowerOfTwoNotice();
  EXPECT_TRUE(ShowAgainPowerOfTwo);
  host.ScriptNotice(true);
  ShowPowerOfTwoNotice();
  EXPECT_FALSE(ShowAgainPowerOfTwo);
  ShowPowerOfTwoNotice();
  EXPECT_EQ(host.NoticesShown, (std::vector<std::string>{text, text}));
}

TEST_F(ParameterPromptsTest, SpecialSortNoticeOnlyForColouredLines) {
  constexpr std::uint32_t kTicks = 5000;
  host.SetTicks(kTicks);
  // A value unlike the clock's 5000, so that it is visible whether a call has restarted the run
  // time.
  RunTicks = 1;

  Ctl.RadioGroup4.SetItemIndex(0);  // "einfarbig"
  ShowSpecialSortNotice();
  EXPECT_TRUE(host.NoticesShown.empty());
  EXPECT_EQ(RunTicks, 1u);

  Ctl.RadioGroup4.SetItemIndex(1);
  host.ScriptNotice(false);
  ShowSpecialSortNotice();
  ASSERT_EQ(host.NoticesShown.size(), 1u);
  EXPECT_EQ(host.NoticesShown[0], kSpecialSortNoticeText);
  // The line above compares with the program's own constant; this one pins part of the wording
  // itself, so a changed constant is noticed.
  EXPECT_NE(host.NoticesShown[0].find("spezieller Sortieralgoritmus und gleichfarbige Linien"),
            std::string::npos);
  EXPECT_EQ(RunTicks, kTicks);  // the dialog's time does not count
  EXPECT_TRUE(ShowAgainBlackBars);

  host.AdvanceTicks(10);
  host.ScriptNotice(true);
  ShowSpecialSortNotice();
  EXPECT_FALSE(ShowAgainBlackBars);
  EXPECT_EQ(RunTicks, kTicks + 10);

  // The clock now stands at 5020. Since no dialog opens, the run time must stay at 5010 instead of
  // being restarted.
  host.AdvanceTicks(10);
  ShowSpecialSortNotice();
  EXPECT_EQ(host.NoticesShown.size(), 2u);  // never again
  EXPECT_EQ(RunTicks, kTicks + 10);
}

// Text from outside the dialogs obeys the same limits and replacements, and keys match in any
// case. The rows run in sequence on shared state: "abc" keeps the shearsort value 10, then "30"
// makes it 25, and the two unknown keys must leave the thread limit at the 6 set before them.
TEST_F(ParameterPromptsTest, ApplyParameterTextUsesThePromptRules) {
  params::Shearsort = 10;
  const struct {
    const char* Key;
    const char* Text;
    bool Known;
    const char* ReadKey;  // null: the thread limit
    int Expected;
  } rows[] = {
      {"PARAM_HEAPFSORT", "25", true, "Param_heapfsort", 17},
      {"number", "70", true, "NUMBER", 50},
      {"Param_Shearsort", "abc", true, "Param_shearsort", 10},
      {"param_shearsort", "30", true, "Param_shearsort", 25},
      {"RATIO", "abc", true, "ratio", 3},
      {"threadlimit", "-1", true, nullptr, 0},
      {"ThreadLimit", "6", true, nullptr, 6},
      {"nosuchkey", "1", false, nullptr, 6},
      {"", "1", false, nullptr, 6},
  };
  for (const auto& row : rows) {
    // The result tells only whether the key is known, not whether the text was usable: "abc" for
    // the ratio returns true and stores 3.
    EXPECT_EQ(ApplyParameterText(row.Key, row.Text), row.Known) << row.Key;
    const int value = row.ReadKey ? IntParam(row.ReadKey) : params::ThreadLimit;
    EXPECT_EQ(value, row.Expected) << row.Key << "=" << row.Text;
  }
  EXPECT_EQ(params::ShearsortEffective, 25);
  // Lowering 30 to 25 is reported when it is typed into the prompt, but stays silent on this path.
  EXPECT_TRUE(host.Messages.empty());
  EXPECT_TRUE(host.Prompts.empty());

  host.SetNumberFormat(NumberFormat{',', "."});
  EXPECT_TRUE(ApplyParameterText("param_SPS_sort", "3,5"));
  EXPECT_DOUBLE_EQ(params::SpsSortGrowth, 3.5);
  EXPECT_TRUE(ApplyParameterText("Param_pe_sort", "0,5"));
  // 0,5 is readable but not above 1, so it is replaced by 2.0 just as a typed answer would be.
  EXPECT_DOUBLE_EQ(params::PeSortGrowth, 2.0);
}

// Ties the prompt table to the catalogue. An entry flagged for parameters without a row, or a row
// whose entry lacks the flag, makes the two sets differ. No fixture is needed, as only the tables
// are read.
TEST(ParameterTable, CoversExactlyTheEntriesWithFlagP) {
  std::set<int> prompted, flagged;
  for (const ParameterRow& row : ParameterTable())
    for (const Word entry : row.Entries) {
      // insert reports false for a number already present, which catches an entry listed in two
      // rows or twice in one.
      EXPECT_TRUE(prompted.insert(entry).second) << "entry " << entry << " has two rows";
      // Compares addresses, so the lookup has to return the table's own row and not a copy of it.
      EXPECT_EQ(ParameterRowForEntry(entry), &row);
    }
  for (const CatalogueEntry& e : Catalogue())
    if (e.Flags & kFlagParameters) flagged.insert(e.Index);
  EXPECT_EQ(prompted, flagged);
  EXPECT_EQ(ParameterRowForEntry(0), nullptr);
  // Pins spelling and order of the keys. The thread limit is not among them, although
  // ApplyParameterText accepts it.
  EXPECT_EQ(ParameterKeys(),
            (std::vector<std::string>{"Param_heapnsort", "Param_heapfsort", "NUMBER", "lenW",
                                      "Param_pardo", "ratio", "Param_pe_sort", "pivotbuffersize",
                                      "smallsegmentsizecb", "smallsegmentsizetb",
                                      "Param_shearsort", "Param_sps_sort"}));
}

}  // namespace
}  // namespace ord
