#pragma once
// The parameter prompts that the run driver shows before a run, the thread-limit
// prompt, the defaults of a run without prompting, and the rules that turn an answer
// text into a parameter value (shared by the prompts, the batch tool and the settings
// file). The parameters themselves live in engine/parameters.h.

#include <optional>
#include <string>
#include <vector>

#include "engine/types.h"

namespace ord {

enum class ParameterKind {
  Integer,
  Real,
  Shearsort,  // integer, corrected to a divisor of ColumnCount with an effective twin
};

// The number written between the two pieces of a prompt line (C = ColumnCount).
enum class PromptNumber { None, HalfColumnsPlusOne, Columns, ColumnsPlusOne };

// A value of the parameter table: a constant, or ColumnCount div 2.
struct Amount {
  int Constant = 0;
  bool HalfColumns = false;
  int Of(Word columns) const { return HalfColumns ? columns / 2 : Constant; }
};

// Accepts Lowest .. Highest (no upper bound without Highest); an answer below Lowest
// gives BelowLowest, one above Highest gives Highest, an unreadable one Unreadable.
struct IntegerRule {
  int Lowest = 0;
  Amount BelowLowest;
  std::optional<Amount> Highest;
  Amount Unreadable;
};

// Accepts values above ExclusiveLowest; anything else, unreadable included, gives
// Otherwise.
struct RealRule {
  double ExclusiveLowest = 0.0;
  double Otherwise = 0.0;
};

struct ParameterRow {
  std::vector<Word> Entries;  // catalogue entries that prompt for it
  const char* Key;            // settings key
  const char* Caption;
  const char* PromptHead;
  PromptNumber Number;
  const char* PromptTail;
  ParameterKind Kind;
  int* IntValue;              // Integer and Shearsort rows
  double* RealValue;          // Real rows
  IntegerRule IntegerAnswer;
  RealRule RealAnswer;
  // A run without prompting first sets the value to its default; the rows without
  // one keep their value. The shearsort row takes its effective value instead.
  bool ResetWithoutPrompt;
  Amount IntegerDefault;
  double RealDefault;
};

// The rows in the order of the table (and of the settings file).
const std::vector<ParameterRow>& ParameterTable();
// The row an entry prompts for; null for an entry without parameter.
const ParameterRow* ParameterRowForEntry(int entry);
// The row of a settings key, compared without regard to case; null when unknown.
const ParameterRow* ParameterRowForKey(const std::string& key);
// The settings keys of the table, in table order.
std::vector<std::string> ParameterKeys();

// The prompt line of a row for this column count ("(1<) Größe des Puffers (<51)?").
std::string PromptLineFor(const ParameterRow& row, Word columns);
// The current value as a prompt shows it in its preset: a decimal integer, or a real
// in the user's number format (2.0 as "2").
std::string ParameterText(const ParameterRow& row);

// A decimal integer with an optional sign, surrounding blanks allowed. Anything else,
// trailing garbage included, is unreadable; so is a number outside the int range, as
// the 32-bit reader of the prompts cannot hold it.
std::optional<int> ReadInteger(const std::string& text);
// A decimal fraction with the given decimal separator (optional sign, optional
// exponent, surrounding blanks allowed); nullopt when unreadable or not finite.
std::optional<double> ReadReal(const std::string& text, char decimalSeparator);
// Up to 15 significant digits, no trailing zeros: 2.0 gives "2", 3.5 with ',' "3,5".
std::string FormatReal(double value, char decimalSeparator);

int ApplyIntegerRule(const IntegerRule& rule, std::optional<int> answer, Word columns);
double ApplyRealRule(const RealRule& rule, std::optional<double> answer);

// Called by the run driver before every run. Takes the effective shearsort value from
// the stored one; then, with "Parametereingabe " checked (enabled or not), shows the
// chosen entry's prompt and, for entries with flag Q, the thread-limit prompt;
// unchecked, resets the parameters to their defaults and shows nothing.
void PromptParameters();
// The defaults of a run without prompting; lenW, smallsegmentsizetb and ThreadLimit
// keep their values, the stored shearsort parameter takes its effective value.
void ResetParametersToDefaults();
// The shearsort prompt (entries 215..220): both values end as a divisor of
// ColumnCount; a correction is told by "zu 1 erhöht" or "zu <e> vermindert".
void PromptShearsortParameter();
// "max. number of simultaneous threads?": unreadable or negative answers give 0.
void PromptThreadLimit();
// From ColumnCount: the shearsort parameter (the largest divisor not above
// Round(sqrt C) - 1, at least 1) and "NUMBER" := C div 2.
void DeriveColumnParameters();

// Settings key of the thread limit for ApplyParameterText; not in the settings file.
inline constexpr const char* kThreadLimitKey = "ThreadLimit";
// Sets the parameter of a key (case-free; also kThreadLimitKey) from a text through
// the rule of its prompt, without showing anything. False for an unknown key.
bool ApplyParameterText(const std::string& key, const std::string& text);

}  // namespace ord
