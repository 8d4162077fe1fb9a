// The growth table: each size's start set through the panel's rules, every entry run on
// it by the batch tool's own run, one row per run with the chosen figure, and the chart.

#include "batch/growth_table.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <charconv>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>

#include "batch/batch.h"
#include "engine/catalogue.h"
#include "engine/controls.h"
#include "batch/growth_chart.h"

namespace ord {

namespace {

constexpr int kSmallestSize = 2;
constexpr int kLargestSize = 65535;
constexpr const char* kMeasures[] = {"comparisons", "moves", "swaps", "milliseconds"};
constexpr const char* kSizeAxisTitle = "Elementeanzahl";
constexpr const char* kPrefix = "ordnarium-batch: ";
// The words of the batch tool's line for a count the panel's rules would change.
constexpr const char* kRefusedByPanel = "does not fit this start set";

std::vector<std::string> SplitCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    const std::size_t comma = text.find(',', from);
    parts.push_back(text.substr(from, comma - from));
    if (comma == std::string::npos) return parts;
    from = comma + 1;
  }
}

// The sizes of a list, or the reason it is not one.
std::string ReadSizes(const std::string& text, std::vector<int>& sizes) {
  std::set<int> seen;
  for (const std::string& part : SplitCommas(text)) {
    int n = 0;
    const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), n);
    if (part.empty() || ec != std::errc() || ptr != part.data() + part.size() ||
        n < kSmallestSize || n > kLargestSize)
      return "takes column counts " + std::to_string(kSmallestSize) + ".." +
             std::to_string(kLargestSize) + ", not '" + part + "'";
    if (!seen.insert(n).second) return "lists " + part + " twice";
    sizes.push_back(n);
  }
  return {};
}

CLI::Validator SizeList() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        std::vector<int> sizes;
        return ReadSizes(text, sizes);
      },
      "");
}

CLI::Validator MeasureName() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        for (const char* m : kMeasures)
          if (text == m) return {};
        return "takes comparisons, moves, swaps or milliseconds, not '" + text + "'";
      },
      "");
}

CLI::Validator ChartFileName() {
  return CLI::Validator(
      [](std::string& text) -> std::string {
        if (ChartFormatFor(text)) return {};
        return "takes a file name ending in .svg, .png or .pdf, not '" + text + "'";
      },
      "");
}

// Why a run gave no figure for the table; nullopt when it gave one. A repeating shuffle
// that ended at the end of its last round asked for (`roundLimit`) is a whole run.
std::optional<std::string> MissingBecause(const nlohmann::json& run, int roundLimit) {
  if (run.at("refused").get<bool>()) return "refused";
  if (run.at("timed_out").get<bool>()) return "timed out";
  if (run.at("aborted").get<bool>() && run.at("rounds").get<int>() < roundLimit) return "aborted";
  if (!run.at("permutation").get<bool>()) return "elements lost or changed";
  if (IsSortIndex(run.at("entry").get<int>()) && !run.at("sorted").get<bool>()) return "not sorted";
  return std::nullopt;
}

std::string CsvField(const std::string& s) {
  if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
  std::string quoted = "\"";
  for (char c : s) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

struct TableRow {
  int entry = 0;
  std::string item;
  int size = 0, columns = 0;
  nlohmann::json value;  // null when missing
  std::optional<std::string> missing;
};

void PrintRow(std::ostream& out, const TableRow& row, const std::string& measure, bool csv) {
  if (csv) {
    out << row.entry << ',' << CsvField(row.item) << ',' << row.size << ',' << row.columns << ','
        << (row.value.is_null() ? std::string() : row.value.dump()) << ','
        << CsvField(row.missing.value_or("")) << '\n';
  } else {
    nlohmann::ordered_json j;
    j["entry"] = row.entry;
    j["item"] = row.item;
    j["size"] = row.size;
    j["columns"] = row.columns;
    j[measure] = row.value;
    j["missing"] =
        row.missing ? nlohmann::ordered_json(*row.missing) : nlohmann::ordered_json(nullptr);
    out << j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  }
  out.flush();
}

// The lines of a run's standard error that were not shown before (a settings file's
// skipped lines, say, come with every run).
void ForwardNewLines(const std::string& text, std::set<std::string>& shown, std::ostream& err) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (shown.insert(line).second) err << line << '\n';
}

// The first line a run wrote on standard error, without the tool's name.
std::string FirstMessage(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (line.rfind(kPrefix, 0) == 0) line.erase(0, std::string(kPrefix).size());
  return line;
}

// The options of one run of the table: the size as the column count, nothing printed
// but the run's JSON object.
BatchOptions OneRun(const BatchOptions& o, int size, std::vector<int> entries) {
  BatchOptions one = o;
  one.sizes.clear();
  one.chart.reset();
  one.columns = size;
  one.entries = std::move(entries);
  one.csv = false;
  one.keys = false;
  one.quiet = true;
  one.microseconds = true;
  return one;
}

// A panel item as the title says it: a random distribution without "aus n Werten, " and
// without the words in brackets that only describe its shape.
std::string ShortItem(const ChoiceControl& choice) {
  const int index = choice.ItemIndex();
  if (index < 0 || index >= choice.Count()) return {};
  std::string text = choice.Items[std::size_t(index)];
  const std::string random = "Zufallszahlen aus n Werten, ";
  if (text.rfind(random, 0) != 0) return text;
  text = "Zufallszahlen " + text.substr(random.size());
  const std::size_t open = text.rfind(" (");
  if (open != std::string::npos && text.back() == ')' &&
      !std::isdigit(static_cast<unsigned char>(text[text.size() - 2])))
    text.erase(open);
  return text;
}

// What was measured on which sets, from the panel as the last size's run left it:
// "Vergleiche · Zufallszahlen gleichverteilt · unsortiert · Startwert 1".
std::string ChartTitle(const BatchOptions& o) {
  std::string title = MeasureTitle(o.measure, o.entries);
  for (const ChoiceControl* choice : {&Ctl.ComboBox3, &Ctl.ComboBox2})
    if (std::string item = ShortItem(*choice); !item.empty()) title += " · " + item;
  if (Ctl.ComboBox4.ItemIndex() > 0) title += " · vorsortiert " + ShortItem(Ctl.ComboBox4);
  title += o.seed ? " · Startwert " + std::to_string(*o.seed) : " · fester Startzustand";
  return title;
}

}  // namespace

void DefineGrowthOptions(CLI::App& app, BatchOptions& o) {
  const char* group = "growth table";
  CLI::Option* sizes =
      app.add_option_function<std::string>(
             "--sizes", [&o](const std::string& v) { ReadSizes(v, o.sizes); },
             "run every entry at each of these column counts (each size on its own start "
             "set, as --columns N builds it) and print one row per run with the measure")
          ->check(SizeList())
          ->type_name("N1,N2,...")
          ->group(group);
  app.add_option("--measure", o.measure,
                 "the figure of the table and the chart: comparisons (default), moves, swaps "
                 "or milliseconds (measured in microseconds)")
      ->check(MeasureName())
      ->type_name("M")
      ->needs(sizes)
      ->group(group);
  app.add_option_function<std::string>(
         "--chart", [&o](const std::string& v) { o.chart = v; },
         "also draw the table as a log-log chart (.svg, .png or .pdf), one line per entry, "
         "with the shape guides n·log n and n²")
      ->check(ChartFileName())
      ->type_name("FILE")
      ->needs(sizes)
      ->group(group);
}

std::string MeasureTitle(const std::string& measure, const std::vector<int>& entries) {
  if (measure == "comparisons") return "Vergleiche";
  if (measure == "moves") return "Verschiebungen";
  if (measure == "swaps") return "Vertauschungen";
  bool sorts = false, shuffles = false;
  for (int e : entries) (IsSortIndex(e) ? sorts : shuffles) = true;
  if (sorts && shuffles) return "Dauer (ms)";
  return std::string(shuffles ? "Mischungs" : "Sortier") + "dauer (ms)";
}

int RunGrowthTable(const BatchOptions& o, std::ostream& out, std::ostream& err,
                   std::ostream& trace) {
  const auto bad = [&err](const std::string& message) {
    err << kPrefix << message << '\n';
    return int(kBatchBadArguments);
  };
  if (o.columns) return bad("--sizes gives the column counts: leave out --columns");
  if (o.startKeys) return bad("--sizes builds a start set for each size: leave out --start");
  if (o.keys) return bad("--keys does not go with --sizes (a row holds one figure)");
  if (o.chart) {
    const std::string why = ProbeChartPath(*o.chart);
    if (!why.empty()) return bad("cannot write the chart '" + *o.chart + "': " + why);
  }

  // Every size through the panel's rules before anything runs: a size they refuse
  // would leave a hole in every line.
  std::set<std::string> shown;
  for (int size : o.sizes) {
    std::ostringstream sink, why;
    const int code = RunParsedBatch(OneRun(o, size, {}), sink, why, sink);
    if (code != kBatchOk) {
      // The panel's rules name the count they would change; the size it happened at
      // goes before. Other faults (a settings file, a parameter) are no size's.
      const std::string message = FirstMessage(why.str());
      err << kPrefix;
      if (message.find(kRefusedByPanel) != std::string::npos) err << "--sizes " << size << ": ";
      err << message << '\n';
      return code;
    }
    ForwardNewLines(why.str(), shown, err);
  }

  if (o.csv) out << "entry,item,size,columns," << o.measure << ",missing\n";
  GrowthChart chart;
  chart.xTitle = kSizeAxisTitle;
  chart.yTitle = MeasureTitle(o.measure, o.entries);
  chart.title = ChartTitle(o);
  for (int size : o.sizes) chart.sizes.push_back(size);
  for (int entry : o.entries)
    chart.lines.push_back({std::to_string(entry) + ": " + CatalogueAt(Word(entry)).ItemText, {}});

  int exitCode = kBatchOk;
  const std::size_t total = o.sizes.size() * o.entries.size();
  std::size_t done = 0;
  for (int size : o.sizes) {
    for (std::size_t e = 0; e < o.entries.size(); ++e) {
      const int entry = o.entries[e];
      std::ostringstream runOut, runErr;
      const int code = RunParsedBatch(OneRun(o, size, {entry}), runOut, runErr, trace);
      ForwardNewLines(runErr.str(), shown, err);
      if (code != kBatchOk && code != kBatchRunFailed) return code;  // checked above
      if (code == kBatchRunFailed) exitCode = kBatchRunFailed;
      const nlohmann::json run = nlohmann::json::parse(runOut.str());

      TableRow row;
      row.entry = entry;
      row.item = run.at("item").get<std::string>();
      row.size = size;
      row.columns = run.at("columns").get<int>();
      row.missing = MissingBecause(run, o.rounds.value_or(1));
      // Durations in milliseconds with the microseconds as decimals: small sets take
      // less than a millisecond.
      if (!row.missing)
        row.value = o.measure == "milliseconds"
                        ? nlohmann::json(run.at("microseconds").get<double>() / 1000)
                        : run.at(o.measure);
      PrintRow(out, row, o.measure, o.csv);

      GrowthPoint point{double(row.columns), std::nullopt};
      if (!row.missing) point.value = row.value.get<double>();
      chart.lines[e].points.push_back(point);
      const std::string where =
          "entry " + std::to_string(entry) + " at " + std::to_string(size) + " elements: ";
      if (!o.quiet && total > 1)
        err << kPrefix << '[' << ++done << '/' << total << "] " << where
            << row.missing.value_or(IsSortIndex(entry) ? "sorted" : "mixed") << ", "
            << run.at("milliseconds").get<long long>() << " ms\n";
      if (o.chart && row.missing)
        err << kPrefix << where << *row.missing << ": a gap in its line\n";
      else if (o.chart && point.value && *point.value <= 0)
        err << kPrefix << where << "0 " << o.measure
            << " has no place on the log axis: a gap in its line\n";
    }
  }

  if (o.chart) {
    const std::string bytes = RenderGrowthChart(chart, *ChartFormatFor(*o.chart));
    const std::string why = WriteFileWhole(*o.chart, bytes);
    if (!why.empty()) return bad("cannot write the chart '" + *o.chart + "': " + why);
  }
  return exitCode;
}

}  // namespace ord
