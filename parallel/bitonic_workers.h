#pragma once
// The workers of the parallel bitonic merges, shared by the bitonic entries: the merge
// of a bitonic range through a private copy, the pair workers of the half-cleaner
// stages (vuot_zweiter_Stufe) and the recursive half-cleaner merges, one worker per
// half, from a slot (bitonicmerge_rekursiv_parallel) or from constructor arguments
// (bitonicmerge_rekursiv_parallel_zweiter_Stufe). Every element change runs on the
// main thread; every worker sends its end message also after an abort.

#include "engine/types.h"
#include "parallel/runtime/flat_workers.h"
#include "parallel/runtime/simple_thread.h"
#include "sorts/network/network_merges.h"

namespace ord {

// Settles the comparator (i, j) from a worker: the pair is exchanged on the main thread
// when LessEqualStable(i, j) differs from ascending.
void SettleNetworkPair(Word i, Word j, bool ascending, LockUse lock);

// SimpleBitonicMerge of lo..hi from a worker: the range read (ReadElement) into a
// private copy, each output record copied (CopyRecord) and written by a synchronized
// WriteElement. Nothing is written after an abort seen before the first write; a
// write-back once begun is finished (after an abort, in one synchronized call).
void SimpleBitonicMergeByWorker(Word lo, Word hi, bool ascending, LockUse lock);

// The half-cleaner pairs of a merge, each done by a vuot_zweiter_Stufe worker that
// compare-exchanges it on the main thread (holding EngineLock) and then notifies the
// calling thread; the pairs of one offset are awaited before the next offset starts.
// With no thread to spare the calling worker compare-exchanges the pair the same way.
// For HalfCleanerMerge called from a worker whose message queue exists.
class SecondStagePairs : public PairWorkers {
 public:
  void Pair(Word i, Word j, bool ascending) override;
  void OffsetEnd() override;
  void StageEnd() override {}

 private:
  int started_ = 0;
};

// The recursive half-cleaner merge of the power-of-two range lo..hi by a tree of
// bitonicmerge_rekursiv_parallel_zweiter_Stufe workers, from a worker whose message
// queue exists: returns when the whole tree has ended. A half for which no thread is
// to spare is merged by the worker that would have started one.
void RecursiveMergeBySecondStage(Word lo, Word hi, bool ascending);

// The recursive half-cleaner merge of the power-of-two range lo..hi by a tree of
// bitonicmerge_rekursiv_parallel workers over the slot table, its root in slot 0, run
// from the main thread: returns when the whole tree has ended.
void RecursiveMergeBySlotTree(Word lo, Word hi, bool ascending);

}  // namespace ord
