// Shaker sort in parallel (213 from the run driver, 214 from a start thread): each
// step compares the two halves of lo..hi pairwise, then one worker bubbles up through
// the upper half and one down through the lower half at the same time.

#include "parallel/entry_functions.h"

#include <memory>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "parallel/runtime/flat_workers.h"
#include "parallel/runtime/start_thread.h"

namespace ord {

namespace {

// shaker (a, b, ascending): the pairs (j, j+1) for j = a..b, upwards or downwards.
// The two workers of a step share one element, the first pair of each: that pair is
// compared and exchanged holding EngineLock, so the two never meet on it.
class shaker : public TSimpleThread {
 protected:
  void Execute() override {
    const int a = ParamLo, b = ParamHi;
    const bool ascending = ParamAscending;
    {
      std::lock_guard<std::recursive_mutex> lock(EngineLock);
      RunningThreads.fetch_add(1);
      EndHandshake(false);
    }
    const AtScopeEnd end([] { EndFlatWorker(); });
    const int step = ascending ? 1 : -1;
    const int first = ascending ? a : b;
    for (int j = first; ascending ? j <= b : j >= a; j += step) {
      if (Aborted()) return;
      if (j == first) {
        std::lock_guard<std::recursive_mutex> lock(EngineLock);
        Settle(j);
      } else {
        Settle(j);
      }
    }
  }

 private:
  static void Settle(int j) {
    if (Greater(Word(j), Word(j + 1))) SynchronizedSwap(Word(j), Word(j + 1), LockUse::Always);
  }
};

const auto kMakeShaker = [] { return std::make_unique<shaker>(); };

void ShakerSteps(bool fromStartThread) {
  int lo = 0;
  int hi = ColumnCount() - 1;
  while (lo < hi && !Aborted()) {
    const int half = (hi - lo + 1) / 2;
    for (int i = lo + half; i <= hi; ++i) {
      if (Aborted()) break;
      if (fromStartThread) {
        if (Greater(Word(i - half), Word(i))) SynchronizedSwap(Word(i - half), Word(i), LockUse::Always);
      } else {
        CompareExchange(Word(i - half), Word(i), /*ascending=*/true, /*interactive=*/true);
      }
    }
    if (Aborted()) break;
    if (!fromStartThread) RunningThreads = 0;
    if (StartFlatWorker(Word(hi - half + 1), 0, Word(hi - 1), true, FlatStart{}, kMakeShaker))
      StartFlatWorker(Word(lo), 0, Word(hi - half), false, FlatStart{}, kMakeShaker);
    if (fromStartThread) {
      AwaitBatchOfWorkers();
    } else {
      WaitForRunningThreads();
    }
    ++lo;
    --hi;
  }
}

void ShakerStartThread() { ShakerSteps(true); }

}  // namespace

void ShakerSortParallel() { ShakerSteps(false); }

void ShakerSortWithStartThread() { RunWithStartThread(&ShakerStartThread); }

}  // namespace ord
