// The parallel gap sorts: comb sort with one worker per block of a half-pass (46) and
// Shellsort with halving gaps, one worker per chain of a gap (227 from the run driver,
// 228 from a start thread).

#include "parallel/entry_functions.h"

#include <memory>

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "parallel/runtime/flat_workers.h"
#include "parallel/runtime/start_thread.h"

namespace ord {

namespace {

// oet_fuer_combsort (first, gap, last): the pairs (i, i + gap) of one block.
class oet_fuer_combsort : public TSimpleThread {
 protected:
  void Execute() override {
    const int first = ParamLo, gap = ParamMid, last = ParamHi;
    {
      std::lock_guard<std::recursive_mutex> lock(EngineLock);
      RunningThreads.fetch_add(1);
      EndHandshake(false);
    }
    const AtScopeEnd end([] { LowerRunningThreads(); });
    for (int i = first; i <= first + gap - 1 && i <= last - gap; ++i) {
      if (Aborted()) return;
      if (Greater(Word(i), Word(i + gap))) {
        SynchronizedSwap(Word(i), Word(i + gap), LockUse::Always);
        std::lock_guard<std::recursive_mutex> lock(EngineLock);
        PassSwapped = true;
      }
    }
  }
};

// Shellsort (c, gap, last): gapped insertion by exchanges along the chain from c.
class Shellsort : public TSimpleThread {
 protected:
  void Execute() override {
    const int c = ParamLo, gap = ParamMid, last = ParamHi;
    {
      std::lock_guard<std::recursive_mutex> lock(EngineLock);
      if (!(StartThreadMode.load() && ThreadLimit() == 0)) RunningThreads.fetch_add(1);
      EndHandshake(false);
    }
    const AtScopeEnd end([] { EndFlatWorker(); });
    for (int k = c + gap; k <= last; k += gap) {
      for (int p = k; p > c && Greater(Word(p - gap), Word(p)); p -= gap) {
        if (Aborted()) return;
        SynchronizedSwap(Word(p - gap), Word(p), LockUse::Always);
      }
      if (Aborted()) return;
    }
  }
};

// The gaps of Shell's sequence below n, from the largest power of two down to 1; one
// worker per chain, and the next gap only when every chain of this one is done. From
// the run driver, the "lokal" box (where the entry enables it) stabilises after each
// gap.
void ShellsortPasses(void (*awaitBatch)(), bool localStability) {
  const int n = ColumnCount();
  int gap = 1;
  while (2 * gap < n) gap *= 2;
  const FlatStart how{.WithLimit = true,
                      .CreatorRaises = StartThreadMode.load() && ThreadLimit() == 0};
  for (; gap >= 1 && n > 1; gap /= 2) {
    if (!StartThreadMode.load()) RunningThreads = 0;
    for (int c = 0; c < gap; ++c) {
      if (Aborted() || !StartFlatWorker(Word(c), Word(gap), Word(n - 1), true, how,
                                        [] { return std::make_unique<Shellsort>(); }))
        break;
    }
    awaitBatch();
    if (Aborted()) return;
    if (localStability && Ctl.CheckBox20.Active()) StabilizeRange(0, Word(n - 1));
  }
}

void ShellsortStartThread() { ShellsortPasses(&AwaitBatchOfWorkers, /*localStability=*/false); }

}  // namespace

void CombSortParallel() {
  const int hi = ColumnCount() - 1;
  if (hi <= 0) return;
  int gap = hi;
  bool swapped = false;
  do {
    if (gap > 1) {
      gap = gap * 10 / 13;
      if (gap == 9 || gap == 10) gap = 11;
    }
    for (int firstBlock : {0, gap}) {
      RunningThreads = 0;
      PassSwapped = false;
      for (int s = firstBlock; s <= hi - gap; s += 2 * gap) {
        if (Aborted() || !StartFlatWorker(Word(s), Word(gap), Word(hi), true, FlatStart{},
                                          [] { return std::make_unique<oet_fuer_combsort>(); }))
          break;
      }
      WaitForRunningThreads();
      if (Aborted()) return;
    }
    swapped = PassSwapped;
  } while (swapped || gap > 1);
}

void ShellsortParallel() { ShellsortPasses(&WaitForRunningThreads, /*localStability=*/true); }

void ShellsortWithStartThread() { RunWithStartThread(&ShellsortStartThread); }

}  // namespace ord
