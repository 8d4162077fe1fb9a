// The mergesorts over the slot tree of 0..n-1 (heap-ordered: slot s has the children
// 2s and 2s + 1, each slot merges its halves lo..mid and mid+1..hi): breadth-first,
// the leaves started by the run driver and each parent by the later of its children
// (126), and depth-first, every worker starting its children and merging after them
// (127).

#include "parallel/entry_functions.h"

#include <memory>
#include <vector>

#include "engine/primitives.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "parallel/runtime/flat_workers.h"
#include "parallel/runtime/simple_thread.h"
#include "parallel/runtime/thread_state.h"
#include "parallel/runtime/slot_trees.h"
#include "parallel/runtime/tree_workers.h"

namespace ord {

namespace {

// Merges the sorted halves lo..mid and mid+1..hi through a private copy, taking from
// the left half while the test holds; every position is written back by the main
// thread. Nothing is written after an abort seen before the copy; a write-back once
// begun is finished.
void MergeSlot(Word lo, Word mid, Word hi, bool stableTest, LockUse lock) {
  if (Aborted()) return;
  std::vector<TSortElement> copy(std::size_t(hi - lo + 1));
  for (int p = lo; p <= hi; ++p) ReadElement(Word(p), copy[std::size_t(p - lo)]);
  const auto at = [&](int p) -> const TSortElement& { return copy[std::size_t(p - lo)]; };
  int i = lo, j = mid + 1;
  TSortElement field;
  WriteBatch writes(lock);
  for (int out = lo; out <= hi; ++out) {
    bool left = j > hi;
    if (i <= mid && j <= hi) left = stableTest ? RecordLessEqualStable(at(i), at(j)) : KeyLessEqual(at(i).Key, at(j).Key);
    CopyRecord(left ? at(i++) : at(j++), field);
    writes.Write(Word(out), field);
  }
}

// Sorts the subtree of slot s in the calling worker: its children's subtrees, then its
// own merge (where no further worker may start).
void SettleSubtree(Word s) {
  const SlotRecord& slot = ThreadSlots[s];
  if (!slot.Leaf)
    for (const Word c : {Word(2 * s), Word(2 * s + 1)})
      if (SlotExists(c)) SettleSubtree(c);
  MergeSlot(slot.Lo, slot.Mid, slot.Hi, /*stableTest=*/true, LockUse::Never);
  std::lock_guard<std::recursive_mutex> lock(EngineLock);
  StoreSlotState(s, SlotState::Finished);
}

class mergesort_breath_first : public TSimpleThread {
 public:
  explicit mergesort_breath_first(Word slot) : slot_(slot) {}

 protected:
  void Execute() override {
    ClimbSlotTree(
        slot_, [](const SlotRecord& slot) { MergeSlot(slot.Lo, slot.Mid, slot.Hi, /*stableTest=*/false, LockUse::Always); },
        [](Word parent) { return std::make_unique<mergesort_breath_first>(parent); });
  }

 private:
  Word slot_;
};

class mergesort_depth_first : public TSimpleThread {
 public:
  explicit mergesort_depth_first(Word slot) : slot_(slot) {}

 protected:
  void Execute() override {
    const Word s = slot_;
    SlotRecord& slot = ThreadSlots[s];
    const Word lo = slot.Lo, mid = slot.Mid, hi = slot.Hi;
    slot.NotifyId = Id();  // the creator holds the lock until the slot is marked
    PeekMessageQueue();
    StoreSlotState(s, SlotState::Started);
    if (!slot.Leaf) {
      int children = 0;
      for (const Word c : {Word(2 * s), Word(2 * s + 1)}) {
        if (!SlotExists(c)) continue;
        if (!RoomForTreeWorker()) {
          SettleSubtree(c);
        } else if (StartInSlot(c, [](Word slot) { return std::make_unique<mergesort_depth_first>(slot); })) {
          ++children;
        } else {
          SettleSubtree(c);  // the system gave no thread
        }
      }
      for (; children > 0; --children) GetThreadMessage(/*stopAtAbort=*/false);
    }
    MergeSlot(lo, mid, hi, /*stableTest=*/true, LockUse::Never);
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
};

}  // namespace

void MergesortBreadthFirstParallel() {
  if (!BuildRunSlotTree()) return;
  StartTreeLeaves([](Word slot) { return std::make_unique<mergesort_breath_first>(slot); });
}

void MergesortDepthFirstParallel() {
  if (!BuildRunSlotTree()) return;
  RaiseThreadCount();
  StartOrRunHere(std::make_unique<mergesort_depth_first>(Word(1)));
}

}  // namespace ord
