// Partitsort in parallel (170 from the run driver, 171 from a start thread): the three
// halving passes of each window run as workers (partition_fuer_partitsort), the
// passes towards the front and the back at the same time.

#include "parallel/entry_functions.h"

#include <memory>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "parallel/runtime/flat_workers.h"
#include "parallel/runtime/start_thread.h"
#include "sorts/common/partition_passes.h"

namespace ord {

namespace {

void SettlePair(Word i, Word j) {
  if (GreaterOrStable(i, j)) SynchronizedSwap(i, j, LockUse::Always);
}

// partition_fuer_partitsort (lo, mode, hi): one Partitsort pass; the split pass hands
// the last index of its lower half back in ResultWord.
class partition_fuer_partitsort : public TSimpleThread {
 protected:
  void Execute() override {
    const Word lo = ParamLo, hi = ParamHi;
    const auto mode = PartitsortMode(ParamMid);
    EndHandshake(/*locked=*/true);
    const AtScopeEnd end([] { EndFlatWorker(); });
    const Word split = PartitsortPass(lo, hi, mode, /*visual=*/false, &SettlePair);
    if (mode == PartitsortMode::Split) {
      std::lock_guard<std::recursive_mutex> lock(EngineLock);
      ResultWord = split;
    }
  }
};

bool StartPass(int lo, int hi, PartitsortMode mode, bool withLimit) {
  return StartFlatWorker(Word(lo), Word(mode), Word(hi), true,
                         FlatStart{.WithLimit = withLimit, .CreatorRaises = true},
                         [] { return std::make_unique<partition_fuer_partitsort>(); });
}

void Windows(void (*awaitBatch)()) {
  const int n = ColumnCount();
  for (int k = 0; k <= n / 2 && !Aborted(); ++k) {
    const int last = n - 1 - k;
    if (!StartPass(k, last, PartitsortMode::Split, /*withLimit=*/false)) return;
    awaitBatch();
    if (Aborted()) return;
    const int c = ResultWord;
    if (StartPass(k, c, PartitsortMode::MinimumToLo, false))
      StartPass(c + 1, last, PartitsortMode::MaximumToHi, /*withLimit=*/true);
    awaitBatch();
  }
}

void PartitsortStartThread() { Windows(&AwaitBatchOfWorkers); }

}  // namespace

void PartitsortParallel() { Windows(&WaitForRunningThreads); }

void PartitsortWithStartThread() { RunWithStartThread(&PartitsortStartThread); }

}  // namespace ord
