#pragma once
// ordnarium-batch --sizes: every entry at each column count, each size on its own start
// set built as `--columns N` would build it (with --seed, from the same draws for every
// entry), and a table of one measure; with --chart FILE also the growth chart of it.

#include <iosfwd>
#include <string>
#include <vector>

#include "batch/batch_options.h"

namespace CLI {
class App;
}

namespace ord {

// The growth table's options: --sizes, --measure, --chart (the last two need --sizes).
void DefineGrowthOptions(CLI::App& app, BatchOptions& o);

// Runs the growth table of options that hold sizes: one JSON object (or CSV row) per
// entry and size on `out`, notes and progress on `err`. The exit codes are the batch
// tool's; a size the panel's rules refuse is a bad argument and nothing runs.
int RunGrowthTable(const BatchOptions& o, std::ostream& out, std::ostream& err,
                   std::ostream& trace);

// The chart's title of the measure's axis: the report's words for the counts;
// "Sortierdauer (ms)" (or "Mischungsdauer" for shuffles alone) for milliseconds.
std::string MeasureTitle(const std::string& measure, const std::vector<int>& entries);

}  // namespace ord
