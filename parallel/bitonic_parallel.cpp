// The bitonic sorts whose merges run in workers, driven from the main thread: the
// natural bitonic mergesort with one worker per bitonic sequence of a pass (7), and
// the iterative (13) and recursive (19) bitonic sorts whose every merge is a tree of
// recursive half-cleaner workers over the slot table.

#include "parallel/entry_functions.h"

#include <memory>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "parallel/bitonic_workers.h"
#include "parallel/runtime/flat_workers.h"
#include "parallel/runtime/start_thread.h"
#include "parallel/runtime/thread_ceiling.h"
#include "sorts/network/sorting_networks.h"

namespace ord {

namespace {

// bitonicsimplemerge_fuer_Bitonicmergesorts_parallel: the bitonic sequence
// ParamLo..ParamHi merged in direction ParamAscending through a private copy.
class bitonicsimplemerge_fuer_Bitonicmergesorts_parallel : public TSimpleThread {
 protected:
  void Execute() override {
    const Word lo = ParamLo, hi = ParamHi;
    const bool ascending = ParamAscending;
    RaiseRunningThreads();
    EndHandshake(/*locked=*/LockedSync.load());
    const AtScopeEnd end([] { EndFlatWorker(); });
    SimpleBitonicMergeByWorker(lo, hi, ascending, LockUse::Always);
  }
};

}  // namespace

// Passes over the array as the sequential natural bitonic mergesort makes them; each
// bitonic sequence (a non-descending run and the descent after it) goes to a worker
// as soon as it is found, while the earlier ones still merge (the scan never reads
// before the sequence's start). A pass ends when all its workers have; the pass whose
// first sequence is the whole array is the last.
void BitonicNaturalMergesortParallel() {
  const int hi = ColumnCount() - 1;
  const auto make = [] { return std::make_unique<bitonicsimplemerge_fuer_Bitonicmergesorts_parallel>(); };
  for (;;) {
    bool ascending = true;
    bool lastPass = false;
    for (int p = 0; p <= hi;) {
      const int start = p;
      int q = start;  // end of the non-descending run
      while (q < hi && !Aborted() && LessEqualStable(Word(q), Word(q + 1))) ++q;
      int r = q + 1;  // first position after the descent that follows it
      while (r <= hi && !Aborted() && !Less(Word(r - 1), Word(r))) ++r;
      WaitForSpareThreads();
      if (Aborted() || !StartFlatWorker(Word(start), 0, Word(r - 1), ascending, FlatStart{}, make)) break;
      lastPass = start == 0 && r - 1 >= hi;
      ascending = !ascending;
      p = r;
    }
    WaitForRunningThreads();
    if (lastPass || Aborted()) return;
  }
}

void BitonicSortIterativeRecursiveParallel() {
  IterativeBitonicSort(Word(ColumnCount() - 1), &RecursiveMergeBySlotTree);
}

void BitonicSortRecursiveRecursiveParallel() {
  RecursiveBitonicSort(0, Word(ColumnCount() - 1), &RecursiveMergeBySlotTree);
}

}  // namespace ord
