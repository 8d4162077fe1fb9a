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

// Each caller waits on its own condition: with hundreds of workers waiting, one done
// call wakes only its caller, not all of them.
struct QueuedCall {
  const std::function<void()>* Call;
  std::exception_ptr Failure;
  bool Done = false;
  std::atomic<bool> DoneSeen{false};  // Done, for the caller's short watch without the lock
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
  QueuedCall entry{&call, nullptr, false, {false}, {}};
  {
    std::lock_guard<std::mutex> lock(gQueueMutex);
    gQueue.push_back(&entry);
    gPending.store(true, std::memory_order_release);
  }
  gCallQueued.notify_all();
  if (MainThreadWaker waker = gWaker.load()) waker();
  // The main thread usually runs the call within microseconds: watch for it a little,
  // yielding the core, before sleeping on it.
  const auto watchUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(30);
  while (!entry.DoneSeen.load(std::memory_order_acquire) && std::chrono::steady_clock::now() < watchUntil)
    std::this_thread::yield();
  std::unique_lock<std::mutex> lock(gQueueMutex);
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
        gPending.store(false, std::memory_order_relaxed);
        break;
      }
      entry = gQueue.front();
      gQueue.pop_front();
    }
    std::exception_ptr failure;
    try {
      (*entry->Call)();
    } catch (...) {
      failure = std::current_exception();
    }
    {
      // Notified under the lock: the caller (whose stack holds the entry) cannot go
      // before the notification is through.
      std::lock_guard<std::mutex> lock(gQueueMutex);
      entry->Failure = failure;
      entry->Done = true;
      entry->DoneSeen.store(true, std::memory_order_release);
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
