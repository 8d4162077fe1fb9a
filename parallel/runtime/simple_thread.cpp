#include "parallel/runtime/simple_thread.h"

#include <malloc.h>
#include <sys/resource.h>
#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <new>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/main_thread_queue.h"
#include "engine/run_state.h"

namespace ord {

namespace {

// Workers hold a few words and a merge buffer on the heap: a small stack lets a large
// tree run keep thousands of them alive.
#if defined(__SANITIZE_THREAD__)
constexpr std::size_t kWorkerStackBytes = 1024 * 1024;
#else
constexpr std::size_t kWorkerStackBytes = 256 * 1024;
#endif
// Where the system refuses a thread, a creator that may wait waits this long before it
// tries again.
constexpr std::chrono::microseconds kCreationRetryPause{200};
// The main thread's wait for ending threads: it runs their queued calls in between.
constexpr std::chrono::microseconds kJoinPause{200};
// How long a system thread whose logical thread has ended waits for the next one.
constexpr std::chrono::milliseconds kCarrierIdleWait{100};
// How long the idle carrier watches for the next start before it sleeps: only a
// moment, for a creator that lets its last worker end and starts the next at once; a
// longer watch holds a core that the threads of a tree need.
constexpr std::chrono::microseconds kCarrierWatch{10};
std::atomic<ThreadId> gNextId{1};
// Threads started whose body has not yet returned.
std::atomic<int> gUnfinished{0};
thread_local ThreadId tCurrentId = kNoThread;
// Whether the calling logical thread has made its message queue (most workers never do).
thread_local bool tHasQueue = false;
// Set while a logical thread runs in the main thread (RunHere): it starts no threads,
// so the main thread never waits for EngineLock that a worker holds while it waits for
// the main thread.
thread_local bool tRunsOnMainThread = false;

// Every thread that allocates would otherwise get a heap arena of its own, each
// reserving 64 MB of address space: under a limit on it, allocations then fail.
constexpr int kHeapArenas = 4;

void UseSmallStacks() {
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_ARENA_MAX, kHeapArenas);
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return;
    if (pthread_attr_setstacksize(&attr, kWorkerStackBytes) == 0) pthread_setattr_default_np(&attr);
    pthread_attr_destroy(&attr);
  });
}

// Under a limit on the address space, the threads alive at once keep a quarter of it
// for their stacks: the rest stays for the heap, where a worker that runs out of it
// would drop its part. Without a limit: no bound.
int ThreadsTheAddressSpaceHolds() {
  static const int room = [] {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return INT_MAX;
    const rlim_t perThread = kWorkerStackBytes + 64 * 1024;  // the stack, its guard, its heap share
    return int(std::max<rlim_t>(1, std::min<rlim_t>(limit.rlim_cur / 4 / perThread, INT_MAX)));
  }();
  return room;
}

struct MessageQueue {
  std::deque<ThreadMessage> Messages;
  std::condition_variable Arrived;
};

std::mutex gQueuesMutex;
std::map<ThreadId, std::shared_ptr<MessageQueue>> gQueues;

void DropOwnQueue() {
  if (!tHasQueue) return;
  tHasQueue = false;
  std::lock_guard<std::mutex> lock(gQueuesMutex);
  gQueues.erase(tCurrentId);
}

}  // namespace

// The system threads that carry the logical threads. A logical thread that ends
// leaves its system thread idle for a while, and the next start takes an idle one
// before it asks the system for a new one: runs that start a worker per pair or per
// part no longer pay a system thread each. A start never waits for a busy one, so a
// blocked logical thread never holds up another. Nothing on a carrier's way from one
// logical thread to the next, or out, allocates.
class ThreadCache {
 public:
  ~ThreadCache() {
    // The program ends while workers may still run: let them end, then let the idle
    // carriers go and join them, so that no joinable std::thread is destroyed.
    AbortRequested = true;
    JoinAll();
    std::unique_lock<std::mutex> lock(mutex_);
    for (Carrier* c = idle_; c != nullptr; c = c->Next) {
      c->Quit = true;
      c->Wake.notify_one();
    }
    while (carriers_ > 0) {
      carrierEnded_.wait(lock);
      JoinEnded(lock);
    }
  }

  // Runs object's body on an idle carrier or on a new system thread. False (object
  // left with the caller) when the system refuses a new thread.
  bool Start(std::unique_ptr<TSimpleThread>& object) {
    std::unique_lock<std::mutex> lock(mutex_);
    JoinEnded(lock);
    if (Carrier* c = PopIdle()) {
      c->Job.store(object.release(), std::memory_order_release);
      CountStart();
      lock.unlock();
      c->Wake.notify_one();
      return true;
    }
    Carrier* c = new (std::nothrow) Carrier;
    if (c == nullptr) return false;
    c->Job.store(object.get(), std::memory_order_relaxed);
    try {
      // Under the cache's lock: the carrier's first step waits for it, so its
      // std::thread is stored before anything can join it.
      c->System = std::thread([this, c] { CarrierLoop(c); });
    } catch (const std::system_error&) {
      delete c;
      return false;
    } catch (const std::bad_alloc&) {
      delete c;
      return false;
    }
    object.release();
    ++carriers_;
    ++systemStarted_;
    CountStart();
    return true;
  }

  void JoinAll() {
    for (;;) {
      DrainMainThreadQueue();
      {
        std::unique_lock<std::mutex> lock(mutex_);
        JoinEnded(lock);
        if (live_ == 0) return;
      }
      if (OnMainThread()) {
        WaitForMainThreadCalls(kJoinPause);
      } else {
        std::this_thread::sleep_for(kJoinPause);
      }
    }
  }

  int Live() {
    std::lock_guard<std::mutex> lock(mutex_);
    return live_;
  }
  // Live() without the cache's lock, for a creator's watch.
  int LiveNow() const { return liveNow_.load(std::memory_order_acquire); }
  int Peak() {
    std::lock_guard<std::mutex> lock(mutex_);
    return peak_;
  }
  void ResetPeak() {
    std::lock_guard<std::mutex> lock(mutex_);
    peak_ = live_;
  }
  std::uint64_t SystemThreadsStarted() {
    std::lock_guard<std::mutex> lock(mutex_);
    return systemStarted_;
  }

 private:
  struct Carrier {
    std::thread System;
    std::condition_variable Wake;
    std::atomic<TSimpleThread*> Job{nullptr};  // owned from the hand-over until its body returned
    Carrier* Prev = nullptr;       // in the idle list
    Carrier* Next = nullptr;       // in the idle list, then in the list of ended ones
    bool Quit = false;
  };

  void CountStart() {
    ++live_;
    liveNow_.store(live_, std::memory_order_release);
    if (live_ > peak_) peak_ = live_;
  }

  void CarrierLoop(Carrier* c) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (TSimpleThread* job = c->Job.load(std::memory_order_acquire)) {
      lock.unlock();
      job->Run();
      delete job;  // nothing of a run depends on a thread object after its body
      lock.lock();
      c->Job.store(nullptr, std::memory_order_relaxed);
      --live_;
      liveNow_.store(live_, std::memory_order_release);
      PushIdle(c);
      // One idle carrier at a time watches for the next start a little before it
      // sleeps: its starter then hands over without waking a sleeper.
      CoreWatch watch(/*take=*/false);
      if (watcher_ == nullptr && watch.Take()) {
        watcher_ = c;
        lock.unlock();
        WatchUntil(std::chrono::steady_clock::now() + kCarrierWatch,
                   [c] { return c->Job.load(std::memory_order_acquire) != nullptr; });
        watch.Release();
        lock.lock();
        if (watcher_ == c) watcher_ = nullptr;
      }
      c->Wake.wait_for(lock, kCarrierIdleWait, [c] { return c->Job.load() != nullptr || c->Quit; });
      if (c->Job.load() == nullptr) RemoveIdle(c);
    }
    // Filed for joining through its own links: no allocation on the way out.
    c->Next = ended_;
    ended_ = c;
    carrierEnded_.notify_all();
  }

  // Joins the carriers that have left their loop (called holding the cache's lock).
  void JoinEnded(std::unique_lock<std::mutex>& lock) {
    while (ended_ != nullptr) {
      Carrier* c = ended_;
      ended_ = c->Next;
      --carriers_;
      lock.unlock();
      c->System.join();
      delete c;
      lock.lock();
    }
  }

  // The watching carrier goes first; else the idle list is a stack: the carrier idle
  // the shortest time goes first.
  Carrier* PopIdle() {
    Carrier* c = watcher_ != nullptr ? watcher_ : idle_;
    watcher_ = nullptr;
    if (c != nullptr) RemoveIdle(c);
    return c;
  }
  void PushIdle(Carrier* c) {
    c->Prev = nullptr;
    c->Next = idle_;
    if (idle_ != nullptr) idle_->Prev = c;
    idle_ = c;
  }
  void RemoveIdle(Carrier* c) {
    if (c->Prev != nullptr) {
      c->Prev->Next = c->Next;
    } else {
      idle_ = c->Next;
    }
    if (c->Next != nullptr) c->Next->Prev = c->Prev;
    c->Prev = c->Next = nullptr;
  }

  std::mutex mutex_;
  std::condition_variable carrierEnded_;
  Carrier* idle_ = nullptr;
  Carrier* ended_ = nullptr;
  int carriers_ = 0;  // system threads not yet joined
  int live_ = 0;      // logical threads started whose body has not yet returned
  std::atomic<int> liveNow_{0};        // live_, its carrier back in the idle list
  Carrier* watcher_ = nullptr;         // the idle carrier that watches for a start
  int peak_ = 0;
  std::uint64_t systemStarted_ = 0;
};

namespace {
ThreadCache& Cache() {
  static ThreadCache cache;
  return cache;
}
}  // namespace

TSimpleThread::TSimpleThread() : id_(gNextId.fetch_add(1)) {}

TSimpleThread::~TSimpleThread() = default;

void TSimpleThread::Synchronize(const std::function<void()>& method) { RunOnMainThread(method); }

void TSimpleThread::Run() {
  tCurrentId = id_;
  try {
    Execute();
  } catch (...) {
    // A failed synchronized method ends the worker; the run goes on without it.
  }
  DropOwnQueue();
  tCurrentId = kNoThread;
  finished_.store(true, std::memory_order_release);
  gUnfinished.fetch_sub(1);
}

bool TryStartThread(std::unique_ptr<TSimpleThread>& thread) {
  if (tRunsOnMainThread) return false;
  UseSmallStacks();
  if (gUnfinished.load() >= ThreadsTheAddressSpaceHolds()) return false;
  gUnfinished.fetch_add(1);
  if (Cache().Start(thread)) return true;
  gUnfinished.fetch_sub(1);
  return false;
}

bool StartThread(std::unique_ptr<TSimpleThread> thread) {
  if (TryStartThread(thread)) return true;
  // The system has no room for another thread: the caller does the part itself. A
  // thread that never ran is not counted.
  ThreadCount.fetch_add(~0u);  // minus one
  return false;
}

void RunHere(std::unique_ptr<TSimpleThread> thread) {
  const ThreadId outer = tCurrentId;
  const bool outerQueue = tHasQueue;
  const bool outerOnMain = tRunsOnMainThread;
  tHasQueue = false;
  tRunsOnMainThread = OnMainThread();
  gUnfinished.fetch_add(1);
  thread->Run();
  tCurrentId = outer;
  tHasQueue = outerQueue;
  tRunsOnMainThread = outerOnMain;
}

void StartOrRunHere(std::unique_ptr<TSimpleThread> thread) {
  // The caller, where it is a thread of ours, is one of the unfinished ones.
  const int own = tCurrentId != kNoThread ? 1 : 0;
  for (int step = 0;; ++step) {
    if (TryStartThread(thread)) return;
    if (UnfinishedThreadCount() <= own) break;
    // Running threads end and give theirs back; the main thread runs their calls.
    if (OnMainThread()) DrainMainThreadQueue();
    std::this_thread::sleep_for(kCreationRetryPause);
  }
  RunHere(std::move(thread));
}

ThreadId CurrentThreadId() { return tCurrentId; }

void JoinAllThreads() { Cache().JoinAll(); }
int LiveThreadCount() { return Cache().Live(); }

void SettleLastThread(int before) {
  // A worker of the pair sorts is done in a few microseconds; one that is not within
  // the watch works on, and the next few creations go on at once.
  constexpr std::chrono::microseconds kSettleWatch{30};
  constexpr int kMostSkips = 1024;
  thread_local int skips = 0, skipRun = 0;
  if (skips > 0) {
    --skips;
    return;
  }
  const CoreWatch watch;
  if (!watch.Held()) return;
  const bool main = OnMainThread();
  const bool ended = WatchUntil(std::chrono::steady_clock::now() + kSettleWatch, [main, before] {
    if (main) DrainMainThreadQueue();  // the worker's calls
    return Cache().LiveNow() <= before;
  });
  if (ended) {
    skipRun = 0;
  } else {
    skipRun = std::min(kMostSkips, skipRun * 2 + 1);
    skips = skipRun;
  }
}
int UnfinishedThreadCount() { return gUnfinished.load(); }
int PeakLiveThreads() { return Cache().Peak(); }
void ResetPeakLiveThreads() { Cache().ResetPeak(); }
std::uint64_t SystemThreadsStarted() { return Cache().SystemThreadsStarted(); }

void ResetThreadRuntime() {
  JoinAllThreads();
  {
    std::lock_guard<std::mutex> lock(gQueuesMutex);
    gQueues.clear();
  }
  Cache().ResetPeak();
}

void PostUserMessage(ThreadId id) {
  std::lock_guard<std::mutex> lock(gQueuesMutex);
  const auto it = gQueues.find(id);
  if (it == gQueues.end()) return;
  it->second->Messages.push_back(ThreadMessage::User);
  it->second->Arrived.notify_all();
}

void PeekMessageQueue() {
  tHasQueue = true;
  std::lock_guard<std::mutex> lock(gQueuesMutex);
  std::shared_ptr<MessageQueue>& queue = gQueues[tCurrentId];
  if (!queue) queue = std::make_shared<MessageQueue>();
}

ThreadMessage GetThreadMessage(bool stopAtAbort) {
  constexpr std::chrono::milliseconds kAbortPoll{5};
  constexpr std::chrono::microseconds kMainThreadPoll{100};
  tHasQueue = true;
  std::unique_lock<std::mutex> lock(gQueuesMutex);
  std::shared_ptr<MessageQueue>& slot = gQueues[tCurrentId];
  if (!slot) slot = std::make_shared<MessageQueue>();
  const std::shared_ptr<MessageQueue> queue = slot;
  for (;;) {
    if (!queue->Messages.empty()) {
      const ThreadMessage m = queue->Messages.front();
      queue->Messages.pop_front();
      return m;
    }
    if (OnMainThread()) {
      // A start thread run here: its workers' calls to the main thread go on meanwhile.
      if (stopAtAbort && Aborted()) return ThreadMessage::Aborted;
      lock.unlock();
      DrainMainThreadQueue();
      WaitForMainThreadCalls(kMainThreadPoll);
      lock.lock();
      continue;
    }
    if (!stopAtAbort) {
      queue->Arrived.wait(lock);  // a message always comes: no polling
      continue;
    }
    if (Aborted()) return ThreadMessage::Aborted;
    queue->Arrived.wait_for(lock, kAbortPoll);
  }
}

}  // namespace ord
