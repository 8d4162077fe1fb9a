// The figures table's run: a fresh start, the recorder on, then each given figure.

#include "tests/figures_table.h"

#include "engine/run_state.h"
#include "engine/trace.h"
#include "tests/test_support.h"

namespace ord::testing {

// Runs each row from a fresh start and compares the global counters and the trace's call counts
// with the expected figures. The recorder covers the run alone: it starts after the preparation
// and stops before the result is checked. A figure equal to kAnyFigure is skipped.
void EngineTest::ExpectFigures(const std::vector<FigureRow>& rows, const std::function<void(int entry)>& run,
                               const std::function<void(const FigureRow&)>& prepare) {
  const auto expect = [](const char* what, long expected, long actual) {
    if (expected != kAnyFigure) {
      EXPECT_EQ(actual, expected) << what;
    }
  };
  for (const FigureRow& row : rows) {
    SCOPED_TRACE(row.Name);
    // A given prepare replaces StartRun, so it must load row.Keys itself; run receives just the
    // entry.
    if (prepare) prepare(row);
    else StartRun(row.Keys);
    recorder.Start();
    run(row.Entry);
    recorder.Stop();
    EXPECT_TRUE(KeysSorted());
    const Figures& f = row.Expected;
    expect("comparisons", f.Comparisons, long(CompareCount));
    expect("exchanges", f.Swaps, long(SwapCount));
    expect("moves", f.Moves, long(MoveCount));
    expect("move calls", f.MoveCalls, recorder.CountOf(TraceOp::Move));
    expect("reads", f.Reads, recorder.CountOf(TraceOp::Read));
    expect("writes", f.Writes, recorder.CountOf(TraceOp::Write));
    expect("loops", f.Loops, long(LoopCount));
  }
}

}  // namespace ord::testing
