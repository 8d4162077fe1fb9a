#pragma once
// The tree scheme: a worker starts children in slots of ThreadSlots, each child takes
// its range from its slot, and every worker waits for one message per child before it
// notifies its own creator.

#include <memory>

#include "engine/types.h"
#include "parallel/runtime/simple_thread.h"
#include "parallel/runtime/thread_ceiling.h"
#include "parallel/runtime/thread_state.h"

namespace ord {

// A tree's workers wait for their children, so a whole tree can be alive at once (a
// mergesort of 65535 elements would hold 65535 threads). Beyond the live-thread ceiling
// a creator settles the part itself, as it does when the slots run out; so it does
// after an abort, when a new worker would only end again.
bool RoomForTreeWorker();

class TreeWorker : public TSimpleThread {
 protected:
  // First thing in Execute: the slot number from SlotIndex, the range from the slot,
  // the slot marked started, the message queue created.
  void TakeSlot();
  // Scheme B: a child made by make() for lo..hi (mid and ascending where used) in the
  // next slot, its creator's EngineLock held until the child has read its slot. False
  // when no slot or no thread was to be had (the caller then does the work itself).
  template <typename Make>
  bool StartChild(Word lo, Word mid, Word hi, bool ascending, Make make);
  // Blocks until every child started has sent its message. A child always sends one,
  // also after an abort, so a parent ends only when its whole subtree has.
  void AwaitChildren();
  // The end message to the creator (the notify id of the own slot).
  void NotifyCreator();

  Word Slot = 0;
  Word Lo = 0;
  Word Mid = 0;
  Word Hi = 0;
  bool Ascending = true;

 private:
  bool ReserveSlot(Word lo, Word mid, Word hi, bool ascending, Word& slot);
  bool FinishChildStart(std::unique_ptr<TSimpleThread> child, Word slot);
  int children_ = 0;
};

// Starts the root of a tree in slot 1 from the main thread (without the lock; slot 1
// holds its range) and counts it. False when it could not be started.
bool StartTreeRoot(std::unique_ptr<TSimpleThread> root);

template <typename Make>
bool TreeWorker::StartChild(Word lo, Word mid, Word hi, bool ascending, Make make) {
  std::lock_guard<std::recursive_mutex> lock(EngineLock);
  Word slot = 0;
  if (!ReserveSlot(lo, mid, hi, ascending, slot)) return false;
  return FinishChildStart(make(), slot);
}

}  // namespace ord
