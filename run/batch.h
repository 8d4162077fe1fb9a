#pragma once
// ordnarium-batch: reproducible runs without a window, for comparing algorithms, for
// the tests and the benchmarks. One JSON object (or CSV row) per run on `out`.

#include <iosfwd>
#include <string>
#include <vector>

namespace ord {

enum BatchExitCode : int {
  kBatchOk = 0,
  kBatchRunFailed = 1,   // a sort did not sort, or a run lost or changed an element
  kBatchBadArguments = 2,
  kBatchNotBuilt = 3,
};

// Runs the batch tool on the arguments (without the program name). `trace` receives
// the --trace lines.
int RunBatch(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             std::ostream& trace);

std::string BatchUsage();

}  // namespace ord
