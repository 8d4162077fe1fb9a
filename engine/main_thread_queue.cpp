/*
 * Lets a worker have a function run on the main thread and wait for its outcome. RunOnMainThread
 * queues a pointer to an entry on its own stack, wakes the main thread and sleeps;
 * DrainMainThreadQueue takes entries from the front, runs them and reports back through the entry.
 * One mutex guards the queue and the entries' results, while gPending lets the main thread skip
 * the lock when nothing waits.
 */
#include "engine/main_thread_queue.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace ord {

namespace {

const std::thread::id kMainThread = std::this_thread::get_id();

struct QueuedCall {
  const std::function<void()>* Call = nullptr;
  std::exception_ptr Failure;
  bool Done = false;
  // The caller's own wake-up: one waiter per call, so a finished call wakes only its
  // caller, not every worker that waits for the main thread.
  std::condition_variable Finished;
};

std::mutex gQueueMutex;
std::condition_variable gCallQueued;
std::deque<QueuedCall*> gQueue;
std::atomic<bool> gPending{false};
std::atomic<MainThreadWaker> gWaker{nullptr};

}  // namespace

bool OnMainThread() { return std::this_thread::get_id() == kMainThread; }

void RunOnMainThread(const std::function<void()>& call) {
  if (OnMainThread()) {
    call();
    return;
  }
  QueuedCall entry;
  entry.Call = &call;
  {
    std::lock_guard<std::mutex> lock(gQueueMutex);
    gQueue.push_back(&entry);
    gPending.store(true, std::memory_order_release);
  }
  gCallQueued.notify_all();
  // Called without the mutex held, so the waker may itself use the queue functions.
  if (MainThreadWaker waker = gWaker.load()) waker();
  std::unique_lock<std::mutex> lock(gQueueMutex);
  // The entry and call must outlive their use by the main thread, so there is no timeout here.
  entry.Finished.wait(lock, [&] { return entry.Done; });
  if (entry.Failure) std::rethrow_exception(entry.Failure);
}

bool DrainMainThreadQueue() {
  if (!gPending.load(std::memory_order_acquire) || !OnMainThread()) return false;
  bool ran = false;
  for (;;) {
    QueuedCall* entry = nullptr;
    {
      std::lock_guard<std::mutex> lock(gQueueMutex);
      if (gQueue.empty()) {
        // Cleared under the same lock that guards the push, so a call queued at this moment cannot
        // have its flag wiped.
        gPending.store(false, std::memory_order_relaxed);
        break;
      }
      entry = gQueue.front();
      gQueue.pop_front();
    }
    // The call runs without the lock, so other workers can queue meanwhile; an exception is
    // carried to the caller instead of ending the drain.
    std::exception_ptr failure;
    try {
      (*entry->Call)();
    } catch (...) {
      failure = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> lock(gQueueMutex);
      entry->Failure = failure;
      entry->Done = true;
      // Under the lock: once the caller sees Done it returns and the entry is gone.
      entry->Finished.notify_one();
    }
    ran = true;
  }
  return ran;
}

bool MainThreadCallsPending() { return gPending.load(std::memory_order_acquire); }

void WaitForMainThreadCalls(std::chrono::microseconds timeout) {
  std::unique_lock<std::mutex> lock(gQueueMutex);
  gCallQueued.wait_for(lock, timeout, [] { return !gQueue.empty(); });
}

void SetMainThreadWaker(MainThreadWaker waker) { gWaker.store(waker); }

}  // namespace ord
