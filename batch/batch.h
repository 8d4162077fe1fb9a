#pragma once
// ordnarium-batch: reproducible runs without a window, for comparing algorithms, for
// the tests and the benchmarks. One JSON object (or CSV row) per run on `out`.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_options.h"
#include "engine/types.h"

namespace ord {

class HeadlessHost;

// The start set the options ask for, built through the panel's rules as for a batch
// run, with the run's boxes and parameters set and the generator where the runs start.
struct BatchStartSet {
  std::vector<TSortElement> Elements;
  int Columns = 0, Rows = 0;
  std::uint64_t RandomState = 0;
  HeadlessHost* Host = nullptr;  // the current host, the batch tool's
};
// Nullopt when the options do not fit the panel: the failure line is on `err`.
std::optional<BatchStartSet> PrepareBatchStartSet(const BatchOptions& o, std::ostream& err);

// Runs the batch tool on the arguments (without the program name). `err` receives the
// error lines, the host's messages and the progress lines; `trace` the --trace lines.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             std::ostream& trace);

// The same on options already parsed. Every entry runs from a fresh program
// (ResetProgramState) with the panel filled in and the start set built anew, so every
// entry of one call gets the same start set and the same random draws.
int RunParsedBatch(const BatchOptions& o, std::ostream& out, std::ostream& err,
                   std::ostream& trace);

}  // namespace ord
