// The parallel sorts whose workers each settle one pair (vuot_Thread): odd-even
// transposition (165), insertion by diagonals (72) and the pancake flips (168).

#include "parallel/pair_sorts.h"

#include <memory>
#include <mutex>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "parallel/entry_functions.h"
#include "parallel/runtime/flat_workers.h"
#include "parallel/runtime/thread_state.h"
#include "sorts/selection/selection_family.h"

namespace ord {

void vuot_Thread::Execute() {
  const Word a = ParamLo;
  const Word b = ParamHi;
  const bool ascending = ParamAscending;
  {
    std::lock_guard<std::recursive_mutex> lock(EngineLock);
    RunningThreads.fetch_add(1);
    EndHandshake(false);
  }
  const AtScopeEnd end([] { LowerRunningThreads(); });
  if (!CompareBeforeSwap) {
    SynchronizedSwap(a, b, LockUse::Always, /*afterComparison=*/false);
  } else if (LessEqualStable(a, b) != ascending) {
    // With "option. tauschen" an exchange happens only when it puts a after b, which a
    // descending pair never asks for: that pair is handed over mirrored.
    if (ascending) {
      SynchronizedSwap(a, b, LockUse::Always);
    } else {
      SynchronizedSwap(b, a, LockUse::Always);
    }
  }
}

bool StartPairWorker(Word a, Word b, bool ascending) {
  return StartFlatWorker(a, 0, b, ascending, FlatStart{},
                         [] { return std::make_unique<vuot_Thread>(); });
}

// HI div 2 + 1 sweeps; phase 1 settles the pairs (d-1, d) for odd d, phase 2 for even
// d, each pair by its own worker; a phase ends when all its workers have.
void OddEvenTranspositionParallel() {
  const int hi = ColumnCount() - 1;
  for (int sweep = 0; sweep <= hi / 2; ++sweep) {
    for (int phase = 1; phase <= 2; ++phase) {
      RunningThreads = 0;
      for (int d = phase; d <= hi; d += 2) {
        if (Aborted() || !StartPairWorker(Word(d - 1), Word(d), /*ascending=*/true)) break;
      }
      WaitForRunningThreads();
      if (Aborted()) return;
    }
  }
}

// Insertion sort as a wave of pair steps: for j = 2-n .. n-2 the pairs (m, m+1) with
// m = n-|j|-2, n-|j|-4, ... >= 0 run at once; each wave waits for the one before.
void InsertionSortParallel() {
  const int n = ColumnCount();
  for (int j = 2 - n; j <= n - 2; ++j) {
    RunningThreads = 0;
    const int first = n - (j < 0 ? -j : j) - 2;
    for (int m = first; m >= 0; m -= 2) {
      if (Aborted() || !StartPairWorker(Word(m), Word(m + 1), /*ascending=*/true)) break;
    }
    WaitForRunningThreads();
    if (Aborted()) return;
  }
}

namespace {

// The flip of 0..b: one worker per mirrored pair (j, b-j), exchanged unconditionally.
void FlipWithWorkers(Word b) {
  RunningThreads = 0;
  for (int j = 0; j < b - j; ++j) {
    if (Aborted() || !StartPairWorker(Word(j), Word(b - j), /*ascending=*/true)) break;
  }
  WaitForRunningThreads();
}

}  // namespace

void PancakeSortParallel() { PancakeSortFlips(&FlipWithWorkers); }

}  // namespace ord
