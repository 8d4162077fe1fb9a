#include "parallel/runtime/tree_workers.h"

#include <limits>

#include "engine/run_state.h"

namespace ord {

bool RoomForTreeWorker() { return !Aborted() && ThreadsToSpare(); }

void TreeWorker::TakeSlot() {
  Slot = SlotIndex;
  const SlotRecord& r = ThreadSlots[Slot];
  Lo = r.Lo;
  Mid = r.Mid;
  Hi = r.Hi;
  Ascending = r.Ascending;
  PeekMessageQueue();
  StoreSlotState(Slot, SlotState::Started);
}

bool TreeWorker::ReserveSlot(Word lo, Word mid, Word hi, bool ascending, Word& slot) {
  // Called holding EngineLock. A table of 2P + 1 slots holds every tree of a set;
  // should a tree need more, its creator settles the range itself.
  if (!RoomForTreeWorker()) return false;
  const std::size_t next = std::size_t(SlotIndex) + 1;
  if (next >= ThreadSlots.size() || next > std::numeric_limits<Word>::max()) return false;
  SlotIndex = Word(next);
  slot = SlotIndex;
  SlotRecord& r = ThreadSlots[slot];
  r.Lo = lo;
  r.Mid = mid;
  r.Hi = hi;
  r.Ascending = ascending;
  r.NotifyId = Id();
  StoreSlotState(slot, SlotState::Empty);
  return true;
}

bool TreeWorker::FinishChildStart(std::unique_ptr<TSimpleThread> child, Word slot) {
  RaiseThreadCount();
  if (!StartThread(std::move(child))) {
    // Aborted while the system had no room: the slot stays unused.
    return false;
  }
  ++children_;
  // Still holding the lock: no other creator moves SlotIndex before the child has
  // read it. The child marks its slot first thing, also after an abort, so this wait
  // ends without an abort test (with one, a late child could read another's slot).
  WaitUntil([slot] { return LoadSlotState(slot) != SlotState::Empty; });
  return true;
}

void TreeWorker::AwaitChildren() {
  for (; children_ > 0; --children_) GetThreadMessage(/*stopAtAbort=*/false);
}

void TreeWorker::NotifyCreator() {
  ThreadId id;
  {
    std::lock_guard<std::recursive_mutex> lock(EngineLock);
    id = ThreadSlots[Slot].NotifyId;
  }
  PostUserMessage(id);
}

bool StartTreeRoot(std::unique_ptr<TSimpleThread> root) {
  SlotIndex = 1;
  StoreSlotState(1, SlotState::Empty);
  RaiseThreadCount();
  if (!StartThread(std::move(root))) return false;
  // The root reads SlotIndex on its own; nothing else moves it before the root starts
  // a child, which it does only after it has read its slot.
  return true;
}

}  // namespace ord
