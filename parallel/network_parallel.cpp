// The parallel sorting networks whose half-cleaner pairs each go to a worker
// (vuot_Thread): the iterative (9) and the recursive (15) bitonic sort.

#include "parallel/entry_functions.h"

#include "engine/run_state.h"
#include "parallel/pair_sorts.h"
#include "parallel/runtime/flat_workers.h"
#include "sorts/network/network_merges.h"
#include "sorts/network/sorting_networks.h"

namespace ord {

namespace {

// Every pair of a stage is one worker (no thread limit); a stage ends when all have.
class PairThreads : public PairWorkers {
 public:
  void Pair(Word i, Word j, bool ascending) override {
    if (!Aborted()) StartFlatWorker(i, 0, j, ascending, FlatStart{.WithLimit = false}, [] {
      return std::make_unique<vuot_Thread>();
    });
  }
  void StageEnd() override {
    WaitForRunningThreads();
    RunningThreads = 0;
  }
};

void HalfCleanerMergeWithWorkers(Word lo, Word hi, bool ascending) {
  PairThreads workers;
  HalfCleanerMerge(lo, hi, ascending, &workers);
}

}  // namespace

void BitonicSortIterativeParallel() {
  IterativeBitonicSort(Word(ColumnCount() - 1), &HalfCleanerMergeWithWorkers);
}

void BitonicSortRecursiveParallel() {
  RecursiveBitonicSort(0, Word(ColumnCount() - 1), &HalfCleanerMergeWithWorkers);
}

}  // namespace ord
