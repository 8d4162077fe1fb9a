/*
 * Supplies the extra parameters that some catalogue entries need for a run. One static table links
 * catalogue entries, a text key, the prompt wording and the rule for bad answers to a variable in
 * params, and the prompting, resetting and key lookup all work from it. PromptParameters either
 * asks for the value belonging to AlgorithmIndex or puts the resettable rows back to their
 * defaults. Typed text goes through ReadInteger or ReadReal and then through the row's rule, so an
 * unreadable or out-of-range answer still ends in a defined value. The shearsort parameter takes
 * its own path, because Shearsort and ShearsortEffective must end as the same divisor of the
 * column count.
 */
#include "panel/parameter_prompts.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/catalogue.h"
#include "engine/controls.h"
#include "engine/host.h"
#include "engine/parameters.h"
#include "engine/run_state.h"

namespace ord {

namespace {

// Bounds and defaults are stored as Amount and turned into numbers only by Of(columns) at the time
// of use. That is why a table built once can still follow a changing column count.
constexpr Amount Fixed(int value) { return Amount{value, false}; }
constexpr Amount kHalfColumns{0, true};

// Significant digits of a real in its prompt's preset.
constexpr int kRealPresetDigits = 15;
constexpr Word kLargestEffective = 65535;

const char* const kIntegerCaption = "Parametereingabe (Ganzzahl)";
const char* const kRealCaption = "Parametereingabe (Gleitkommazahl möglich)";
const char* const kSegmentCaption = "kleine Segmentgröße (Ganzzahl)";
const char* const kSegmentPrompt = "(0<=) Größe des Segmentes?";
const char* const kGrowthPrompt = "Wachstumsfaktor (>1)?";

const char* const kThreadLimitCaption = "max. number of simultaneous threads?";
const char* const kThreadLimitPrompt = "(0 = without limit)";
// Zero stands for "without limit", so a negative or unreadable answer lifts the limit instead of
// being refused.
const IntegerRule kThreadLimitRule{0, Fixed(0), std::nullopt, Fixed(0)};

// An integer row whose value is reset to `reset` by a run without prompting.
ParameterRow IntegerRow(std::vector<Word> entries, const char* key, const char* caption,
                        const char* head, PromptNumber number, const char* tail,
                        int* value, IntegerRule rule, std::optional<Amount> reset) {
  // An empty `reset` clears ResetWithoutPrompt, and the value from the last prompt then survives
  // runs without prompting. The Amount{} stored in that case is a filler that
  // ResetParametersToDefaults skips.
  return ParameterRow{std::move(entries), key, caption, head, number, tail,
                      ParameterKind::Integer, value, nullptr, rule, RealRule{},
                      reset.has_value(), reset.value_or(Amount{}), 0.0};
}

// A growth factor: above 1, otherwise (and by default) 2.0.
ParameterRow GrowthRow(Word entry, const char* key, double* value) {
  // Used twice below: as the replacement for an answer of 1 or less, and as the value restored by
  // a run without prompting.
  constexpr double kGrowthDefault = 2.0;
  return ParameterRow{{entry}, key, kRealCaption, kGrowthPrompt, PromptNumber::None, "",
                      ParameterKind::Real, nullptr, value, IntegerRule{},
                      RealRule{1.0, kGrowthDefault}, true, Amount{}, kGrowthDefault};
}

// The rows hold pointers to the variables in params, so writing through a row changes the live
// parameter. A row must fill the pointer that matches its Kind, IntValue for Integer and Shearsort
// or RealValue for Real, since the other one is null and the users of the table do not test it.
std::vector<ParameterRow> BuildTable() {
  using enum PromptNumber;
  namespace p = params;
  std::vector<ParameterRow> rows;
  // An answer of 1 is kept, but 0 or less becomes 2, the same value as the default.
  rows.push_back(IntegerRow({60}, "Param_heapnsort", kIntegerCaption, "n (>(=)1)?", None, "",
                            &p::HeapNSort, {1, Fixed(2), std::nullopt, Fixed(2)}, Fixed(2)));
  // The "<18" of the prompt is the bound 17 in the rule: 18 is cut to 17, while -1 or unreadable
  // text gives 2.
  rows.push_back(IntegerRow({61}, "Param_heapfsort", kIntegerCaption,
                            "Heap-F-Faktor (>=0), <18 )?", None, "", &p::HeapFSort,
                            {0, Fixed(2), Fixed(17), Fixed(2)}, Fixed(2)));
  rows.push_back(IntegerRow({79, 134}, "NUMBER", "Anzahlseingabe (Ganzzahl",
                            "Anzahl zyklisch verschobener Elemente (>=0, <", HalfColumnsPlusOne,
                            ")?", &p::CyclicShiftCount,
                            {0, Fixed(0), kHalfColumns, kHalfColumns}, kHalfColumns));
  rows.push_back(IntegerRow({80, 135}, "lenW", "Zusatzspeicher (Ganzzahl)",
                            "Größe des Zusatzspeichers (>=0)?", None, "", &p::ExtraMemorySize,
                            {0, Fixed(0), std::nullopt, Fixed(0)}, std::nullopt));
  // The upper bound in this prompt line is shown only, not enforced.
  rows.push_back(IntegerRow({108, 159}, "Param_pardo", kIntegerCaption,
                            "Einflußparameter auf die Blockgröße(>=0, <=", Columns, ")?",
                            &p::BlockSizeParameter, {0, Fixed(0), std::nullopt, Fixed(0)},
                            Fixed(0)));
  rows.push_back(IntegerRow({110, 111, 112}, "ratio",
                            "Anteil (Ganzzahl) des kleineren Teilarrays", "1: (>1)?", None, "",
                            &p::Ratio, {2, Fixed(2), std::nullopt, Fixed(3)}, Fixed(3)));
  rows.push_back(GrowthRow(177, "Param_pe_sort", &p::PeSortGrowth));
  // With 100 columns the prompt says "<51" and the bound is 50: an answer of 60 becomes 50, and an
  // answer of 1 becomes 4.
  rows.push_back(IntegerRow({185}, "pivotbuffersize", "Puffergröße (Ganzzahl)",
                            "(1<) Größe des Puffers (<", HalfColumnsPlusOne, ")?",
                            &p::PivotBufferSize, {2, Fixed(4), kHalfColumns, Fixed(4)},
                            Fixed(4)));
  rows.push_back(IntegerRow({186}, "smallsegmentsizecb", kSegmentCaption, kSegmentPrompt, None,
                            "", &p::SmallSegmentSizeCb, {0, Fixed(0), std::nullopt, Fixed(0)},
                            Fixed(0)));
  rows.push_back(IntegerRow({187}, "smallsegmentsizetb", kSegmentCaption, kSegmentPrompt, None,
                            "", &p::SmallSegmentSizeTb, {0, Fixed(0), std::nullopt, Fixed(0)},
                            std::nullopt));
  // The integer rule stays empty because ApplyShearsortAnswer does the checking. The reset flag is
  // set, but the value comes from ShearsortEffective and not from the Amount{} given here.
  rows.push_back(ParameterRow{{215, 216, 217, 218, 219, 220}, "Param_shearsort",
                              kIntegerCaption, "Shearsort-Parameter (>0, <", ColumnsPlusOne,
                              ")?", ParameterKind::Shearsort, &p::Shearsort, nullptr,
                              IntegerRule{}, RealRule{}, true, Amount{}, 0.0});
  rows.push_back(GrowthRow(250, "Param_sps_sort", &p::SpsSortGrowth));
  return rows;
}

// Compares without regard to case, for ASCII letters only, so the result does not depend on the
// locale.
bool SameKey(const std::string& a, const char* b) {
  const std::string_view bv(b);
  if (a.size() != bv.size()) return false;
  const auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : char(c); };
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(bv[i])) return false;
  return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The result is a view into `text`, so the caller must keep that string alive while using it.
std::string_view Trimmed(const std::string& text) {
  std::string_view s(text);
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char DecimalSeparator() { return CurrentHost().UserNumberFormat().DecimalSeparator; }

// The largest divisor of `columns` not above p (p itself when p <= 1). No number above
// `columns` divides it, so the search starts there at the latest (a huge stored value
// would otherwise count down for seconds).
int DivisorAtMost(int p, Word columns) {
  // With 100 columns, p = 30 counts down to 25 and p = 500 starts at 100, which already divides.
  // The loop ends at 1 at the latest, since 1 divides every count.
  if (p > columns) p = columns;
  while (p > 1 && columns % p != 0) --p;
  return p;
}

// A run starts from e := p; e is a count of rows, so it stays within 1..65535.
Word EffectiveFromStored(int stored) {
  return Word(std::clamp(stored, 1, int(kLargestEffective)));
}

// Steps after the shearsort answer was read: p and e end as the same divisor of C
// (unreadable: p := e). With `tell`, a correction is shown as a message.
void ApplyShearsortAnswer(std::optional<int> answer, bool tell) {
  // Both names are references to the global parameters. ShearsortEffective must be set before the
  // call, because an unreadable answer falls back on it.
  int& p = params::Shearsort;
  Word& e = params::ShearsortEffective;
  const Word columns = ColumnCount();
  if (!answer) {
    p = e;
    return;
  }
  p = *answer;
  if (p < 1) {
    p = 1;
    e = 1;
    if (tell) CurrentHost().ShowMessage("zu 1 erhöht");
  } else {
    // The minimum is taken as int before narrowing to Word; narrowing first could wrap a large
    // answer to a small one.
    e = Word(std::min(p, int(columns)));
  }
  e = Word(DivisorAtMost(e, columns));
  // One test covers both corrections: with 100 columns, 500 was limited to 100 and 30 was lowered
  // to the divisor 25. After an answer below 1 both values are already 1, so no second message
  // follows.
  if (e != p) {
    if (tell) CurrentHost().ShowMessage("zu " + std::to_string(e) + " vermindert");
    p = e;
  }
}

void PromptRow(const ParameterRow& row) {
  // Shearsort has to leave here: its RealValue is null, and the branch for non-integer rows below
  // would write through it.
  if (row.Kind == ParameterKind::Shearsort) {
    PromptShearsortParameter();
    return;
  }
  const Word columns = ColumnCount();
  const std::string answer =
      CurrentHost().InputBox(row.Caption, PromptLineFor(row, columns), ParameterText(row));
  if (row.Kind == ParameterKind::Integer)
    *row.IntValue = ApplyIntegerRule(row.IntegerAnswer, ReadInteger(answer), columns);
  else
    *row.RealValue = ApplyRealRule(row.RealAnswer, ReadReal(answer, DecimalSeparator()));
}

}  // namespace

// Built on the first call and kept until the program ends, so the row pointers handed out by the
// lookups stay valid.
const std::vector<ParameterRow>& ParameterTable() {
  static const std::vector<ParameterRow> table = BuildTable();
  return table;
}

const ParameterRow* ParameterRowForEntry(int entry) {
  for (const ParameterRow& row : ParameterTable())
    if (std::find(row.Entries.begin(), row.Entries.end(), entry) != row.Entries.end())
      return &row;
  return nullptr;
}

const ParameterRow* ParameterRowForKey(const std::string& key) {
  for (const ParameterRow& row : ParameterTable())
    if (SameKey(key, row.Key)) return &row;
  return nullptr;
}

std::vector<std::string> ParameterKeys() {
  std::vector<std::string> keys;
  for (const ParameterRow& row : ParameterTable()) keys.emplace_back(row.Key);
  return keys;
}

// The numbers in the line are exclusive bounds, hence the added 1: with 100 columns the
// cyclic-shift prompt shows "<51", while its rule allows up to 50.
std::string PromptLineFor(const ParameterRow& row, Word columns) {
  std::string line = row.PromptHead;
  switch (row.Number) {
    case PromptNumber::None: break;
    case PromptNumber::HalfColumnsPlusOne: line += std::to_string(columns / 2 + 1); break;
    case PromptNumber::Columns: line += std::to_string(columns); break;
    case PromptNumber::ColumnsPlusOne: line += std::to_string(columns + 1); break;
  }
  return line + row.PromptTail;
}

std::string ParameterText(const ParameterRow& row) {
  if (row.Kind == ParameterKind::Real) return FormatReal(*row.RealValue, DecimalSeparator());
  return std::to_string(*row.IntValue);
}

std::optional<int> ReadInteger(const std::string& text) {
  std::string_view s = Trimmed(text);
  // from_chars accepts a leading '-' but no '+'. The plus is dropped only before a digit, so "+5"
  // reads as 5 and "+-5" stays unreadable.
  if (s.size() >= 2 && s.front() == '+' && IsDigit(s[1])) s.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be used up, so "12x" is unreadable. A number too large for int also counts
  // as unreadable and gets the rule's Unreadable value, not its upper bound.
  if (error != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
  return value;
}

std::optional<double> ReadReal(const std::string& text, char decimalSeparator) {
  const std::string_view s = Trimmed(text);
  // Rewritten with '.' for the parser, after checking the shape:
  // [sign] digits [separator digits] [e [sign] digits], with a digit before the exponent.
  std::string plain;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    // A leading plus is checked but not copied, because from_chars would reject it.
    if (s[i] == '-') plain += '-';
    ++i;
  }
  bool mantissaDigits = false;
  while (i < s.size() && IsDigit(s[i])) { plain += s[i++]; mantissaDigits = true; }
  // Only the given separator is accepted: with ',' the text "2,5" becomes "2.5" for the parser,
  // while "2.5" stops at the point and is refused. Digits may be absent on one side, as in ",5" or
  // "5,".
  if (i < s.size() && s[i] == decimalSeparator) {
    plain += '.';
    ++i;
    while (i < s.size() && IsDigit(s[i])) { plain += s[i++]; mantissaDigits = true; }
  }
  if (!mantissaDigits) return std::nullopt;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    plain += 'e';
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain += s[i++];
    bool exponentDigits = false;
    while (i < s.size() && IsDigit(s[i])) { plain += s[i++]; exponentDigits = true; }
    if (!exponentDigits) return std::nullopt;
  }
  if (i != s.size()) return std::nullopt;
  double value = 0.0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // An exponent beyond the range of double, as in "1e400", is reported by from_chars as an error
  // and so counts as unreadable.
  if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::string FormatReal(double value, char decimalSeparator) {
  char buffer[64];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                          std::chars_format::general, kRealPresetDigits);
  // General format drops trailing zeros, so 2.0 appears as "2". The text uses the separator that
  // ReadReal expects, which lets an unchanged preset be read back, to 15 significant digits.
  std::string text = error == std::errc() ? std::string(buffer, end) : std::string("0");
  std::replace(text.begin(), text.end(), '.', decimalSeparator);
  return text;
}

int ApplyIntegerRule(const IntegerRule& rule, std::optional<int> answer, Word columns) {
  if (!answer) return rule.Unreadable.Of(columns);
  if (*answer < rule.Lowest) return rule.BelowLowest.Of(columns);
  if (rule.Highest && *answer > rule.Highest->Of(columns)) return rule.Highest->Of(columns);
  return *answer;
}

double ApplyRealRule(const RealRule& rule, std::optional<double> answer) {
  // The bound itself is refused: a growth factor of exactly 1 gives 2.0, while 1.01 is kept.
  return answer && *answer > rule.ExclusiveLowest ? *answer : rule.Otherwise;
}

void PromptParameters() {
  // Has to come before both branches: the reset copies ShearsortEffective back into Shearsort,
  // turning a stored 0 into 1.
  params::ShearsortEffective = EffectiveFromStored(params::Shearsort);
  if (!Ctl.CheckBox10.Checked()) {
    ResetParametersToDefaults();
    return;
  }
  const int entry = AlgorithmIndex;
  if (const ParameterRow* row = ParameterRowForEntry(entry)) PromptRow(*row);
  // The size test comes first so that an index past the catalogue does not reach HasFlag. An entry
  // may bring up both prompts, its own parameter first and then the thread limit.
  if (entry < kCatalogueSize && HasFlag(Word(entry), kFlagThreadLimit)) PromptThreadLimit();
}

// Covers the rows of all entries, not just the chosen one. ThreadLimit has no row, so it keeps its
// last value.
void ResetParametersToDefaults() {
  const Word columns = ColumnCount();
  for (const ParameterRow& row : ParameterTable()) {
    if (!row.ResetWithoutPrompt) continue;
    switch (row.Kind) {
      case ParameterKind::Integer: *row.IntValue = row.IntegerDefault.Of(columns); break;
      case ParameterKind::Real: *row.RealValue = row.RealDefault; break;
      case ParameterKind::Shearsort: *row.IntValue = params::ShearsortEffective; break;
    }
  }
}

void PromptShearsortParameter() {
  // The dereference relies on BuildTable containing this key; renaming it there means renaming it
  // here.
  const ParameterRow& row = *ParameterRowForKey("Param_shearsort");
  const Word columns = ColumnCount();
  int& p = params::Shearsort;
  // Lowering the stored value first makes the preset fit the current columns: 30 with 100 columns
  // is offered as 25. ShearsortEffective is then taken from the same number, so an unreadable
  // answer restores it.
  p = DivisorAtMost(p, columns);
  params::ShearsortEffective = EffectiveFromStored(p);
  const std::string answer =
      CurrentHost().InputBox(row.Caption, PromptLineFor(row, columns), std::to_string(p));
  ApplyShearsortAnswer(ReadInteger(answer), /*tell=*/true);
}

void PromptThreadLimit() {
  const std::string answer = CurrentHost().InputBox(
      kThreadLimitCaption, kThreadLimitPrompt, std::to_string(params::ThreadLimit));
  params::ThreadLimit = ApplyIntegerRule(kThreadLimitRule, ReadInteger(answer), ColumnCount());
}

void DeriveColumnParameters() {
  const Word columns = ColumnCount();
  // With 100 columns the root is 10, less 1 gives 9, and the largest divisor not above that is 5.
  // For very few columns the difference can reach 0, so it is raised to 1.
  int a = int(std::lround(std::sqrt(double(columns)))) - 1;
  if (a < 1) a = 1;
  params::Shearsort = DivisorAtMost(a, columns);
  params::CyclicShiftCount = columns / 2;
}

// The result tells only whether the key is known. Unreadable text for a known key still returns
// true and goes through the same rules as a typed answer, but without message boxes.
bool ApplyParameterText(const std::string& key, const std::string& text) {
  // The thread limit is tested apart because it has no table row; for the same reason
  // ParameterKeys does not list it.
  if (SameKey(key, kThreadLimitKey)) {
    params::ThreadLimit = ApplyIntegerRule(kThreadLimitRule, ReadInteger(text), ColumnCount());
    return true;
  }
  const ParameterRow* row = ParameterRowForKey(key);
  if (row == nullptr) return false;
  switch (row->Kind) {
    case ParameterKind::Integer:
      *row->IntValue = ApplyIntegerRule(row->IntegerAnswer, ReadInteger(text), ColumnCount());
      break;
    case ParameterKind::Real:
      *row->RealValue = ApplyRealRule(row->RealAnswer, ReadReal(text, DecimalSeparator()));
      break;
    case ParameterKind::Shearsort:
      // As at a run's start, so an unreadable text keeps the stored value.
      params::ShearsortEffective = EffectiveFromStored(params::Shearsort);
      ApplyShearsortAnswer(ReadInteger(text), /*tell=*/false);
      break;
  }
  return true;
}

}  // namespace ord
