// The shearsorts with workers: shearsort 1 with one worker per pass of a row or column
// (216 from the run driver, 217 from a start thread) and shearsort 2 with one worker
// for all passes of a row or column (219 from the run driver, 220 from a start
// thread). The grid, the rounds and the passes are those of the sequential shearsorts;
// the workers of one batch work on disjoint rows or columns, and the next batch starts
// when all of them have ended.

#include "parallel/entry_functions.h"

#include <memory>
#include <mutex>

#include "engine/controls.h"
#include "engine/host.h"
#include "engine/parameters.h"
#include "engine/primitives.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "parallel/runtime/flat_workers.h"
#include "parallel/runtime/start_thread.h"
#include "parallel/runtime/thread_ceiling.h"
#include "parallel/runtime/thread_state.h"
#include "sorts/network/network_merges.h"
#include "sorts/network/sorting_networks.h"

namespace ord {

namespace {

// One pass from a worker: the pairs (f, f + stride) for f = first, first + 2·stride,
// ... while f <= last - stride, exchanged when their order differs from ascending.
// Unlike CompareExchange, the plain test (Less) calls equal keys out of order, so an
// ascending pass exchanges them.
void WorkerPass(int first, int stride, int last, bool ascending) {
  for (int f = first; f + stride <= last; f += 2 * stride) {
    if (Aborted()) return;
    const Word i = Word(f), j = Word(f + stride);
    const bool ordered = StableComparing() ? LessEqualStable(i, j) : Less(i, j);
    if (ordered == ascending) continue;
    // With "option. tauschen" an exchange happens only when it puts i after j, which a
    // descending pass never asks for: that pair is handed over mirrored.
    if (ascending) {
      SynchronizedSwap(i, j, LockUse::Always);
    } else {
      SynchronizedSwap(j, i, LockUse::Always);
    }
  }
}

// shearsort1: one pass (ParamLo, stride ParamMid, ParamHi, ParamAscending).
class shearsort1 : public TSimpleThread {
 protected:
  void Execute() override {
    const int first = ParamLo, stride = ParamMid, last = ParamHi;
    const bool ascending = ParamAscending;
    {
      std::lock_guard<std::recursive_mutex> lock(EngineLock);
      RunningThreads.fetch_add(1);
      EndHandshake(false);
    }
    const AtScopeEnd end([] { EndFlatWorker(); });
    WorkerPass(first, stride, last, ascending);
  }
};

// shearsort2: every pass of one row or column: from ParamLo to ParamHi with the stride
// in ResultWord, ParamMid passes, pass t starting at ParamLo + stride·(t mod 2).
class shearsort2 : public TSimpleThread {
 protected:
  void Execute() override {
    const int first = ParamLo, passes = ParamMid, last = ParamHi, stride = ResultWord.load();
    const bool ascending = ParamAscending;
    RaiseRunningThreads();
    EndHandshake(/*locked=*/LockedSync.load());
    const AtScopeEnd end([] { EndFlatWorker(); });
    for (int t = 1; t <= passes && !Aborted(); ++t) WorkerPass(first + stride * (t % 2), stride, last, ascending);
  }
};

// How a run of the phases creates, waits and stabilises.
struct ShearsortRun {
  ShearsortGrid Grid;
  int N = 0;
  void (*AwaitBatch)() = nullptr;
  bool LocalStabilising = false;  // "lokal" after the points the sequential sort has
  bool ColumnsByCreator = false;  // 216: the column phase without workers
};

ShearsortRun RunFor(void (*awaitBatch)(), bool local, bool columnsByCreator) {
  const int n = ColumnCount();
  return {ShearsortGridFor(Word(n), params::ShearsortEffective), n, awaitBatch,
          local && Ctl.CheckBox20.Active(), columnsByCreator};
}

void Stabilise(const ShearsortRun& run) {
  if (run.LocalStabilising) StabilizeRange(0, Word(run.N - 1));
}

// Starts the worker of one pass (shearsort 1); false when an abort ended the waits.
bool StartPass(int first, int stride, int last, bool ascending) {
  WaitForSpareThreads();
  return !Aborted() && StartFlatWorker(Word(first), Word(stride), Word(last), ascending, FlatStart{},
                                       [] { return std::make_unique<shearsort1>(); });
}

// Starts the worker of every pass of one row or column (shearsort 2).
bool StartLine(int first, int passes, int last, int stride, bool ascending) {
  WaitForSpareThreads();
  if (Aborted()) return false;
  ResultWord = Word(stride);  // taken by the worker with the parameter words
  return StartFlatWorker(Word(first), Word(passes), Word(last), ascending, FlatStart{},
                         [] { return std::make_unique<shearsort2>(); });
}

// Pass t of every row k at once (snake order unless all rows ascend), then the wait.
void RowBatch(const ShearsortRun& run, int t, bool allAscending) {
  const int r = run.Grid.RowLength;
  for (int k = 0; k < run.Grid.Rows; ++k) {
    if (!StartPass(k * r + t % 2, 1, k * r + r - 1, allAscending || k % 2 == 0)) break;
  }
  run.AwaitBatch();
}

void Shearsort1Phases(const ShearsortRun& run) {
  const ShearsortGrid& g = run.Grid;
  const int r = g.RowLength;
  for (int round = 0; round < g.Rounds; ++round) {
    for (int t = 1; t <= r && !Aborted(); ++t) RowBatch(run, t, false);
    for (int t = 1; t <= g.Rows && !Aborted(); ++t) {
      for (int c = 0; c < r; ++c) {
        const int first = c + r * (t % 2), last = run.N - r + c;
        if (run.ColumnsByCreator) {
          StridePass(Word(first), Word(last), Word(r), kAscending, kInteractive);
        } else if (!StartPass(first, r, last, kAscending)) {
          break;
        }
      }
      if (!run.ColumnsByCreator) run.AwaitBatch();
    }
    Stabilise(run);
    if (Aborted()) return;
  }
  for (int t = 1; t <= r; ++t) {
    RowBatch(run, t, true);
    Stabilise(run);
    if (Aborted()) return;
  }
}

void Shearsort2Phases(const ShearsortRun& run) {
  const ShearsortGrid& g = run.Grid;
  const int r = g.RowLength;
  for (int round = 0; round < g.Rounds; ++round) {
    for (int k = 0; k < g.Rows; ++k) {
      if (!StartLine(k * r, r, k * r + r - 1, 1, k % 2 == 0)) break;
    }
    run.AwaitBatch();
    if (Aborted()) return;
    for (int c = 0; c < r; ++c) {
      if (!StartLine(c, g.Rows, run.N - r + c, r, kAscending)) break;
    }
    run.AwaitBatch();
    Stabilise(run);
    if (Aborted()) return;
  }
  for (int k = 0; k < g.Rows; ++k) {
    if (!StartLine(k * r, r, k * r + r - 1, 1, kAscending)) break;
    if (run.LocalStabilising) {
      // The stabilisation reads and exchanges elements that a running row worker
      // compares and exchanges: it waits for the row to be done, as the sequential
      // sort stabilises after each sorted row.
      run.AwaitBatch();
      Stabilise(run);
    }
  }
  run.AwaitBatch();
}

// The column phase of shearsort 1 from the run driver goes without workers where the
// host's system reports a newer major version, as the desktop program's always does.
constexpr int kLastVersionWithColumnWorkers = 5;

void Shearsort1StartThread() { Shearsort1Phases(RunFor(&AwaitBatchOfWorkers, false, false)); }
void Shearsort2StartThread() { Shearsort2Phases(RunFor(&AwaitBatchOfWorkers, false, false)); }

}  // namespace

void Shearsort1Parallel() {
  const bool columnsByDriver = CurrentHost().OsMajorVersion() > kLastVersionWithColumnWorkers;
  Shearsort1Phases(RunFor(&WaitForRunningThreads, true, columnsByDriver));
}

void Shearsort1WithStartThread() { RunWithStartThread(&Shearsort1StartThread); }

void Shearsort2Parallel() { Shearsort2Phases(RunFor(&WaitForRunningThreads, true, false)); }

void Shearsort2WithStartThread() { RunWithStartThread(&Shearsort2StartThread); }

}  // namespace ord
