#include "engine/main_thread_queue.h"

#include <linux/futex.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace ord {

namespace {

using Clock = std::chrono::steady_clock;

const std::thread::id kMainThread = std::this_thread::get_id();

// How long a worker watches for its call to be run before it sleeps on it: the main
// thread, when it waits for workers, runs a call within a microsecond or two, and a
// sleeper's wake-up costs tens of microseconds.
constexpr std::chrono::microseconds kCallWatch{60};
// How long the main thread, in its idle wait, keeps watching for the next call after
// it ran one: workers that exchange pairs queue one every few microseconds.
constexpr std::chrono::microseconds kMainWatch{200};

// A queued call's state: waiting, run, or waiting with its caller asleep on the word.
enum : std::uint32_t { kCallWaiting = 0, kCallDone = 1, kCallSleeping = 2 };

struct QueuedCall {
  const std::function<void()>* Call;
  std::exception_ptr Failure;
  std::atomic<std::uint32_t> State{kCallWaiting};
};

void FutexWait(std::atomic<std::uint32_t>& word, std::uint32_t value) {
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAIT_PRIVATE, value, nullptr, nullptr, 0);
}

// The word may lie on a stack that its thread has left by now: a wake there finds no
// sleeper, or wakes one that tests its own word again, and is harmless either way.
void FutexWake(std::atomic<std::uint32_t>& word) {
  syscall(SYS_futex, reinterpret_cast<std::uint32_t*>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

std::mutex gQueueMutex;
std::condition_variable gCallQueued;
std::deque<QueuedCall*> gQueue;
std::atomic<bool> gPending{false};
std::atomic<MainThreadWaker> gWaker{nullptr};
// When the main thread last ran a call (main thread only).
Clock::time_point gLastCallRun{};

// The cores the program may run on, and the busy watches that hold one.
int CoresToUse() {
  static const int cores = [] {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
    return std::max(1, CPU_COUNT(&set));
  }();
  return cores;
}
std::atomic<int> gWatches{0};

}  // namespace

bool CoreWatch::Take() {
  if (held_) return true;
  if (OnMainThread()) {
    // The main thread runs every call: its watch always has a core of its own.
    held_ = main_ = true;
  } else if (gWatches.fetch_add(1, std::memory_order_acq_rel) < CoresToUse() - 1) {
    held_ = true;
  } else {
    gWatches.fetch_sub(1, std::memory_order_acq_rel);
  }
  return held_;
}

void CoreWatch::Release() {
  if (!held_) return;
  held_ = false;
  if (!main_) gWatches.fetch_sub(1, std::memory_order_acq_rel);
  main_ = false;
}

bool OnMainThread() { return std::this_thread::get_id() == kMainThread; }

void RunOnMainThread(const std::function<void()>& call) {
  if (OnMainThread()) {
    call();
    return;
  }
  QueuedCall entry{&call, nullptr};
  {
    std::lock_guard<std::mutex> lock(gQueueMutex);
    gQueue.push_back(&entry);
    gPending.store(true, std::memory_order_release);
  }
  gCallQueued.notify_one();
  if (MainThreadWaker waker = gWaker.load()) waker();
  CoreWatch watch;
  const auto done = [&entry] { return entry.State.load(std::memory_order_acquire) == kCallDone; };
  if (!watch.Held() || !WatchUntil(Clock::now() + kCallWatch, done)) {
    watch.Release();
    std::uint32_t expected = kCallWaiting;
    entry.State.compare_exchange_strong(expected, kCallSleeping, std::memory_order_acq_rel);
    while (!done()) FutexWait(entry.State, kCallSleeping);
  }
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
    entry->Failure = failure;
    // From here on the caller may return and its stack hold the entry no more.
    if (entry->State.exchange(kCallDone, std::memory_order_acq_rel) == kCallSleeping) FutexWake(entry->State);
    ran = true;
  }
  if (ran) gLastCallRun = Clock::now();
  return ran;
}

bool MainThreadCallsPending() { return gPending.load(std::memory_order_acquire); }

void WaitForMainThreadCalls(std::chrono::microseconds timeout) {
  const Clock::time_point now = Clock::now();
  CoreWatch watch;
  if (watch.Held() && OnMainThread() && now - gLastCallRun < kMainWatch) {
    // Calls came a moment ago: the next one comes soon, and a sleeper wakes late.
    WatchUntil(std::min(now + timeout, gLastCallRun + kMainWatch),
               [] { return gPending.load(std::memory_order_acquire); });
    return;
  }
  watch.Release();
  std::unique_lock<std::mutex> lock(gQueueMutex);
  gCallQueued.wait_for(lock, timeout, [] { return !gQueue.empty(); });
}

void SetMainThreadWaker(MainThreadWaker waker) { gWaker.store(waker); }

}  // namespace ord
