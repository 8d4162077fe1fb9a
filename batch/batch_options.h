#pragma once
// The batch tool's command line: what each option asks for, parsed and checked for its
// type and range. What the values do to the controls is the control panel's business
// (batch/batch.cpp hands them to PanelState's handlers).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace CLI {
class Validator;
}

namespace ord {

enum BatchExitCode : int {
  kBatchOk = 0,
  kBatchRunFailed = 1,   // a sort did not sort, or a run lost or changed an element
  kBatchBadArguments = 2,
  kBatchNotBuilt = 3,
};

struct BatchOptions {
  std::vector<int> entries;
  // The start set, as typed into the panel's fields (unset: not given).
  std::optional<int> columns, rows, values, distinct, structure, subsets, subsetOrder, presort,
      presortLoops, presortSize;
  std::optional<std::vector<int>> startKeys;
  bool maxRange = false, mirrorBefore = false, mirrorAfter = false;
  // The run.
  std::optional<int> blockSwap, mode, threadLimit;
  bool noStableCompare = false, optionalSwap = false, fastBlockSwap = false;
  std::optional<std::string> stabilize, settings;
  std::vector<std::pair<std::string, std::string>> params;
  std::optional<std::uint64_t> seed;
  std::optional<std::int64_t> abortAfter;
  // A repeating shuffle ends at the end of this round (unset: the first).
  std::optional<int> rounds;
  std::optional<double> timeLimitSeconds;
  // The output.
  bool keys = false, csv = false, trace = false, quiet = false;
  // --list: the catalogue (or the --entry selection) instead of runs; `json` is set
  // only by an explicit --format json, the list's default being plain lines.
  bool list = false, json = false;
  // A growth table (batch/growth_table.h): every entry at each of these column counts,
  // the table of one measure, and a chart of it when a file is given.
  std::vector<int> sizes;
  std::string measure = "comparisons";
  std::optional<std::string> chart;
  // The growth table's own runs: their JSON also holds "microseconds" (no option sets it).
  bool microseconds = false;
  // --video FILE: the run recorded as the processing window shows it.
  std::optional<std::string> video;
  std::optional<std::pair<int, int>> videoSize;  // width, height
  std::optional<double> videoSeconds;
  bool sound = false;  // --sound: the video gets an audio track of the calls
  // With several entries the video is a race of their recordings side by side:
  // "steps" (the same calls per frame) or "length" (each stretched to the longest).
  std::optional<std::string> videoPace;
  // What the video shows, as the panel's display boxes and groups say.
  bool highlight = false, realMoving = false;
  std::optional<int> background, palette, colourBy;
};

struct BatchParseResult {
  int code = kBatchOk;  // kBatchOk: options filled
  std::string message;  // one line, for standard error, when code is not kBatchOk
  bool helpShown = false;  // --help was given: `message` holds the help text
};

// Parses the arguments (without the program name) into `o`.
BatchParseResult ParseBatchArguments(const std::vector<std::string>& args, BatchOptions& o);

// The --help text.
std::string BatchUsage();

// A check that the value is one of `words` ("takes json or csv, not 'xml'").
CLI::Validator OneOf(std::vector<std::string> words);

}  // namespace ord
