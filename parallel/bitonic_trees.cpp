// The bitonic sorts over the slot tree of 0..n-1 (heap-ordered: slot s has the
// children 2s, ascending, and 2s + 1, descending; each slot merges its range in its
// own direction once both halves are sorted): breadth-first, the leaves started by the
// run driver and each parent by the later of its children (21, 22, 23), and
// depth-first, every worker starting its children and merging after them (24, 25,
// 26). A slot merges by a private copy (21, 24), by one worker per half-cleaner pair
// (22, 25; 2^k) or by a tree of recursive half-cleaner workers (23, 26; 2^k).

#include "parallel/entry_functions.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/report.h"
#include "engine/run_state.h"
#include "engine/slot_table.h"
#include "parallel/bitonic_workers.h"
#include "parallel/runtime/flat_workers.h"
#include "parallel/runtime/simple_thread.h"
#include "parallel/runtime/slot_trees.h"
#include "parallel/runtime/thread_ceiling.h"
#include "parallel/runtime/thread_state.h"
#include "sorts/network/network_merges.h"

namespace ord {

namespace {

enum class SlotMerge { ThroughCopy, PairWorkers, RecursiveWorkers };

// Merges the bitonic range lo..hi of a slot from its worker, whose message queue
// exists; the write-back of a merge through a copy holds EngineLock as `lock` says.
void MergeSlot(SlotMerge how, Word lo, Word hi, bool ascending, LockUse lock) {
  switch (how) {
    case SlotMerge::ThroughCopy:
      SimpleBitonicMergeByWorker(lo, hi, ascending, lock);
      return;
    case SlotMerge::PairWorkers: {
      if (Aborted()) return;
      SecondStagePairs pairs;
      HalfCleanerMerge(lo, hi, ascending, &pairs);
      return;
    }
    case SlotMerge::RecursiveWorkers:
      RecursiveMergeBySecondStage(lo, hi, ascending);
      return;
  }
}

// The subtree of slot s sorted by the calling worker, children first (no thread was
// to spare for it).
void SortSubtreeHere(Word s, SlotMerge how, LockUse lock) {
  const SlotRecord& slot = ThreadSlots[s];
  if (!slot.Leaf) {
    for (const Word c : {Word(2 * s), Word(2 * s + 1)}) {
      if (SlotExists(c)) SortSubtreeHere(c, how, lock);
    }
  }
  MergeSlot(how, slot.Lo, slot.Hi, slot.Ascending, lock);
}

class bitonicmergesort_breath_first : public TSimpleThread {
 public:
  bitonicmergesort_breath_first(Word slot, SlotMerge how) : slot_(slot), how_(how) {}

 protected:
  void Execute() override {
    PeekMessageQueue();
    const SlotMerge how = how_;
    ClimbSlotTree(
        slot_, [how](const SlotRecord& slot) { MergeSlot(how, slot.Lo, slot.Hi, slot.Ascending, LockUse::Always); },
        [how](Word parent) { return std::make_unique<bitonicmergesort_breath_first>(parent, how); });
  }

 private:
  Word slot_;
  SlotMerge how_;
};

class bitonicmergesort_depth_first : public TSimpleThread {
 public:
  bitonicmergesort_depth_first(Word slot, SlotMerge how) : slot_(slot), how_(how) {}

 protected:
  void Execute() override {
    const Word s = slot_;
    SlotRecord& slot = ThreadSlots[s];
    const Word lo = slot.Lo, hi = slot.Hi;
    const bool ascending = slot.Ascending;
    slot.NotifyId = Id();  // the creator holds the lock until the slot is marked
    PeekMessageQueue();
    StoreSlotState(s, SlotState::Started);
    if (!slot.Leaf) {
      int children = 0;
      std::vector<Word> here;  // children no thread was had for
      const SlotMerge how = how_;
      for (const Word c : {Word(2 * s), Word(2 * s + 1)}) {
        if (!SlotExists(c)) continue;
        if (ThreadsToSpare() && StartInSlot(c, [how](Word child) {
              return std::make_unique<bitonicmergesort_depth_first>(child, how);
            })) {
          ++children;
        } else {
          here.push_back(c);
        }
      }
      // The children's messages first: the merges done here wait in the same queue
      // for the messages of their own workers.
      for (; children > 0; --children) GetThreadMessage(/*stopAtAbort=*/false);
      for (const Word c : here) SortSubtreeHere(c, how_, LockUse::Never);
    }
    MergeSlot(how_, lo, hi, ascending, LockUse::Never);
    std::lock_guard<std::recursive_mutex> lock(EngineLock);
    StoreSlotState(s, SlotState::Finished);
    if (s == 1) {
      ReportTreeRunOnce();
    } else {
      PostUserMessage(ThreadSlots[s / 2].NotifyId);
    }
  }

 private:
  Word slot_;
  SlotMerge how_;
};

void BreadthFirst(SlotMerge how) {
  if (!BuildRunSlotTree()) return;
  StartTreeLeaves([how](Word slot) { return std::make_unique<bitonicmergesort_breath_first>(slot, how); });
}

void DepthFirst(SlotMerge how) {
  if (!BuildRunSlotTree()) return;
  RaiseThreadCount();
  StartOrRunHere(std::make_unique<bitonicmergesort_depth_first>(Word(1), how));
}

}  // namespace

void BitonicTreeBreadthFirstSimpleMerge() { BreadthFirst(SlotMerge::ThroughCopy); }
void BitonicTreeBreadthFirstPairMerge() { BreadthFirst(SlotMerge::PairWorkers); }
void BitonicTreeBreadthFirstRecursiveMerge() { BreadthFirst(SlotMerge::RecursiveWorkers); }
void BitonicTreeDepthFirstSimpleMerge() { DepthFirst(SlotMerge::ThroughCopy); }
void BitonicTreeDepthFirstPairMerge() { DepthFirst(SlotMerge::PairWorkers); }
void BitonicTreeDepthFirstRecursiveMerge() { DepthFirst(SlotMerge::RecursiveWorkers); }

}  // namespace ord
