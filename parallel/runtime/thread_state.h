#pragma once
// The run-wide state of the parallel entries: the one lock, the thread counters and
// the limit, the two modes of "Simultane Sortierung", the start thread's id, the
// parameter words of the flat scheme with their handshake, and the creators' waits.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>

#include "engine/main_thread_queue.h"
#include "engine/slot_table.h"
#include "engine/types.h"
#include "parallel/runtime/simple_thread.h"

namespace ord {

// The program's one lock (re-entrant). The main thread never takes it: a worker may
// hold it while it waits for the main thread in Synchronize.
extern std::recursive_mutex EngineLock;

// Workers started and not yet finished, for the schemes that count them. Creators
// change it without the lock, workers under it: every change is atomic.
extern std::atomic<std::uint16_t> RunningThreads;
// The most workers running at one time (0 = no limit), from the thread-limit prompt.
int ThreadLimit();
// "Modus 1" (or "Simultane Sortierung" disabled): synchronized changes hold EngineLock.
extern std::atomic<bool> LockedSync;
// The "mit Startthread" entries: their workers are created by a start thread.
extern std::atomic<bool> StartThreadMode;
extern std::atomic<ThreadId> StartThreadId;

// The parameter words for the next worker of the flat scheme. The creator writes them
// before the worker exists and touches them again only after the handshake.
extern Word ParamLo, ParamMid, ParamHi;
extern bool ParamAscending;
// Set by the comb-sort pass workers when they exchange a pair.
extern std::atomic<bool> PassSwapped;
// A word a worker hands back to its creator (the Partitsort split, under EngineLock).
extern std::atomic<Word> ResultWord;
// The exchanges of entry 168 are made without a comparison.
extern bool CompareBeforeSwap;

// Run start: counters, modes and words as the run driver sets them for the entry.
void ResetThreadState(Word catalogueIndex);

// The parallel layer's part of the program state: the thread state above as at program
// start, the live-thread ceiling at its default, every thread joined and no message
// queue left.
void RegisterParallelState();

// --- locked counter operations ---
void RaiseRunningThreads();
void LowerRunningThreads();
void RaiseThreadCount();

// --- the handshake of the flat scheme ---
// Creator, before creating the worker: LoopCount := 1.
void BeginHandshake();
// Worker, after copying the parameter words: LoopCount := 0 (under EngineLock when
// locked is true).
void EndHandshake(bool locked);
bool HandshakePending();

// --- waits of creators (the main thread runs queued calls and processes messages
// while it waits; a start thread sleeps between its polls) ---
// A.1: until fewer than ThreadLimit workers run; false when AbortRequested ended it.
bool WaitForThreadLimit();
// A.4: until the worker has taken its parameters. A started worker always does, so
// the wait does not end at an abort (the worker ends soon after it).
void WaitForHandshake();
// The end of a batch: until RunningThreads = 0. Every started worker lowers it, also
// after an abort, so the wait ends when the batch has put all its elements back.
void WaitForRunningThreads();
// Until test() holds, in the same manner.
template <typename Test>
void WaitUntil(Test test);

// The steps of one creator's wait. The other side is usually running on another
// core and done within microseconds, while a sleeper's wake-up costs tens of them:
// the main thread first watches, every waiter then yields its core, and only then
// sleeps between polls. The main thread runs queued calls at every step; each call it
// runs starts its watch afresh (workers that exchange pairs call every few
// microseconds).
class WaitSteps {
 public:
  void Step();

 private:
  int step_ = 0;
  std::chrono::steady_clock::time_point start_{};
  CoreWatch watch_{/*take=*/false};
};

// Atomic access to a slot's state, which a worker and its creator share.
inline SlotState LoadSlotState(Word s) {
  return std::atomic_ref<SlotState>(ThreadSlots[s].State).load(std::memory_order_acquire);
}
inline void StoreSlotState(Word s, SlotState state) {
  std::atomic_ref<SlotState>(ThreadSlots[s].State).store(state, std::memory_order_release);
}

template <typename Test>
void WaitUntil(Test test) {
  WaitSteps steps;
  while (!test()) steps.Step();
}

}  // namespace ord
