// The batch tool's command line on CLI11: typed options with their ranges, the
// generated --help, one clear line for a bad argument.

#include "batch/batch_options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <functional>
#include <sstream>

#include "engine/catalogue.h"
#include "run/dispatch.h"
#include "batch/growth_table.h"
#include "batch/video_options.h"

namespace ord {

namespace {

// Turns the argument list into a filled BatchOptions or a single message with an exit code.
// ParseBatchArguments sets up a CLI11 app, and DefineOptions binds the options to fields of the
// caller's struct, with validators that test the typed text before a callback stores it. The entry
// list, the output format and the start keys are first kept as plain text and are turned into
// fields only after the parse, in that order. BatchUsage runs the same definitions on throwaway
// variables, so the help and the parser cannot drift apart.
constexpr int kMaxCount = 65535;
constexpr int kLastDistribution = 20;
constexpr int kLastStructure = 18;
constexpr int kLastPresort = 35;
constexpr int kLastBlockSwap = 15;
constexpr std::int64_t kLargestInt = 2147483647;
constexpr std::int64_t kLargestInt64 = INT64_MAX;
constexpr const char* kProgram = "ordnarium-batch";

// Reads a whole decimal integer; nullopt when the text is not one, `outOfRange` set
// when it is one but does not fit 64 bits.
std::optional<std::int64_t> ReadInteger(const std::string& text, bool& outOfRange) {
  std::int64_t value = 0;
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [ptr, ec] = std::from_chars(first, last, value);
  // On overflow from_chars still moves ptr past all the digits, so the ptr test separates a number
  // that is too large from text that merely begins with one: twenty nines are out of range, twenty
  // nines and an "x" are no number.
  outOfRange = ec == std::errc::result_out_of_range && ptr == last;
  // from_chars skips no blanks and takes no plus sign, so " 5" and "+5" are refused, and "5x"
  // fails because ptr stops before the end.
  if (text.empty() || ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

// A whole integer in lo..hi. The messages read after the option's name.
CLI::Validator IntegerIn(std::int64_t lo, std::int64_t hi) {
  // The text serves twice: in the messages and as the validator's description, which CLI11 adds to
  // the option's type in the help.
  const std::string range = std::to_string(lo) + ".." + std::to_string(hi);
  return CLI::Validator(
      [lo, hi, range](std::string& text) -> std::string {
        bool outOfRange = false;
        const auto value = ReadInteger(text, outOfRange);
        // This must come before the test for a missing value: ReadInteger returns nullopt on
        // overflow too, and the user would be told that a long number is not a number.
        if (outOfRange) return text + " is out of range " + range;
        if (!value) return "takes a number, not '" + text + "'";
        if (*value < lo || *value > hi) return text + " is out of range " + range;
        return {};
      },
      range);
}

// An empty string means the text is accepted, as in every validator here. A minus sign is refused,
// since from_chars knows none for an unsigned type.
CLI::Validator UnsignedNumber() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::uint64_t value = 0;
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (ec == std::errc::result_out_of_range) return text + " is out of range 0..2^64-1";
        if (text.empty() || ec != std::errc() || ptr != text.data() + text.size())
          return "takes an unsigned number, not '" + text + "'";
        return {};
      },
      "0..2^64-1");
}

// Up to about eleven days: far beyond any run, and well inside the clock's range.
constexpr double kLongestTimeLimit = 1e6;

CLI::Validator PositiveSeconds() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::istringstream in(text);
        double seconds = 0;
        char rest = 0;
        // Reading one more character catches a tail such as the "s" of "5s". The bounds are
        // written as negations so that a NaN, for which every comparison is false, would be
        // refused as well.
        if (!(in >> seconds) || in >> rest || !(seconds > 0) || !(seconds <= kLongestTimeLimit))
          return "takes a number of seconds above 0 and up to 1000000, not '" + text + "'";
        return {};
      },
      "");
}

CLI::Validator KeyAndValue() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const auto eq = text.find('=');
        // The key must not be empty but the value may be: "=5" is refused, "a=" passes.
        if (eq == std::string::npos || eq == 0) return "takes KEY=VALUE, not '" + text + "'";
        return {};
      },
      "");
}

// Empty pieces are kept, so that the callers can refuse them: ",1" gives "" and "1". An empty text
// gives no pieces at all.
std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, ',')) parts.push_back(part);
  // getline reports no piece after a final comma, so "1,2," would pass as two items. The empty
  // third one is added by hand.
  if (!text.empty() && text.back() == ',') parts.push_back("");
  return parts;
}

CLI::Validator StartKeyList() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        const std::vector<std::string> parts = SplitCommas(text);
        for (const std::string& part : parts) {
          bool outOfRange = false;
          // An empty piece gives nullopt here, which ends the condition below before it reaches
          // part.front(), a call that is undefined on an empty string.
          const auto key = ReadInteger(part, outOfRange);
          // A key is digits alone: "-0" is no key.
          if (!key || *key < 0 || *key > kMaxCount || part.front() == '-')
            return "takes keys 0.." + std::to_string(kMaxCount) + ", not '" + part + "'";
        }
        // The count is tested after the keys: "7" passes the loop and fails here, because a start
        // set needs two columns at least, as with --columns.
        if (parts.size() < 2 || parts.size() > std::size_t(kMaxCount))
          return "needs 2.." + std::to_string(kMaxCount) + " keys";
        return {};
      },
      "");
}

// The code travels with the message because a list can fail in two ways that end in different exit
// codes: a wrong index, or an entry that is not built.
struct EntryListError {
  int code;
  std::string message;
};

// Appends the entries in the order typed and keeps repeats, so "3,3" gives entry 3 twice. On an
// error the entries read so far stay in the vector; nullopt means success.
std::optional<EntryListError> ReadEntryList(const std::string& text, std::vector<int>& entries) {
  for (const std::string& part : SplitCommas(text)) {
    if (part == "all" || part == "sorts" || part == "shuffles") {
      // The range is half open, from..to-1. "sorts" stops just before the separator, "shuffles"
      // starts at its own first index, and "all" spans both, which is why the loop has to skip the
      // separator.
      const int from = part == "shuffles" ? kFirstShuffleIndex : 0;
      const int to = part == "sorts" ? kSeparatorIndex : kCatalogueSize;
      bool any = false;
      for (int i = from; i < to; ++i) {
        if (i != kSeparatorIndex && IsBuilt(i)) {
          entries.push_back(i);
          any = true;
        }
      }
      // A group word passes over entries that are not built and fails only when none is left,
      // while an index typed by itself fails at once.
      if (!any) return EntryListError{kBatchNotBuilt, "no entry of '" + part + "' is built yet"};
      continue;
    }
    bool outOfRange = false;
    const auto n = ReadInteger(part, outOfRange);
    // The range is tested on the 64-bit value, so the casts to int further down cannot cut
    // anything off.
    if (!n || *n < 0 || *n >= kCatalogueSize)
      return EntryListError{kBatchBadArguments,
                            "unknown entry '" + part + "' (entries are 0..256 and 258..275)"};
    if (*n == kSeparatorIndex)
      return EntryListError{kBatchBadArguments, "entry 257 is the separator line and runs nothing"};
    if (!IsBuilt(int(*n)))
      return EntryListError{kBatchNotBuilt, "entry " + part + " is not built yet"};
    entries.push_back(int(*n));
  }
  return std::nullopt;
}

// A message as one line: control characters of a typed value written as escapes
// ("'2\\n'"), so that a stray line break cannot split it.
std::string OneLine(const std::string& text) {
  std::string line;
  for (const char c : text) {
    // Where char is signed, the bytes of UTF-8 text above 0x7F are negative and would count as
    // below 0x20. As unsigned values they pass through unchanged.
    const auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else if (c == '\t') {
      line += "\\t";
    } else if (u < 0x20 || u == 0x7F) {
      char escape[8];
      // An escape takes four characters and the terminator, for example \x1B for byte 27, so the
      // buffer has room to spare.
      std::snprintf(escape, sizeof escape, "\\x%02X", u);
      line += escape;
    } else {
      line += c;
    }
  }
  return line;
}

// The option's name and the library's words after it, as one line of ours.
std::string ErrorLine(const CLI::ParseError& e) {
  const std::string what = e.what();
  // CLI11 puts the option's name before the first ": ". "--columns: 1 is out of range 2..65535"
  // splits there and is joined again with a blank, which is why the validators' messages read on
  // from a name.
  const std::size_t colon = what.find(": ");
  if (colon == std::string::npos) return what;
  const std::string name = what.substr(0, colon);
  const std::string rest = what.substr(colon + 2);
  if (e.get_name() == "ValidationError") return name + " " + rest;
  // These two cases are known only by words in the library's own message. If the wording does not
  // match, the full message is returned, so the user still learns the cause.
  if (e.get_name() == "ArgumentMismatch") {
    if (rest.find("missing") != std::string::npos) return name + " needs a value";
    if (rest.find("At Most") != std::string::npos) return name + " is given more than once";
  }
  return what;
}

// "--quiet=yes": a flag takes no value (the library would read one as true or false).
std::string FlagWithValue(const CLI::App& app, const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    const std::size_t eq = arg.find('=');
    if (arg.rfind("--", 0) != 0 || eq == std::string::npos) continue;
    const std::string name = arg.substr(0, eq);
    // An unknown name gives a null pointer and is passed over here; the parse then reports it as
    // an unknown option.
    const CLI::Option* opt = app.get_option_no_throw(name);
    if (opt != nullptr && opt->get_expected_max() == 0)
      return OneLine(name + " is a switch and takes no value, not '" + arg.substr(eq + 1) + "'");
  }
  return {};
}

// Registers every option on `app`, writing into `o` and the two texts that are read
// after the parse.
void DefineOptions(CLI::App& app, BatchOptions& o, std::string& entryText, std::string& format,
                   std::string& startText) {
  // The callback keeps a reference to the target field, so the options struct must outlive the
  // parse. It runs only for an option that was given, which leaves the others unset.
  const auto integer = [&app](const std::string& name, std::optional<int>& target, int lo, int hi,
                              const std::string& help) {
    // The value is read as 64 bits and checked before it is narrowed, so hi must not exceed the
    // largest int.
    app.add_option_function<std::int64_t>(
           name, [&target](const std::int64_t& v) { target = int(v); }, help)
        ->check(IntegerIn(lo, hi))
        ->type_name("N");
  };
  const auto flag = [&app](const std::string& name, bool& target, const std::string& help) {
    app.add_flag(name, target, help);
  };

  // No validator is attached, because a failed check would always end as a bad argument, whereas
  // ReadEntryList can also answer that an entry is not built.
  app.add_option("--entry", entryText,
                 "catalogue indices separated by commas, or all, sorts, shuffles")
      ->type_name("LIST");

  auto* startSet = "start set (the control panel's meaning)";
  integer("--columns", o.columns, 2, kMaxCount, "number of columns C (default 256)");
  integer("--rows", o.rows, 2, kMaxCount, "number of rows R (default C)");
  integer("--values", o.values, 0, kLastDistribution, "value distribution");
  integer("--distinct", o.distinct, 1, kMaxCount + 1, "number of distinct values");
  flag("--max-range", o.maxRange, "\"maximaler Wertebereich\"");
  integer("--structure", o.structure, 0, kLastStructure, "start-set structure");
  // The upper limit is 65535 / 3 = 21845 subsets.
  integer("--subsets", o.subsets, 1, kMaxCount / 3, "number of subsets");
  integer("--subset-order", o.subsetOrder, 0, 1, "subset order");
  flag("--mirror-before", o.mirrorBefore, "mirror before the pre-sorting");
  flag("--mirror-after", o.mirrorAfter, "mirror after the pre-sorting");
  integer("--presort", o.presort, 0, kLastPresort, "pre-sorting or pre-mixing");
  integer("--presort-loops", o.presortLoops, 0, int(kLargestInt), "pre-sorting loops");
  integer("--presort-size", o.presortSize, 0, kMaxCount, "size of the pre-sorted part");
  app.add_option("--start", startText, "the keys themselves instead of a generated set")
      ->check(StartKeyList())
      ->type_name("K1,K2,...");
  // Groups whatever is registered so far, so the position matters: a new start-set option belongs
  // above this loop, any other below it.
  for (CLI::Option* opt : app.get_options())
    if (opt->get_name() != "--help" && opt->get_name() != "--entry") opt->group(startSet);

  auto* run = "run";
  const auto inRun = [&app, run](CLI::Option* opt) { opt->group(run); };
  inRun(app.add_flag("--no-stable-compare", o.noStableCompare, "uncheck \"stabil vergleichen\""));
  inRun(app.add_flag("--optional-swap", o.optionalSwap, "check \"option. tauschen\""));
  inRun(app.add_option_function<std::string>(
                  "--stabilize", [&o](const std::string& v) { o.stabilize = v; },
                  "force stability after the run")
            ->check(OneOf({"local", "global"}))
            ->type_name("local|global"));
  integer("--block-swap", o.blockSwap, 0, kLastBlockSwap, "block-swap algorithm");
  // The integer helper returns nothing, so the option is fetched again by name to be put in its
  // group.
  inRun(app.get_option("--block-swap"));
  inRun(app.add_flag("--fast-block-swap", o.fastBlockSwap, "fast block swaps"));
  integer("--mode", o.mode, 1, 2, "\"Simultane Sortierung\": Modus 1 or 2");
  inRun(app.get_option("--mode"));
  integer("--thread-limit", o.threadLimit, 0, int(kLargestInt), "thread limit");
  inRun(app.get_option("--thread-limit"));
  inRun(app.add_option_function<std::vector<std::string>>(
                  "--param",
                  [&o](const std::vector<std::string>& all) {
                    for (const std::string& v : all) {
                      // Splits at the first "=", so "a=b=c" gives key "a" and value "b=c".
                      // KeyAndValue has already made sure that there is one.
                      const auto eq = v.find('=');
                      o.params.emplace_back(v.substr(0, eq), v.substr(eq + 1));
                    }
                  },
                  "a parameter by its settings key, e.g. Param_heapfsort=5 (repeatable)")
            ->check(KeyAndValue())
            ->type_name("KEY=VALUE"));
  inRun(app.add_option_function<std::uint64_t>(
                  "--seed", [&o](const std::uint64_t& v) { o.seed = v; },
                  "reseed the random generator (default: its fixed start state)")
            ->check(UnsignedNumber())
            ->type_name("X"));
  inRun(app.add_option_function<std::int64_t>(
                  "--abort-after", [&o](const std::int64_t& v) { o.abortAfter = v; },
                  "abort as the K-th counted primitive call is made")
            ->check(IntegerIn(1, kLargestInt64))
            ->type_name("K"));
  inRun(app.add_option_function<int>(
                  "--rounds", [&o](const int& v) { o.rounds = v; },
                  "end a repeating shuffle (260..275) at the end of its R-th round, as a "
                  "user's key would (\"aborted\": true; default 1, so it never runs for ever; "
                  "\"rounds\" gives the rounds made)")
            ->check(IntegerIn(1, kLargestInt))
            ->type_name("R"));
  inRun(app.add_option_function<double>(
                  "--time-limit", [&o](const double& v) { o.timeLimitSeconds = v; },
                  "abort a run after S seconds (up to 1000000), as a user would (\"timed_out\": true)")
            ->check(PositiveSeconds())
            ->type_name("S"));
  inRun(app.add_option_function<std::string>(
                  "--settings", [&o](const std::string& v) { o.settings = v; },
                  "start from a settings file")
            ->type_name("FILE"));

  auto* output = "output";
  app.add_flag("--keys", o.keys, "add the start set and the result as [key, startpos] pairs")
      ->group(output);
  // Stored as text and turned into the csv field after the parse.
  app.add_option("--format", format, "json (one object per run) or csv (a table)")
      ->check(OneOf({"json", "csv"}))
      ->type_name("json|csv")
      ->group(output);
  app.add_flag("--trace", o.trace,
               "every counted primitive call and every random draw on standard error")
      ->group(output);
  app.add_flag("--quiet", o.quiet, "no progress lines on standard error")->group(output);
  // The growth and video options join the same app, so they too appear in the help and are covered
  // by FlagWithValue.
  DefineGrowthOptions(app, o);
  DefineVideoOptions(app, o);
}

void ConfigureApp(CLI::App& app) {
  app.name(kProgram);
  app.description(
      "Runs catalogue entries without a window, reproducibly, and prints one JSON object "
      "per run. Every entry of one call works on the same start set and starts from the "
      "same random draws.\n"
      "Exit codes: 0 all well; 1 a sort did not sort or a run lost or changed an element; "
      "2 bad arguments; 3 an entry (or pre-sorting) that is not built yet.");
  app.set_help_flag("-h,--help", "print this help and exit");
  app.allow_extras();  // reported as ours: "unknown option '...'"
  app.get_formatter()->column_width(32);
}

}  // namespace

CLI::Validator OneOf(std::vector<std::string> words) {
  std::string list;
  // Joins the words for the message: "json" first, without a separator, then "json or csv".
  for (const std::string& w : words) list += (list.empty() ? "" : " or ") + w;
  return CLI::Validator(
      [words, list](std::string& text) -> std::string {
        for (const std::string& w : words)
          if (text == w) return {};
        return "takes " + list + ", not '" + text + "'";
      },
      "");
}

std::string BatchUsage() {
  CLI::App app;
  ConfigureApp(app);
  BatchOptions o;
  std::string entryText, format, startText;
  DefineOptions(app, o, entryText, format, startText);
  return app.help();
}

// After a failure the struct may be partly filled, so it is to be used only when the code is
// kBatchOk and no help was asked for.
BatchParseResult ParseBatchArguments(const std::vector<std::string>& args, BatchOptions& o) {
  CLI::App app;
  ConfigureApp(app);
  std::string entryText, format = "json", startText;
  DefineOptions(app, o, entryText, format, startText);
  // Looks at the raw arguments before the parse, since afterwards the value given to a switch
  // would already have been taken as true or false. It therefore also comes before --help.
  if (std::string problem = FlagWithValue(app, args); !problem.empty())
    return {kBatchBadArguments, problem};
  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them so
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so its handler has to stand first; otherwise a request
    // for help would end as a bad argument.
    return {kBatchOk, app.help(), true};
  } catch (const CLI::ParseError& e) {
    return {kBatchBadArguments, OneLine(ErrorLine(e))};
  }
  // Arguments the parser could not place are collected here instead of thrown. The first one ends
  // the call, and a leading dash decides which message it gets.
  for (const std::string& extra : app.remaining()) {
    if (extra.rfind("-", 0) == 0)
      return {kBatchBadArguments, OneLine("unknown option '" + extra + "'")};
    return {kBatchBadArguments, OneLine("unexpected argument '" + extra + "'")};
  }
  if (!entryText.empty()) {
    if (auto e = ReadEntryList(entryText, o.entries)) return {e->code, OneLine(e->message)};
  }
  // Also reached by an empty --entry text, which the step above passes over.
  if (o.entries.empty()) return {kBatchBadArguments, "no entry given (use --entry LIST)"};
  o.csv = format == "csv";
  // Called once the entries and the csv field are set, but before startKeys is, so this check
  // cannot rely on the start keys.
  if (std::string problem = VideoOptionsProblem(o); !problem.empty())
    return {kBatchBadArguments, problem};
  if (!startText.empty()) {
    std::vector<int> keys;
    // stoi cannot throw here: StartKeyList let through only digits with a value up to 65535.
    for (const std::string& part : SplitCommas(startText)) keys.push_back(std::stoi(part));
    // --columns may accompany --start only if it agrees: "--columns 4 --start 3,1,2" is refused,
    // because the list gives 3 keys.
    if (o.columns && *o.columns != int(keys.size()))
      return {kBatchBadArguments, "--columns " + std::to_string(*o.columns) +
                                      " does not match --start, which gives " +
                                      std::to_string(keys.size()) + " keys"};
    o.startKeys = std::move(keys);
  }
  return {};
}

}  // namespace ord
