#pragma once
// ordnarium-batch: reproducible runs without a window, for comparing algorithms, for
// the tests and the benchmarks. One JSON object (or CSV row) per run on `out`.

#include <iosfwd>
#include <string>
#include <vector>

#include "batch/batch_options.h"

namespace ord {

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
