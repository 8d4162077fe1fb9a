// ordnarium-batch: argument parsing, the start set, one run per entry, the output.

#include "run/batch.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>

#include "engine/catalogue.h"
#include "engine/controls.h"
#include "engine/headless_host.h"
#include "engine/parameters.h"
#include "engine/random.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "engine/trace.h"
#include "panel/catalogue_rules.h"
#include "panel/parameter_prompts.h"
#include "panel/settings_file.h"
#include "run/dispatch.h"
#include "run/run_driver.h"
#include "startset/start_set.h"
#include "startset/value_generation.h"

namespace ord {

namespace {

// Runs catalogue entries from the command line and prints one JSON or CSV record per run. The
// arguments are parsed into a plain options record, which is then applied to the same controls and
// parameters the panel uses; after that one start set is built and saved together with the
// generator state. For every requested entry that saved state is put back, the start button's
// handler is called, and the outcome is judged by comparing the elements before and after. Hooks
// connect the engine to this code through one global observation record, so runs must follow one
// another and cannot overlap. Settings, options, seed and start set have to be handled in that
// order, since each step builds on the one before.
constexpr int kDefaultColumns = 256;
// Limits columns and rows, and also the number and the size of the keys in --start. Only
// --distinct goes one higher, to 65536, because the maximum value range adds one more possible
// key.
constexpr int kMaxCount = 65535;
// The last accepted index of each numbered choice, inclusive: 20 here means that --values takes
// 0..20.
constexpr int kLastDistribution = 20;
constexpr int kLastStructure = 18;
constexpr int kLastPresort = 35;
constexpr int kLastBlockSwap = 15;
// The batch tool has no screen: the spin edits may go to the largest set.
constexpr int kBatchScreenSize = kMaxCount;

// The command line as given, before any default is chosen. An empty optional means "not given",
// which ApplyOptions must be able to tell from an explicit value, because the default may come
// from a settings file or from another option.
struct BatchOptions {
  std::vector<int> entries;
  std::optional<int> columns, rows, values, distinct, structure, subsets, subsetOrder, presort,
      presortLoops, presortSize, blockSwap, mode, threadLimit;
  std::optional<std::vector<int>> startKeys;
  bool maxRange = false, mirrorBefore = false, mirrorAfter = false;
  bool noStableCompare = false, optionalSwap = false, fastBlockSwap = false;
  std::optional<std::string> stabilize, settings;
  std::vector<std::pair<std::string, std::string>> params;
  std::optional<std::uint64_t> seed;
  std::optional<long long> abortAfter;
  bool keys = false, csv = false, trace = false;
};

// A message for the error stream and the exit code RunBatch returns with it.
struct ParseError {
  int code;
  std::string message;
};

// Accepts the text only when the whole of it is a number: "12x", " 12", "+12" and the empty text
// give nothing, as does a value too large for long long. A minus sign is accepted, so callers
// check the lower bound themselves.
std::optional<long long> ParseInteger(const std::string& text) {
  long long value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  auto [ptr, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || ptr != last || text.empty()) return std::nullopt;
  return value;
}

// Keeps empty parts so that the callers can reject them: "1,,2" gives "1", "", "2".
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, ',')) parts.push_back(part);
  // getline reports no empty part after a final comma; without this line "1,2," would pass as the
  // valid list 1, 2.
  if (!text.empty() && text.back() == ',') parts.push_back("");
  return parts;
}

// Walks the arguments once and stops at the first error. The methods that read a value return
// nothing after recording the reason in error_, so their callers simply return error_.
class Parser {
 public:
  explicit Parser(const std::vector<std::string>& args) : args_(args) {}

  std::optional<ParseError> Parse(BatchOptions& o) {
    for (pos_ = 0; pos_ < args_.size(); ++pos_) {
      std::string arg = args_[pos_];
      // Must be cleared for each argument, or the value of an earlier --name=value would be taken
      // for the next option.
      inlineValue_.reset();
      // Splits at the first '=' only, so --param=KEY=VALUE leaves KEY=VALUE as the value. In the
      // form --param KEY=VALUE the second argument is fetched by Value and never reaches this
      // split.
      if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
        inlineValue_ = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
      if (auto e = Option(arg, o)) return e;
    }
    // Also reached by --entry with an empty value, which splits into no parts and adds no entry.
    if (o.entries.empty() && !error_) return ParseError{kBatchBadArguments, "no entry given (use --entry LIST)"};
    return error_;
  }

 private:
  std::optional<ParseError> Option(const std::string& arg, BatchOptions& o) {
    if (arg == "--entry") return Entries(o);
    if (arg == "--columns") return Number(arg, o.columns, 2, kMaxCount);
    if (arg == "--rows") return Number(arg, o.rows, 2, kMaxCount);
    if (arg == "--values") return Number(arg, o.values, 0, kLastDistribution);
    if (arg == "--distinct") return Number(arg, o.distinct, 1, kMaxCount + 1);
    if (arg == "--max-range") return Flag(arg, o.maxRange);
    if (arg == "--structure") return Number(arg, o.structure, 0, kLastStructure);
    if (arg == "--subsets") return Number(arg, o.subsets, 1, kMaxCount / 3);
    if (arg == "--subset-order") return Number(arg, o.subsetOrder, 0, 1);
    if (arg == "--mirror-before") return Flag(arg, o.mirrorBefore);
    if (arg == "--mirror-after") return Flag(arg, o.mirrorAfter);
    if (arg == "--presort") return Number(arg, o.presort, 0, kLastPresort);
    if (arg == "--presort-loops") return Number(arg, o.presortLoops, 0, 2147483647);
    if (arg == "--presort-size") return Number(arg, o.presortSize, 0, kMaxCount);
    if (arg == "--start") return StartKeys(o);
    if (arg == "--no-stable-compare") return Flag(arg, o.noStableCompare);
    if (arg == "--optional-swap") return Flag(arg, o.optionalSwap);
    if (arg == "--stabilize") {
      auto v = Value(arg);
      if (!v) return error_;
      if (*v != "local" && *v != "global")
        return Fail("--stabilize takes local or global, not '" + *v + "'");
      o.stabilize = *v;
      return std::nullopt;
    }
    if (arg == "--block-swap") return Number(arg, o.blockSwap, 0, kLastBlockSwap);
    if (arg == "--fast-block-swap") return Flag(arg, o.fastBlockSwap);
    if (arg == "--mode") return Number(arg, o.mode, 1, 2);
    if (arg == "--thread-limit") return Number(arg, o.threadLimit, 0, 2147483647);
    if (arg == "--param") {
      auto v = Value(arg);
      if (!v) return error_;
      // The first '=' separates, so the value may itself contain '=' or be empty; an empty key is
      // refused.
      const auto eq = v->find('=');
      if (eq == std::string::npos || eq == 0) return Fail("--param takes KEY=VALUE, not '" + *v + "'");
      o.params.emplace_back(v->substr(0, eq), v->substr(eq + 1));
      return std::nullopt;
    }
    if (arg == "--seed") {
      auto v = Value(arg);
      if (!v) return error_;
      // Parsed apart from ParseInteger because seeds use the full unsigned 64-bit range, whose
      // upper half does not fit long long. For an unsigned target from_chars also refuses a minus
      // sign.
      std::uint64_t seed = 0;
      auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), seed);
      if (ec != std::errc() || ptr != v->data() + v->size() || v->empty())
        return Fail("--seed takes an unsigned number, not '" + *v + "'");
      o.seed = seed;
      return std::nullopt;
    }
    if (arg == "--abort-after") {
      // Number narrows to int, so the count is read into an int first and widened afterwards.
      std::optional<int> k;
      if (auto e = Number(arg, k, 1, 2147483647)) return e;
      o.abortAfter = *k;
      return std::nullopt;
    }
    if (arg == "--settings") {
      auto v = Value(arg);
      if (!v) return error_;
      o.settings = *v;
      return std::nullopt;
    }
    if (arg == "--keys") return Flag(arg, o.keys);
    if (arg == "--trace") return Flag(arg, o.trace);
    if (arg == "--format") {
      auto v = Value(arg);
      if (!v) return error_;
      if (*v != "json" && *v != "csv") return Fail("--format takes json or csv, not '" + *v + "'");
      o.csv = *v == "csv";
      return std::nullopt;
    }
    return Fail("unknown option '" + arg + "'");
  }

  std::optional<ParseError> Fail(const std::string& message, int code = kBatchBadArguments) {
    error_ = ParseError{code, message};
    return error_;
  }

  // Takes the text after '=' if there was one, otherwise consumes the next argument and moves pos_
  // past it. The next argument is taken whatever it looks like: in "--columns --rows 5" the value
  // is "--rows", which Number then rejects.
  std::optional<std::string> Value(const std::string& arg) {
    if (inlineValue_) return inlineValue_;
    if (pos_ + 1 >= args_.size()) {
      Fail(arg + " needs a value");
      return std::nullopt;
    }
    return args_[++pos_];
  }

  // An inline value is an error even if it looks like a truth value: --keys=true is refused.
  std::optional<ParseError> Flag(const std::string& arg, bool& flag) {
    if (inlineValue_) return Fail(arg + " takes no value");
    flag = true;
    return std::nullopt;
  }

  // Reads a value within lo..hi, both inclusive. The callers' upper bounds do not exceed
  // 2147483647, which keeps the conversion to int below exact; a larger bound would need a wider
  // target.
  template <typename T>
  std::optional<ParseError> Number(const std::string& arg, T& target, long long lo, long long hi) {
    auto v = Value(arg);
    if (!v) return error_;
    auto n = ParseInteger(*v);
    if (!n) return Fail(arg + " takes a number, not '" + *v + "'");
    if (*n < lo || *n > hi)
      return Fail(arg + " " + *v + " is out of range " + std::to_string(lo) + ".." + std::to_string(hi));
    target = int(*n);
    return std::nullopt;
  }

  // Appends to the list, so several --entry options add up, and an entry named twice runs twice,
  // in the order given.
  std::optional<ParseError> Entries(BatchOptions& o) {
    auto v = Value("--entry");
    if (!v) return error_;
    for (const std::string& part : SplitCommas(*v)) {
      if (part == "all" || part == "sorts" || part == "shuffles") {
        // The half-open range from..to: sorts end before the separator line, shuffles run from
        // their first index to the end of the catalogue, and "all" covers both, with the separator
        // skipped in the loop.
        const int from = part == "shuffles" ? kFirstShuffleIndex : 0;
        const int to = part == "sorts" ? kSeparatorIndex : kCatalogueSize;
        bool any = false;
        for (int i = from; i < to; ++i) {
          // A group word passes over entries that are not built, while a single number naming one
          // fails further down. Scripts can therefore use "all" without knowing which entries
          // exist.
          if (i != kSeparatorIndex && IsBuilt(i)) {
            o.entries.push_back(i);
            any = true;
          }
        }
        if (!any) return Fail("no entry of '" + part + "' is built yet", kBatchNotBuilt);
        continue;
      }
      auto n = ParseInteger(part);
      if (!n || *n < 0 || *n >= kCatalogueSize)
        return Fail("unknown entry '" + part + "' (entries are 0..256 and 258..275)");
      if (*n == kSeparatorIndex) return Fail("entry 257 is the separator line and runs nothing");
      if (!IsBuilt(int(*n))) return Fail("entry " + part + " is not built yet", kBatchNotBuilt);
      o.entries.push_back(int(*n));
    }
    return std::nullopt;
  }

  std::optional<ParseError> StartKeys(BatchOptions& o) {
    auto v = Value("--start");
    if (!v) return error_;
    std::vector<int> keys;
    for (const std::string& part : SplitCommas(*v)) {
      auto n = ParseInteger(part);
      if (!n || *n < 0 || *n > kMaxCount)
        return Fail("--start takes keys 0.." + std::to_string(kMaxCount) + ", not '" + part + "'");
      keys.push_back(int(*n));
    }
    // The count is checked after splitting, so an empty --start value ends here with no keys. A
    // later --start replaces an earlier one.
    if (keys.size() < 2 || keys.size() > std::size_t(kMaxCount))
      return Fail("--start needs 2.." + std::to_string(kMaxCount) + " keys");
    o.startKeys = std::move(keys);
    return std::nullopt;
  }

  // Only a reference: the vector must outlive the parser.
  const std::vector<std::string>& args_;
  // Index of the argument being read; Value advances it when it consumes a separate value.
  std::size_t pos_ = 0;
  std::optional<std::string> inlineValue_;
  std::optional<ParseError> error_;
};

// --- the observers of one run ---

struct RunObservation {
  // Copied when the run begins, so it is what the run really started from.
  std::vector<TSortElement> start;
  // Empty until CaptureResult has been called in the current run.
  std::optional<std::vector<TSortElement>> result;
  // Counts only while ObservePrimitive is hooked in, that is with --abort-after or --trace.
  long long calls = 0;
  long long abortAfter = 0;  // 0: never
  std::ostream* trace = nullptr;
};
// Global because the hooks are called without any argument that could carry a context.
RunObservation gRun;

// Copies the first ColumnCount() elements only; the array may hold more than the current set.
std::vector<TSortElement> CurrentElements() {
  return {Elements.begin(), Elements.begin() + ColumnCount()};
}

// Counts the traced operations and asks for the abort at exactly the chosen one: with
// --abort-after 100 the 100th call sets AbortRequested. The run ends when the engine next looks at
// the flag, so some further operations may still be counted. Each traced operation is one line,
// led by the character that is its enum value.
void ObservePrimitive(TraceOp op, int a, int b) {
  ++gRun.calls;
  if (gRun.abortAfter != 0 && gRun.calls == gRun.abortAfter) AbortRequested = true;
  if (!gRun.trace) return;
  std::ostream& t = *gRun.trace;
  t << char(op);
  switch (op) {
    case TraceOp::VisibleCompare:
    case TraceOp::Swap:
    case TraceOp::Move:
    case TraceOp::MoveToBuffer:
      t << ' ' << a << ' ' << b;
      break;
    case TraceOp::Read:
    case TraceOp::Write:
      t << ' ' << a;
      break;
    default:
      break;
  }
  t << '\n';
}

// Uses the trace stream unchecked, so it may be hooked in only when there is one, as OnRunStart
// does. Seventeen significant digits are enough to read a double back exactly.
void ObserveDraw(const RandomDraw& d) {
  std::ostream& t = *gRun.trace;
  if (d.Real) {
    t << "U " << std::setprecision(17) << d.Value << '\n';
  } else {
    t << "G " << d.Range << ' ' << d.Int << '\n';
  }
}

// Hooks in the observers only now, so that preparing a run neither counts towards --abort-after
// nor appears in the trace. Without either option no primitive hook is set.
void OnRunStart() {
  gRun.start = CurrentElements();
  if (gRun.abortAfter != 0 || gRun.trace) gTraceHook = &ObservePrimitive;
  if (gRun.trace) gRandomTraceHook = &ObserveDraw;
}

// The report's return to the control panel: the batch keeps the result instead of
// building a new set (every run starts from the same start set).
void CaptureResult() {
  // The hooks go first, so that nothing after the run is counted or traced.
  gTraceHook = nullptr;
  gRandomTraceHook = nullptr;
  gRun.result = CurrentElements();
}

// --- output ---

std::string JsonString(const std::string& s) {
  std::string out = "\"";
  // Reading the bytes as unsigned keeps those from 0x80 up out of the control character test
  // below, so multi-byte characters pass through unchanged.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

// Quotes a field only if it holds a comma, a quote or a line break, and doubles the quotes inside:
// a"b becomes "a""b".
std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// One [key, start position] pair per element: key 7 that began at position 2 appears as [7,2].
std::string KeyArray(const std::vector<TSortElement>& set) {
  std::string out = "[";
  for (std::size_t i = 0; i < set.size(); ++i) {
    if (i) out += ",";
    out += "[" + std::to_string(set[i].Key) + "," + std::to_string(set[i].StartPos) + "]";
  }
  return out + "]";
}

// What the printers need from one run; stable stays empty for counting sorts and is printed as
// null in JSON and as an empty field in CSV.
struct RunResult {
  int entry = 0;
  int columns = 0, rows = 0;
  bool sorted = false, permutation = false, aborted = false, refused = false;
  std::optional<bool> stable;
  RunOutcome outcome;
  std::vector<TSortElement> start, result;
};

// Tells whether b is a rearrangement of a. Both are taken by value because they are sorted here:
// once in the same order, equal multisets agree position by position. The full comparison orders
// by every field named below, so that elements with equal keys still line up; keysOnly is for
// sorts whose elements are matched by key alone.
bool SameMultiset(std::vector<TSortElement> a, std::vector<TSortElement> b, bool keysOnly) {
  if (a.size() != b.size()) return false;
  auto order = [keysOnly](const TSortElement& x, const TSortElement& y) {
    if (keysOnly) return x.Key < y.Key;
    return std::tie(x.StartPos, x.Key, x.Color) < std::tie(y.StartPos, y.Key, y.Color);
  };
  std::sort(a.begin(), a.end(), order);
  std::sort(b.begin(), b.end(), order);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (keysOnly ? a[i].Key != b[i].Key : !SameElement(a[i], b[i])) return false;
  }
  return true;
}

// Writes one complete object per line, so a call with several entries yields a sequence of
// objects, not an array.
void PrintJson(std::ostream& out, const RunResult& r, bool withKeys) {
  const auto b = [](bool v) { return v ? "true" : "false"; };
  out << "{\"entry\":" << r.entry << ",\"item\":" << JsonString(CatalogueAt(Word(r.entry)).ItemText)
      << ",\"columns\":" << r.columns << ",\"rows\":" << r.rows << ",\"sorted\":" << b(r.sorted)
      << ",\"permutation\":" << b(r.permutation)
      << ",\"stable\":" << (r.stable ? b(*r.stable) : "null") << ",\"aborted\":" << b(r.aborted)
      << ",\"comparisons\":" << r.outcome.Comparisons << ",\"moves\":" << r.outcome.Moves
      << ",\"swaps\":" << r.outcome.Swaps << ",\"loops\":" << r.outcome.Loops
      << ",\"threads\":" << r.outcome.Threads << ",\"milliseconds\":" << r.outcome.Milliseconds
      << ",\"refused\":" << b(r.refused) << ",\"report\":" << JsonString(r.outcome.Text);
  if (withKeys) out << ",\"start\":" << KeyArray(r.start) << ",\"result\":" << KeyArray(r.result);
  out << "}\n";
}

// The names must stay in the order in which PrintCsv writes the fields.
constexpr const char* kCsvHeader =
    "entry,item,columns,rows,sorted,permutation,stable,aborted,comparisons,moves,swaps,loops,"
    "threads,milliseconds,refused,report\n";

// Has no columns for the start set and the result, so --keys has no effect on this format.
void PrintCsv(std::ostream& out, const RunResult& r) {
  const auto b = [](bool v) { return v ? "true" : "false"; };
  out << r.entry << ',' << CsvField(CatalogueAt(Word(r.entry)).ItemText) << ',' << r.columns << ','
      << r.rows << ',' << b(r.sorted) << ',' << b(r.permutation) << ','
      << (r.stable ? b(*r.stable) : "") << ',' << b(r.aborted) << ',' << r.outcome.Comparisons
      << ',' << r.outcome.Moves << ',' << r.outcome.Swaps << ',' << r.outcome.Loops << ','
      << r.outcome.Threads << ',' << r.outcome.Milliseconds << ',' << b(r.refused) << ','
      << CsvField(r.outcome.Text) << '\n';
}

// --- set-up ---

std::optional<ParseError> ApplyOptions(const BatchOptions& o) {
  // The limits are raised before any count is set, so that the large sets the options allow fit
  // the controls.
  Ctl.SpinEdit2.SetMax(kMaxCount);
  Ctl.SpinEdit3.SetMax(kMaxCount);
  if (o.values) Ctl.ComboBox3.SetItemIndex(*o.values);
  // Read after --values has been applied, so it holds for a distribution from the option as well
  // as for one already set in the control.
  const bool naturalOnce = Ctl.ComboBox3.ItemIndex() == kNaturalNumbersOnce;
  // Without a settings file the set has 256 columns; with one, what the file says.
  int columns = o.columns.value_or(o.settings ? ColumnCount() : kDefaultColumns);
  // An explicit --columns also overrules the row count of a settings file: --columns 100 alone
  // gives 100 rows, with or without a file.
  int rows = o.rows.value_or(o.settings && !o.columns ? RowCount() : columns);
  if (o.startKeys) {
    // Explicit keys fix the number of columns, whatever --columns says, and the largest key gives
    // the rows: --start 5,3,9 makes 3 columns and 9 rows. Two rows are the minimum, even for keys
    // 0 and 1.
    columns = int(o.startKeys->size());
    const int top = *std::max_element(o.startKeys->begin(), o.startKeys->end());
    rows = o.rows.value_or(std::clamp(top, 2, kMaxCount));
  }
  if (naturalOnce && !o.startKeys) rows = columns;  // keys 1..C need a square area
  Ctl.SpinEdit2.SetValue(columns);
  Ctl.SpinEdit3.SetValue(rows);
  // "maximaler Wertebereich": the option, else what a settings file said.
  const bool maxRange = o.maxRange || (o.settings && (Ctl.CheckBox16.Checked() || MaxRangePreference));
  Ctl.CheckBox16.SetChecked(maxRange && !naturalOnce);
  MaxRangePreference = Ctl.CheckBox16.Checked();
  // The parser could only check against the overall limit; the real one depends on the rows. With
  // 256 rows it is 256, or 257 with the maximum value range.
  const int distinctMax = rows + (Ctl.CheckBox16.Checked() ? 1 : 0);
  Ctl.SpinEdit7.SetMax(distinctMax);
  if (o.distinct && *o.distinct > distinctMax)
    return ParseError{kBatchBadArguments, "--distinct " + std::to_string(*o.distinct) +
                                              " is out of range 1.." + std::to_string(distinctMax)};
  // A count from the settings file survives only if it fits the new rows; otherwise the number of
  // rows is used.
  const bool keepDistinct = o.settings && !o.distinct && Ctl.SpinEdit7.Value() <= distinctMax;
  if (!keepDistinct) Ctl.SpinEdit7.SetValue(o.distinct.value_or(rows));
  if (o.structure) Ctl.ComboBox2.SetItemIndex(*o.structure);
  // At least 1, since the division gives 0 for two columns; 100 columns allow up to 33 subsets.
  Ctl.SpinEdit5.SetMax(std::max(1, columns / 3));
  if (o.subsets) {
    if (*o.subsets > std::max(1, columns / 3))
      return ParseError{kBatchBadArguments, "--subsets " + std::to_string(*o.subsets) +
                                                " is out of range 1.." + std::to_string(std::max(1, columns / 3))};
    Ctl.SpinEdit5.SetValue(*o.subsets);
  }
  if (o.subsetOrder) Ctl.RadioGroup6.SetItemIndex(*o.subsetOrder);
  if (o.mirrorBefore) Ctl.CheckBox4.SetChecked(true);
  if (o.mirrorAfter) Ctl.CheckBox6.SetChecked(true);
  if (o.presort && *o.presort != 0)
    return ParseError{kBatchNotBuilt, "pre-sorting " + std::to_string(*o.presort) + " is not built yet"};
  if (o.presortLoops) Ctl.SpinEdit4.SetValue(*o.presortLoops);
  Ctl.SpinEdit6.SetMax(columns);
  if (o.presortSize) {
    if (*o.presortSize > columns)
      return ParseError{kBatchBadArguments, "--presort-size is out of range 0.." + std::to_string(columns)};
    Ctl.SpinEdit6.SetValue(*o.presortSize);
  }
  if (o.noStableCompare) Ctl.CheckBox22.SetChecked(false);
  if (o.stabilize) (*o.stabilize == "local" ? Ctl.CheckBox20 : Ctl.CheckBox21).SetChecked(true);
  if (o.blockSwap) Ctl.RadioGroup7.SetItemIndex(*o.blockSwap);
  if (o.fastBlockSwap) Ctl.CheckBox23.SetChecked(true);
  // The option counts from 1, the radio group from 0.
  if (o.mode) Ctl.RadioGroup8.SetItemIndex(*o.mode - 1);
  if (o.threadLimit) params::ThreadLimit = *o.threadLimit;
  // Has to come before the --param loop: the values given there are meant to have the last word
  // over those derived from the columns.
  DeriveColumnParameters();
  for (const auto& [key, value] : o.params) {
    if (!ApplyParameterText(key, value))
      return ParseError{kBatchBadArguments, "unknown parameter '" + key + "'"};
  }
  return std::nullopt;
}

void BuildBatchStartSet(const BatchOptions& o) {
  PanelReady = true;
  if (!o.startKeys) {
    BuildStartSet();
    return;
  }
  const Word n = Word(o.startKeys->size());
  SizeElementArrays(n);
  for (Word i = 0; i < n; ++i) {
    // Clears every field first, so that nothing of an earlier set remains beside the new key.
    Elements[i] = TSortElement{};
    Elements[i].Key = (*o.startKeys)[i];
  }
  AssignColours();
  CurrentHost().LayoutProcessingWindow(false);
}

// One run on the saved start set, with the generator where it stood after the build, so
// that a run's figures do not depend on the runs before it in the same call.
RunResult RunOne(int entry, const std::vector<TSortElement>& startSet, int columns, int rows,
                 std::uint64_t randomState) {
  Ctl.SpinEdit2.SetValue(columns);
  Ctl.SpinEdit3.SetValue(rows);
  // The array is sized before the copy, which needs room for the whole saved set.
  SizeElementArrays(Word(columns));
  std::copy(startSet.begin(), startSet.end(), Elements.begin());
  ChooseCatalogueEntry(entry);
  UpdateStabilityBoxes(/*includeGlobal=*/true);  // as after choosing the value distribution
  // Set last before the start, so that no draw made while choosing the entry can shift the
  // sequence the run sees.
  SetRandomState(randomState);
  gRun.result.reset();
  gRun.calls = 0;
  Button2Click();
  gTraceHook = nullptr;
  gRandomTraceHook = nullptr;

  RunResult r;
  r.entry = entry;
  r.columns = ColumnCount();
  r.rows = RowCount();
  r.start = gRun.start;
  // When the report's return did not deliver a result, the elements are taken as they stand now.
  r.result = gRun.result ? *gRun.result : CurrentElements();
  r.refused = RunRefused;
  if (r.refused) {
    // No report was made: the counters as the run left them, and no text.
    r.outcome = RunOutcome{};
    r.outcome.Comparisons = CompareCount;
    r.outcome.Moves = MoveCount;
    r.outcome.Swaps = SwapCount;
    r.outcome.Loops = LoopCount;
    r.outcome.Threads = ThreadCount;
  } else {
    r.outcome = LastRunOutcome;
  }
  r.aborted = Aborted();
  // Looks at the keys only; the order among equal keys is judged separately below.
  r.sorted = std::is_sorted(r.result.begin(), r.result.end(),
                            [](const TSortElement& a, const TSortElement& b) { return a.Key < b.Key; });
  const bool countingSort = IsCountingSortIndex(entry);
  r.permutation = SameMultiset(r.start, r.result, countingSort);
  if (!countingSort) {
    // The report's own verdict is preferred. Without one, neighbours with equal keys must have
    // rising start positions: (5,0),(5,2) passes, (5,2),(5,0) does not. In a sorted result equal
    // keys are adjacent, so checking neighbours is enough; in an unsorted one, equal keys that lie
    // apart are not compared.
    if (r.outcome.StabilityShown) {
      r.stable = r.outcome.Stable;
    } else {
      r.stable = true;
      for (std::size_t i = 0; i + 1 < r.result.size(); ++i)
        if (r.result[i].Key == r.result[i + 1].Key && r.result[i].StartPos > r.result[i + 1].StartPos)
          r.stable = false;
    }
  }
  return r;
}

}  // namespace

std::string BatchUsage() {
  return "usage: ordnarium-batch --entry LIST [options]\n"
         "  LIST: catalogue indices separated by commas, or all, sorts, shuffles\n"
         "  start set: --columns C (256) --rows R (C) --values D --distinct N --max-range\n"
         "             --structure S --subsets K --subset-order 0|1 --mirror-before\n"
         "             --mirror-after --presort P --presort-loops L --presort-size S\n"
         "             --start K1,K2,...\n"
         "  run: --no-stable-compare --optional-swap --stabilize local|global --block-swap K\n"
         "       --fast-block-swap --mode 1|2 --thread-limit T --param KEY=VALUE --seed X\n"
         "       --abort-after K --settings FILE\n"
         "  output: --keys --format json|csv --trace\n";
}

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             std::ostream& trace) {
  // Static because SetHost receives its address, which must remain valid after this function
  // returns.
  static HeadlessHost host;
  SetHost(&host);
  host.SetScreenSize(kBatchScreenSize, kBatchScreenSize);
  // From here to the observers everything is put back to its initial state, so that a second call
  // in the same process does not inherit settings or random numbers from the first.
  ResetRunState();
  ResetRandomToStartState();
  InitConstantTables();
  Ctl.Reset(kBatchScreenSize, kBatchScreenSize);
  params::ResetToInitialValues();
  InitRunLayer();
  SetStartSetRebuildHook(&CaptureResult);
  SetRunStartObserver(&OnRunStart);

  // Help is recognised only as the first argument. Asked for, it goes to the output and counts as
  // success; a call without arguments gets the same text on the error stream and an error code.
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    (args.empty() ? err : out) << BatchUsage();
    return args.empty() ? kBatchBadArguments : kBatchOk;
  }
  BatchOptions o;
  if (auto e = Parser(args).Parse(o)) {
    err << "ordnarium-batch: " << e->message << '\n';
    return e->code;
  }
  if (o.settings) {
    // A file without the counts keeps the batch tool's defaults, not its pretend screen.
    for (SpinEditControl* count : {&Ctl.SpinEdit2, &Ctl.SpinEdit3, &Ctl.SpinEdit7})
      count->SetValue(kDefaultColumns);
    WindowPositions positions;
    // Loaded before ApplyOptions, so that options on the command line override the file.
    if (!LoadSettings(*o.settings, positions)) {
      err << "ordnarium-batch: cannot read settings file '" << *o.settings << "'\n";
      return kBatchBadArguments;
    }
  }
  if (auto e = ApplyOptions(o)) {
    err << "ordnarium-batch: " << e->message << '\n';
    return e->code;
  }
  // Before the build, so that the seed decides both the generated start set and the generator
  // state saved for the runs.
  if (o.seed) ReseedRandom(*o.seed);
  BuildBatchStartSet(o);
  // A run option: checked before the start button, as a user does, so the start set
  // is built as the panel built it before (with the box, random exchanges that do not
  // order their pair would be declined and "unsorted" would come out sorted).
  if (o.optionalSwap) Ctl.CheckBox17.SetChecked(true);
  // Saved once and restored before every run, because a run leaves the elements and the generator
  // changed.
  const int columns = ColumnCount(), rows = RowCount();
  const std::vector<TSortElement> startSet = CurrentElements();
  const std::uint64_t randomState = RandomState();

  gRun.abortAfter = o.abortAfter.value_or(0);
  gRun.trace = o.trace ? &trace : nullptr;
  if (o.csv) out << kCsvHeader;
  int exitCode = kBatchOk;
  for (int entry : o.entries) {
    RunResult r = RunOne(entry, startSet, columns, rows, randomState);
    if (o.csv) {
      PrintCsv(out, r);
    } else {
      PrintJson(out, r, o.keys);
    }
    // Makes each record available as soon as its run ends, even if a later one takes long or does
    // not finish.
    out.flush();
    // A sort that was aborted or refused may leave the set unsorted without counting as failed,
    // and shuffles are not tested for order. Lost or altered elements count against any entry. The
    // remaining entries still run, and one failure is enough to decide the exit code.
    const bool failedSort = IsSortIndex(entry) && !r.aborted && !r.refused && !r.sorted;
    if (failedSort || !r.permutation) exitCode = kBatchRunFailed;
  }
  return exitCode;
}

}  // namespace ord
