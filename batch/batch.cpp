// ordnarium-batch: the start set through the control panel's rules, one run per entry,
// the output.

#include "batch/batch.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <chrono>
#include <iomanip>
#include <optional>
#include <ostream>
#include <sstream>

#include "engine/abort_timer.h"
#include "engine/catalogue.h"
#include "engine/controls.h"
#include "engine/headless_host.h"
#include "engine/parameters.h"
#include "engine/program_state.h"
#include "engine/random.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "engine/trace.h"
#include "panel/catalogue_rules.h"
#include "panel/panel_state.h"
#include "panel/parameter_prompts.h"
#include "panel/settings_file.h"
#include "run/dispatch.h"
#include "batch/growth_table.h"
#include "run/program_start.h"
#include "run/run_driver.h"
#include "batch/video_options.h"
#include "batch/race_video.h"
#include "batch/video_recorder.h"
#include "batch/video_sound.h"
#include "run/recording.h"
#include "startset/start_set.h"
#include "startset/value_generation.h"

namespace ord {

namespace {

constexpr int kDefaultColumns = 256;
// A race video's frame without --video-size.
constexpr int kRaceWidth = 1280, kRaceHeight = 720;
constexpr int kMaxCount = 65535;
// The batch tool's pretend screen: the count fields may go to the largest set.
constexpr int kBatchScreenSize = kMaxCount;
// The clock is read every so many primitive calls while a time limit runs.
constexpr long long kTimeLimitCheckInterval = 1024;

struct Failure {
  int code;
  std::string message;
};

// --- the observers of one run ---

struct RunObservation {
  std::vector<TSortElement> start;
  std::optional<std::vector<TSortElement>> result;
  long long calls = 0;
  long long abortAfter = 0;  // 0: never
  std::optional<std::chrono::steady_clock::time_point> deadline;
  bool timedOut = false;
  int rounds = 0;      // rounds a repeating shuffle finished
  int roundLimit = 1;  // it ends at the end of this one
  std::ostream* trace = nullptr;
  VideoRecorder* video = nullptr;  // --video: sees every call and the run's start
  VideoSound* sound = nullptr;     // --sound: the same
  // From the entry's start to the report's return, for the growth table's durations.
  std::chrono::steady_clock::time_point startedAt;
  std::optional<std::chrono::steady_clock::time_point> endedAt;
};
RunObservation gRun;

std::vector<TSortElement> CurrentElements() {
  return {Elements.begin(), Elements.begin() + ColumnCount()};
}

void ObservePrimitive(TraceOp op, int a, int b) {
  ++gRun.calls;
  // The sound first: a frame the call makes due takes the sound before it.
  if (gRun.sound) gRun.sound->Call(op, a, b);
  if (gRun.video) gRun.video->Call();
  if (gRun.abortAfter != 0 && gRun.calls == gRun.abortAfter) AbortRequested = true;
  if (gRun.deadline && gRun.calls % kTimeLimitCheckInterval == 0 && !Aborted() &&
      std::chrono::steady_clock::now() >= *gRun.deadline) {
    gRun.timedOut = true;
    AbortRequested = true;  // as a key press of the user
  }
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

// The end of a repeating shuffle's round: the last round asked for ends the run as a
// user's key would.
void ObserveRoundEnd() {
  if (++gRun.rounds >= gRun.roundLimit) AbortRequested = true;
}

void ObserveDraw(const RandomDraw& d) {
  std::ostream& t = *gRun.trace;
  if (d.Real) {
    t << "U " << std::setprecision(17) << d.Value << '\n';
  } else {
    t << "G " << d.Range << ' ' << d.Int << '\n';
  }
}

void OnRunStart() {
  gRun.startedAt = std::chrono::steady_clock::now();
  gRun.start = CurrentElements();
  if (gRun.abortAfter != 0 || gRun.trace || gRun.deadline || gRun.video || gRun.sound)
    gTraceHook = &ObservePrimitive;
  if (gRun.sound) gRun.sound->RunStarted();
  if (gRun.video) gRun.video->RunStarted();
  if (gRun.trace) gRandomTraceHook = &ObserveDraw;
  gRoundEndHook = &ObserveRoundEnd;
}

void StopObserving() {
  gTraceHook = nullptr;
  gRoundEndHook = nullptr;
  gRandomTraceHook = nullptr;
}

// The report's return to the control panel: the batch keeps the result instead of
// building a new set (every run starts from the same start set).
void CaptureResult() {
  gRun.endedAt = std::chrono::steady_clock::now();
  StopObserving();
  gRun.result = CurrentElements();
}

// --- the start set through the panel ---

bool NaturalNumbersOnce() { return Ctl.ComboBox3.ItemIndex() == kNaturalNumbersOnce; }

// What the user asked for and what a count field holds after the panel's rules.
std::optional<Failure> Kept(const char* option, const std::optional<int>& asked,
                            const SpinEditControl& field) {
  if (!asked || *asked == field.Value()) return std::nullopt;
  return Failure{kBatchBadArguments, std::string(option) + " " + std::to_string(*asked) +
                                         " does not fit this start set: the panel's rules make it " +
                                         std::to_string(field.Value())};
}

// Keys given for an entry that runs on a power of two must be one: any other count
// would be rounded, and the rounded set built anew without the keys.
std::optional<Failure> PowerOfTwoKeys(int entry, int keys) {
  if (!NeedsPowerOfTwo(entry) || std::has_single_bit(unsigned(keys))) return std::nullopt;
  const unsigned down = std::bit_floor(unsigned(keys)), up = down * 2;
  const std::string counts = up <= unsigned(kMaxCount)
                                 ? std::to_string(down) + " or " + std::to_string(up)
                                 : std::to_string(down);
  return Failure{kBatchBadArguments, "entry " + std::to_string(entry) +
                                         " runs on a power of two: give " + counts + " keys"};
}

// The block-size parameter of entries 108 and 159 is at most the column count, as its
// prompt says, also when a settings file or --param gives more.
void HoldBlockSizeBound(std::ostream& err) {
  if (params::BlockSizeParameter <= ColumnCount()) return;
  err << "ordnarium-batch: Param_pardo " << params::BlockSizeParameter
      << " is above the column count: " << ColumnCount() << " taken\n";
  params::BlockSizeParameter = ColumnCount();
}

// Fills in the panel as a user would, field by field in the panel's order, through the
// handlers a user's change goes through; the panel clamps and derives. No start set is
// built meanwhile (PanelReady is false): the caller builds it once. Where a user would
// wait for a number field's rebuild before the next change, the panel remembers the
// shape of that set (NoteStartSetShape) as after the rebuild.
std::optional<Failure> ApplyOptions(const BatchOptions& o, PanelState& panel) {
  std::optional<int> columns = o.columns, rows = o.rows;
  if (o.startKeys) {
    const int top = *std::max_element(o.startKeys->begin(), o.startKeys->end());
    if (rows && *rows < top)
      return Failure{kBatchBadArguments, "--rows " + std::to_string(*rows) +
                                             " is below the largest key " + std::to_string(top) +
                                             " of --start"};
    columns = int(o.startKeys->size());
    if (!rows) rows = std::max(top, 2);
    // An entry that runs on 2^k columns would build a new set of another size.
    for (const int entry : o.entries) {
      if (auto f = PowerOfTwoKeys(entry, *columns)) return f;
    }
  }
  // Without a settings file the set has 256 columns and as many rows; with one, the
  // file's counts unless the options give others.
  if (!o.settings && !columns) columns = kDefaultColumns;

  // Each change as the user makes it, then the shape of the set its rebuild would give.
  const auto change = [](auto&& handler) {
    handler();
    NoteStartSetShape();
  };
  if (o.values) change([&] { panel.ComboBox3Change(*o.values); });
  if (o.maxRange && Ctl.CheckBox16.Enabled() && !Ctl.CheckBox16.Checked())
    change([&] { panel.CheckBox16Click(true, /*focused=*/true); });
  if (columns) change([&] { panel.SpinEdit2Change(*columns, /*focused=*/true); });
  // The last value distribution ties the rows to the columns itself.
  if (!rows && columns && !NaturalNumbersOnce()) rows = ColumnCount();
  if (rows) change([&] { panel.SpinEdit3Change(*rows, /*focused=*/true); });
  if (o.distinct) change([&] { panel.SpinEdit7Change(*o.distinct, /*focused=*/true); });
  if (o.structure) change([&] { panel.ComboBox2Change(*o.structure); });
  if (o.subsets) change([&] { panel.SpinEdit5Change(*o.subsets); });
  if (o.subsetOrder) change([&] { panel.RadioGroup6Click(*o.subsetOrder); });
  if (o.mirrorBefore) change([&] { panel.CheckBox4Click(true, /*focused=*/true); });
  if (o.mirrorAfter) change([&] { panel.CheckBox6Click(true, /*focused=*/true); });
  if (o.presort) change([&] { panel.ComboBox4Change(*o.presort); });
  if (o.presortLoops) change([&] { panel.SpinEdit4Change(*o.presortLoops); });
  if (o.presortSize) change([&] { panel.SpinEdit6Change(*o.presortSize); });
  ApplyDisplayOptions(o, panel);  // what --video shows

  // Every count the user typed must have stayed as typed (the tool's defaults may move).
  const std::pair<const char*, std::optional<int>> typed[] = {
      {"--columns", o.startKeys ? columns : o.columns}, {"--rows", o.startKeys ? rows : o.rows},
      {"--distinct", o.distinct}, {"--subsets", o.subsets},
      {"--presort-loops", o.presortLoops}, {"--presort-size", o.presortSize}};
  const SpinEditControl* fields[] = {&Ctl.SpinEdit2, &Ctl.SpinEdit3, &Ctl.SpinEdit7,
                                     &Ctl.SpinEdit5, &Ctl.SpinEdit4, &Ctl.SpinEdit6};
  for (std::size_t i = 0; i < std::size(fields); ++i)
    if (auto f = Kept(typed[i].first, typed[i].second, *fields[i])) return f;

  // The run's boxes and groups have no rules of their own: their state is stored.
  if (o.noStableCompare) Ctl.CheckBox22.SetChecked(false);
  if (o.stabilize) (*o.stabilize == "local" ? Ctl.CheckBox20 : Ctl.CheckBox21).SetChecked(true);
  if (o.blockSwap) Ctl.RadioGroup7.SetItemIndex(*o.blockSwap);
  if (o.fastBlockSwap) Ctl.CheckBox23.SetChecked(true);
  if (o.mode) Ctl.RadioGroup8.SetItemIndex(*o.mode - 1);
  if (o.threadLimit) params::ThreadLimit = *o.threadLimit;
  for (const auto& [key, value] : o.params) {
    if (!ApplyParameterText(key, value))
      return Failure{kBatchBadArguments, "unknown parameter '" + key + "'"};
  }
  return std::nullopt;
}

// The panel's creation on the batch's pretend screen: the file's values (if any), the
// count fields' maxima from the screen, then the panel's rules in their order.
std::optional<Failure> OpenPanel(const BatchOptions& o, PanelState& panel, std::ostream& err) {
  if (o.settings) {
    // A file without the counts keeps the batch tool's defaults, not its pretend screen.
    for (SpinEditControl* count : {&Ctl.SpinEdit2, &Ctl.SpinEdit3, &Ctl.SpinEdit7})
      count->SetValue(kDefaultColumns);
    WindowPositions positions;
    std::vector<std::string> skipped, changed;
    params::Shearsort = 0;  // no valid value: tells whether the file held one
    if (!LoadSettings(*o.settings, positions, &skipped, &changed))
      return Failure{kBatchBadArguments, "cannot read settings file '" + *o.settings + "'"};
    for (const std::string& what : skipped)
      err << "ordnarium-batch: settings file '" << *o.settings << "': skipped " << what << '\n';
    for (const std::string& what : changed)
      err << "ordnarium-batch: settings file '" << *o.settings << "': " << what << '\n';
    if (params::Shearsort < 1) panel.DeriveColumnParameters();
  }
  Ctl.SpinEdit2.SetMax(kBatchScreenSize);
  Ctl.SpinEdit3.SetMax(kBatchScreenSize);
  params::CyclicShiftCount = ColumnCount() / 2;
  panel.ApplyCatalogueFlags();
  panel.UpdateScreenUseBox();
  panel.UpdatePresortControls();
  panel.UpdateValueControls();
  panel.UpdateStructureControls();
  NoteStartSetShape();  // as after the last start set the panel built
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
    Elements[i] = TSortElement{};
    Elements[i].Key = (*o.startKeys)[i];
  }
  AssignColours();
  CurrentHost().LayoutProcessingWindow(false);
}

// --- one run ---

struct RunResult {
  int entry = 0;
  int columns = 0, rows = 0;
  bool sorted = false, permutation = false, aborted = false, timedOut = false, refused = false;
  int rounds = 0;
  std::optional<bool> stable;
  RunOutcome outcome;
  long long microseconds = 0;
  std::vector<TSortElement> start, result;
  std::vector<std::string> messages;  // what the host showed besides the report
};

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

// One run on the start set just prepared (PrepareStartSet).
RunResult RunOne(int entry, HeadlessHost& host, std::optional<double> timeLimit) {
  ChooseCatalogueEntry(entry);
  UpdateStabilityBoxes(/*includeGlobal=*/true);  // as after choosing the value distribution
  gRun.result.reset();
  gRun.calls = 0;
  gRun.timedOut = false;
  gRun.rounds = 0;
  gRun.deadline.reset();
  if (timeLimit)
    gRun.deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                        std::chrono::duration<double>(*timeLimit));
  host.Messages.clear();
  gRun.endedAt.reset();
  gRun.startedAt = std::chrono::steady_clock::now();
  {
    const AbortTimer timer(gRun.deadline);  // also while no primitive is called
    Button2Click();
    if (timer.Fired()) gRun.timedOut = true;
  }
  if (!gRun.endedAt) gRun.endedAt = std::chrono::steady_clock::now();
  StopObserving();

  RunResult r;
  r.entry = entry;
  r.columns = ColumnCount();
  r.rows = RowCount();
  r.start = gRun.start;
  r.result = gRun.result ? *gRun.result : CurrentElements();
  r.messages = host.Messages;
  // A run that ended on a message of its own (a refusal, a parameter too large) made
  // no report of a finished sort.
  r.refused = RunRefused || !r.messages.empty();
  if (RunRefused) {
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
  r.timedOut = gRun.timedOut;
  r.rounds = gRun.rounds;
  r.microseconds = std::chrono::duration_cast<std::chrono::microseconds>(*gRun.endedAt -
                                                                         gRun.startedAt)
                       .count();
  r.sorted = std::is_sorted(r.result.begin(), r.result.end(),
                            [](const TSortElement& a, const TSortElement& b) { return a.Key < b.Key; });
  const bool countingSort = IsCountingSortIndex(entry);
  r.permutation = SameMultiset(r.start, r.result, countingSort);
  if (!countingSort) {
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

// --- output ---

nlohmann::ordered_json KeyArray(const std::vector<TSortElement>& set) {
  nlohmann::ordered_json pairs = nlohmann::ordered_json::array();
  for (const TSortElement& e : set) pairs.push_back({e.Key, e.StartPos});
  return pairs;
}

void PrintJson(std::ostream& out, const RunResult& r, bool withKeys, bool withMicroseconds) {
  nlohmann::ordered_json j;
  j["entry"] = r.entry;
  j["item"] = CatalogueAt(Word(r.entry)).ItemText;
  j["columns"] = r.columns;
  j["rows"] = r.rows;
  j["sorted"] = r.sorted;
  j["permutation"] = r.permutation;
  j["stable"] = r.stable ? nlohmann::ordered_json(*r.stable) : nlohmann::ordered_json(nullptr);
  j["aborted"] = r.aborted;
  j["timed_out"] = r.timedOut;
  j["comparisons"] = r.outcome.Comparisons;
  j["moves"] = r.outcome.Moves;
  j["swaps"] = r.outcome.Swaps;
  j["loops"] = r.outcome.Loops;
  j["rounds"] = r.rounds;
  j["threads"] = r.outcome.Threads;
  j["milliseconds"] = r.outcome.Milliseconds;
  if (withMicroseconds) j["microseconds"] = r.microseconds;
  j["refused"] = r.refused;
  j["report"] = r.outcome.Text;
  if (withKeys) {
    j["start"] = KeyArray(r.start);
    j["result"] = KeyArray(r.result);
  }
  out << j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

constexpr const char* kCsvHeader =
    "entry,item,columns,rows,sorted,permutation,stable,aborted,timed_out,comparisons,moves,"
    "swaps,loops,threads,milliseconds,refused,report,rounds\n";

// A CSV field, quoted where it holds a separator, a quote or a line break.
std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
  std::string out = "\"";
  for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

void PrintCsv(std::ostream& out, const RunResult& r) {
  const auto b = [](bool v) { return v ? "true" : "false"; };
  out << r.entry << ',' << CsvField(CatalogueAt(Word(r.entry)).ItemText) << ',' << r.columns << ','
      << r.rows << ',' << b(r.sorted) << ',' << b(r.permutation) << ','
      << (r.stable ? b(*r.stable) : "") << ',' << b(r.aborted) << ',' << b(r.timedOut) << ','
      << r.outcome.Comparisons << ',' << r.outcome.Moves << ',' << r.outcome.Swaps << ','
      << r.outcome.Loops << ',' << r.outcome.Threads << ',' << r.outcome.Milliseconds << ','
      << b(r.refused) << ',' << CsvField(r.outcome.Text) << ',' << r.rounds << '\n';
}

// --list: one line per entry (all 276 when no --entry is given), as plain lines, CSV or
// JSON objects.
void PrintCatalogue(const BatchOptions& o, std::ostream& out) {
  std::vector<int> entries = o.entries;
  if (entries.empty())
    for (int i = 0; i < kCatalogueSize; ++i) entries.push_back(i);
  const auto b = [](bool v) { return v ? "true" : "false"; };
  if (o.csv) out << "entry,family,flags,stability,power_of_two,parameters,parallel,speed,item\n";
  for (const int i : entries) {
    const CatalogueEntry& e = CatalogueAt(Word(i));
    if (o.csv) {
      out << i << ',' << FamilyFolder(e.Family) << ',' << e.Letters << ','
          << StabilityWord(e.Stability) << ',' << b(e.PowerOfTwo) << ',' << b(e.Parameters) << ','
          << b(e.Parallel) << ',' << SpeedWord(e.Speed) << ',' << CsvField(e.ItemText) << '\n';
    } else if (o.json) {
      nlohmann::ordered_json j;
      j["entry"] = i;
      j["family"] = FamilyFolder(e.Family);
      j["flags"] = e.Letters;
      j["stability"] = StabilityWord(e.Stability);
      j["power_of_two"] = e.PowerOfTwo;
      j["parameters"] = e.Parameters;
      j["parallel"] = e.Parallel;
      j["speed"] = SpeedWord(e.Speed);
      j["item"] = e.ItemText;
      out << j.dump() << '\n';
    } else {
      out << std::setw(3) << i << ' ' << std::left << std::setw(13) << FamilyFolder(e.Family)
          << std::setw(9) << e.Letters << std::right << e.ItemText << '\n';
    }
  }
}

void PrintProgress(std::ostream& err, std::size_t number, std::size_t total, const RunResult& r) {
  const char* how = r.timedOut  ? "timed out"
                    : r.aborted ? "aborted"
                    : r.refused ? "refused"
                    : !IsSortIndex(r.entry) ? "mixed"
                    : r.sorted  ? "sorted"
                                : "NOT sorted";
  err << "ordnarium-batch: [" << number << '/' << total << "] entry " << r.entry << ": " << how
      << ", " << r.outcome.Milliseconds << " ms\n";
}

}  // namespace

namespace {

HeadlessHost& BatchHost() {
  static HeadlessHost host;
  return host;
}

// A fresh program on the batch's pretend screen, with the batch's observers of a run.
HeadlessHost& ResetBatchState() {
  HeadlessHost& host = BatchHost();
  SetHost(&host);
  host.SetScreenSize(kBatchScreenSize, kBatchScreenSize);
  host.Messages.clear();
  InstallProgramState();
  ResetProgramState();
  SetStartSetRebuildHook(&CaptureResult);
  SetRunStartObserver(&OnRunStart);
  return host;
}

// From a fresh program: the panel filled in as the options ask and the start set
// built. Every entry of a call starts here, so none sees what an entry before it left
// behind (a column count rounded to a power of two and the parameters derived from
// it, the skip list's level source, ...).
std::optional<Failure> PrepareStartSet(const BatchOptions& o, PanelState& panel,
                                       std::ostream& err) {
  PanelReady = false;
  std::optional<Failure> failure = OpenPanel(o, panel, err);
  if (!failure) failure = ApplyOptions(o, panel);
  if (failure) return failure;
  HoldBlockSizeBound(err);
  if (o.seed) ReseedRandom(*o.seed);
  BuildBatchStartSet(o);
  // A run option: checked before the start button, as a user does, so the start set
  // is built as the panel built it before (with the box, random exchanges that do not
  // order their pair would be declined and "unsorted" would come out sorted).
  if (o.optionalSwap) Ctl.CheckBox17.SetChecked(true);
  return std::nullopt;
}

// Runs one entry from a fresh program; the settings file's skipped lines go to
// `settingsErr`. Nothing when the options do not fit the panel (the first preparation
// has told already).
RunResult RunFresh(int entry, const BatchOptions& o, std::ostream& settingsErr) {
  HeadlessHost& host = ResetBatchState();
  PanelState panel;
  PrepareStartSet(o, panel, settingsErr);
  return RunOne(entry, host, o.timeLimitSeconds);
}

}  // namespace

int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             std::ostream& trace) {
  ResetBatchState();
  if (args.empty()) {
    err << "ordnarium-batch: no entry given (use --entry LIST); ordnarium-batch --help lists "
           "the options\n";
    return kBatchBadArguments;
  }
  BatchOptions o;
  const BatchParseResult parsed = ParseBatchArguments(args, o);
  if (parsed.helpShown) {
    out << parsed.message;
    return kBatchOk;
  }
  if (parsed.code != kBatchOk) {
    err << "ordnarium-batch: " << parsed.message << '\n';
    return parsed.code;
  }
  if (o.list) {
    PrintCatalogue(o, out);
    return kBatchOk;
  }
  if (!o.sizes.empty()) return RunGrowthTable(o, out, err, trace);
  return RunParsedBatch(o, out, err, trace);
}

std::optional<BatchStartSet> PrepareBatchStartSet(const BatchOptions& o, std::ostream& err) {
  HeadlessHost& host = ResetBatchState();
  PanelState panel;
  PanelReady = false;
  std::optional<Failure> failure = OpenPanel(o, panel, err);
  if (!failure) failure = ApplyOptions(o, panel);
  if (failure) {
    err << failure->message << '\n';
    return std::nullopt;
  }
  HoldBlockSizeBound(err);
  if (o.seed) ReseedRandom(*o.seed);
  BuildBatchStartSet(o);
  if (o.optionalSwap) Ctl.CheckBox17.SetChecked(true);
  return BatchStartSet{CurrentElements(), ColumnCount(), RowCount(), RandomState(), &host};
}

namespace {

// The race video of --video with two to four entries, each recorded on the start set.
std::string WriteRace(const BatchOptions& o, const std::vector<TSortElement>& startSet, int columns,
                      int rows, std::uint64_t randomState, HeadlessHost& host, std::ostream& err) {
  std::vector<Recording> runs;
  // The panes' report texts in German, as the studio shows them.
  const NumberFormat format = host.UserNumberFormat();
  host.SetNumberFormat(NumberFormat{',', "."});
  for (int entry : o.entries) {
    if (!o.quiet) err << "ordnarium-batch: recording entry " << entry << " for the race\n";
    RecordingRequest request{entry, startSet, columns, rows, randomState};
    // Each run of the recording from a fresh program, as every entry of a call starts.
    request.Prepare = [&o] {
      ResetBatchState();
      PanelState panel;
      std::ostringstream toldAlready;
      PrepareStartSet(o, panel, toldAlready);
    };
    RecordingResult r = RecordEntry(request, host);
    if (!r.Recorded) host.SetNumberFormat(format);
    if (!r.Recorded)
      return "entry " + std::to_string(entry) + " makes more than " + std::to_string(kRecordingCallLimit) +
             " calls: too long for a race";
    runs.push_back(std::move(*r.Recorded));
  }
  host.SetNumberFormat(format);
  // The batch's own observers again for the runs that follow.
  InitRunLayer();
  SetStartSetRebuildHook(&CaptureResult);
  SetRunStartObserver(&OnRunStart);
  const auto [width, height] = o.videoSize.value_or(std::pair{kRaceWidth, kRaceHeight});
  const Pace pace = o.videoPace.value_or("steps") == "length" ? Pace::Length : Pace::Steps;
  return WriteRaceVideo(runs, pace, *o.video, width, height, o.videoSeconds.value_or(kDefaultVideoSeconds),
                        o.sound);
}

}  // namespace

int RunParsedBatch(const BatchOptions& o, std::ostream& out, std::ostream& err,
                   std::ostream& trace) {
  // The options checked once through the rules every count and box goes through, as
  // in the window; every run then prepares its own fresh program the same way. The
  // start set kept here is what a race records.
  std::vector<TSortElement> startSet;
  int columns = 0, rows = 0;
  std::uint64_t randomState = 0;
  {
    ResetBatchState();
    PanelState panel;
    if (std::optional<Failure> failure = PrepareStartSet(o, panel, err)) {
      err << "ordnarium-batch: " << failure->message << '\n';
      return failure->code;
    }
    startSet = CurrentElements();
    columns = ColumnCount();
    rows = RowCount();
    randomState = RandomState();
  }
  std::ostringstream toldAlready;  // the settings file's skipped lines, named above
  HeadlessHost& host = BatchHost();

  gRun.abortAfter = o.abortAfter.value_or(0);
  gRun.roundLimit = o.rounds.value_or(1);
  gRun.trace = o.trace ? &trace : nullptr;
  // --video with several entries: their recordings race side by side; then every
  // entry runs again for its line of output.
  if (o.video && o.entries.size() > 1) {
    if (std::string problem = WriteRace(o, startSet, columns, rows, randomState, host, err); !problem.empty()) {
      err << "ordnarium-batch: " << problem << '\n';
      return kBatchBadArguments;
    }
  }
  // --video: a silent run counts the calls, then the entry runs again and is recorded.
  std::optional<VideoRecorder> video;
  std::optional<VideoSound> sound;
  if (o.video && o.entries.size() == 1) {
    const double seconds = o.videoSeconds.value_or(kDefaultVideoSeconds);
    video.emplace(*o.video, o.videoSize, seconds, o.quiet, err);
    std::string problem = video->Open();
    if (problem.empty()) {
      gRun.video = &*video;
      if (o.sound) gRun.sound = &sound.emplace(VideoRunFrames(seconds));
      gRun.trace = nullptr;
      const RunResult silent = RunFresh(o.entries.front(), o, toldAlready);
      gRun.trace = o.trace ? &trace : nullptr;
      if (sound) {
        sound->BeginRecording(silent.rows);
        video->SetSoundSource([&sound](float* samples, std::size_t frames) { sound->Pull(samples, frames); });
      }
      problem = video->BeginRecording(silent.columns, silent.rows, host);
    }
    if (!problem.empty()) {
      gRun.video = nullptr;
      gRun.sound = nullptr;
      err << "ordnarium-batch: " << problem << '\n';
      return kBatchBadArguments;
    }
  }
  if (o.csv) out << kCsvHeader;
  const bool progress = !o.quiet && o.entries.size() > 1;
  int exitCode = kBatchOk;
  for (std::size_t i = 0; i < o.entries.size(); ++i) {
    const int entry = o.entries[i];
    RunResult r = RunFresh(entry, o, toldAlready);
    if (video) {
      gRun.video = nullptr;
      gRun.sound = nullptr;
      if (std::string problem = video->Finish(host); !problem.empty()) {
        err << "ordnarium-batch: " << problem << '\n';
        exitCode = kBatchBadArguments;
      }
    }
    for (const std::string& message : r.messages)
      err << "ordnarium-batch: entry " << entry << ": " << message << '\n';
    if (o.csv) {
      PrintCsv(out, r);
    } else {
      PrintJson(out, r, o.keys, o.microseconds);
    }
    out.flush();
    if (progress) PrintProgress(err, i + 1, o.entries.size(), r);
    const bool failedSort = IsSortIndex(entry) && !r.aborted && !r.refused && !r.sorted;
    if (failedSort || !r.permutation) exitCode = kBatchRunFailed;
  }
  return exitCode;
}

}  // namespace ord
