#pragma once
// Calls that other threads hand to the main thread: a worker queues a call and waits
// until the main thread has run it. The host runs the queue whenever it processes
// messages (and, between runs, from its own event loop through the waker).

#include <chrono>
#include <functional>

namespace ord {

// One step of a busy wait for another thread that runs on another core: lets that
// core's sibling and the memory bus breathe, without giving up the core.
inline void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

// Watches done() step by step until it holds or `until` has passed (the clock read
// every 16 steps); whether it held.
template <typename Done>
bool WatchUntil(std::chrono::steady_clock::time_point until, Done done) {
  for (int i = 1; !done(); ++i) {
    if ((i & 15) == 0 && std::chrono::steady_clock::now() >= until) return false;
    CpuRelax();
  }
  return true;
}

// A busy watch's hold on a core. The main thread, which runs every call, may always
// watch; the other threads' watches together hold the other cores the program may
// run on at most: a thread that finds them all taken sleeps or yields at once instead,
// so that the thread it waits for finds a core to run on.
class CoreWatch {
 public:
  explicit CoreWatch(bool take = true) {
    if (take) Take();
  }
  ~CoreWatch() { Release(); }
  CoreWatch(const CoreWatch&) = delete;
  CoreWatch& operator=(const CoreWatch&) = delete;
  bool Held() const { return held_; }
  bool Take();
  void Release();

 private:
  bool held_ = false;
  bool main_ = false;
};

// Whether the calling thread is the program's main thread (the one that started it).
bool OnMainThread();

// Runs call on the main thread and returns when it has run there; what the call threw
// is thrown again here. On the main thread the call runs at once.
void RunOnMainThread(const std::function<void()>& call);

// Runs every queued call, in order (main thread only; elsewhere nothing). True when
// something ran.
bool DrainMainThreadQueue();

// Whether calls wait in the queue (any thread).
bool MainThreadCallsPending();

// The main thread's idle wait: returns as soon as a call is queued, or after timeout.
// Waiting loops use it instead of a plain sleep, so a worker's call runs at once.
void WaitForMainThreadCalls(std::chrono::microseconds timeout);

// The host's way to have the queue drained soon when the main thread sits in its own
// event loop; called from the queuing thread after each queued call. Null: none.
using MainThreadWaker = void (*)();
void SetMainThreadWaker(MainThreadWaker waker);

}  // namespace ord
