#pragma once
// The heap-ordered slot trees of a run (slot s has the children 2s and 2s + 1; each
// slot works on its range once both halves are done): the tree of 0..n-1, the start
// of a worker in a given slot, the breadth-first walk that starts the leaves, and the
// report that whichever worker ends the run makes once.

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>

#include "engine/run_state.h"
#include "engine/slot_table.h"
#include "parallel/runtime/simple_thread.h"
#include "parallel/runtime/thread_ceiling.h"
#include "parallel/runtime/thread_state.h"

namespace ord {

// The report of a tree run, made by whoever calls first after BuildRunSlotTree.
void ReportTreeRunOnce();
// The tree of 0..n-1 from slot 1; false (and the report made) for a set of one element.
bool BuildRunSlotTree();
bool SlotExists(Word s);

// Starts make(s)'s worker in slot s, holding EngineLock until it has marked its slot.
// False when the system gave no thread: the caller then does the slot's part itself.
// The worker gets its slot number with its construction: the run driver starts leaves
// while workers start parents, and a shared SlotIndex could then hand one slot to two.
template <typename Make>
bool StartInSlot(Word s, Make make) {
  std::lock_guard<std::recursive_mutex> lock(EngineLock);
  RaiseThreadCount();
  if (!StartThread(make(s))) return false;
  WaitUntil([s] { return LoadSlotState(s) >= SlotState::Started; });
  return true;
}

// A breadth-first worker's way up from slot `from`: work(slot) on its slot; once the
// sibling is done (or there is none) it starts the parent's worker (make), and where
// the system gives no thread for it, it climbs and does the parent itself. The root's
// worker reports. After an abort the climb goes on (work returns at once then), so the
// root reports once every worker below it has ended.
template <typename Work, typename Make>
void ClimbSlotTree(Word from, Work work, Make make) {
  for (Word s = from;; s = Word(s / 2)) {
    const SlotRecord slot = ThreadSlots[s];
    StoreSlotState(s, SlotState::Started);
    work(slot);
    if (s == 1) {
      StoreSlotState(s, SlotState::Finished);
      ReportTreeRunOnce();
      return;
    }
    bool climbHere = false;
    {
      std::lock_guard<std::recursive_mutex> lock(EngineLock);
      const Word sibling = Word(s ^ 1);
      const SlotState other = sibling < ThreadSlots.size() ? LoadSlotState(sibling) : SlotState::Empty;
      if (other == SlotState::Finished || other == SlotState::Empty) climbHere = !StartInSlot(Word(s / 2), make);
      StoreSlotState(s, SlotState::Finished);
    }
    if (!climbHere) return;
  }
}

// The breadth-first driver: a worker for every leaf, each parent then started by the
// later of its children. A started leaf holds its thread until the main thread has
// taken its writes, so beyond the live-thread ceiling the running ones end first. After
// an abort no leaf is started; since parents start only from both children no climb
// reaches the root then, so the running workers end and the report is made here.
template <typename Make>
void StartTreeLeaves(Make make) {
  // The table of a large set has more than 65535 records; no node of the tree lies
  // beyond 65535, so the walk stops there (a 16-bit counter would never end).
  const int last = std::min(int(ThreadSlots.size()) - 1, int(std::numeric_limits<Word>::max()));
  for (int i = 1; i <= last; ++i) {
    const Word s = Word(i);
    if (LoadSlotState(s) != SlotState::SetUp || !ThreadSlots[s].Leaf) continue;
    WaitUntil([] { return Aborted() || ThreadsToSpare(); });
    if (Aborted()) {
      JoinAllThreads();
      ReportTreeRunOnce();
      return;
    }
    RaiseThreadCount();
    StartOrRunHere(make(s));
    WaitUntil([s] { return LoadSlotState(s) >= SlotState::Started; });
  }
}

}  // namespace ord
