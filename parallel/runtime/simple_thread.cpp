#include "parallel/runtime/simple_thread.h"

#include <pthread.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <unordered_map>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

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
// Where the system refuses a thread, the creator waits this long before it tries again.
constexpr std::chrono::milliseconds kCreationRetryPause{1};
// The main thread's wait for ending threads: it runs their queued calls in between.
constexpr std::chrono::microseconds kJoinPause{200};

std::atomic<ThreadId> gNextId{1};
// Threads started whose body has not yet returned.
std::atomic<int> gUnfinished{0};
thread_local ThreadId tCurrentId = kNoThread;

void UseSmallStacks() {
  static std::once_flag once;
  std::call_once(once, [] {
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return;
    if (pthread_attr_setstacksize(&attr, kWorkerStackBytes) == 0) pthread_setattr_default_np(&attr);
    pthread_attr_destroy(&attr);
  });
}

struct MessageQueue {
  std::deque<ThreadMessage> Messages;
  std::condition_variable Arrived;
};

std::mutex gQueuesMutex;
std::map<ThreadId, std::shared_ptr<MessageQueue>> gQueues;

void DropOwnQueue() {
  std::lock_guard<std::mutex> lock(gQueuesMutex);
  gQueues.erase(tCurrentId);
}

}  // namespace

// Owns every started thread until it is joined.
class ThreadRegistry {
 public:
  ~ThreadRegistry() {
    // The program ends while workers may still run: let them end, then join them, so
    // that no joinable std::thread is destroyed.
    AbortRequested = true;
    JoinAll();
  }

  void Add(std::unique_ptr<TSimpleThread> object, std::thread thread) {
    std::lock_guard<std::mutex> lock(mutex_);
    const ThreadId id = object->Id();
    entries_.emplace(id, Entry{std::move(object), std::move(thread)});
    if (int(entries_.size()) > peak_) peak_ = int(entries_.size());
  }

  // Called by a thread as the last thing it does.
  void MarkFinished(ThreadId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_.push_back(id);
  }

  // Joins and frees the threads that have finished their body.
  void JoinFinished() {
    std::vector<Entry> done;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (finished_.empty()) return;
      std::vector<ThreadId> notYetAdded;
      for (ThreadId id : finished_) {
        const auto it = entries_.find(id);
        if (it == entries_.end()) {
          notYetAdded.push_back(id);  // it ended before its creator had filed it
          continue;
        }
        done.push_back(std::move(it->second));
        entries_.erase(it);
      }
      finished_ = std::move(notYetAdded);
    }
    for (Entry& e : done) e.Thread.join();
  }

  void JoinAll() {
    for (;;) {
      DrainMainThreadQueue();
      JoinFinished();
      if (Live() == 0) return;
      std::this_thread::sleep_for(kJoinPause);
    }
  }

  int Live() {
    std::lock_guard<std::mutex> lock(mutex_);
    return int(entries_.size());
  }
  int Peak() {
    std::lock_guard<std::mutex> lock(mutex_);
    return peak_;
  }
  void ResetPeak() {
    std::lock_guard<std::mutex> lock(mutex_);
    peak_ = int(entries_.size());
  }

 private:
  struct Entry {
    std::unique_ptr<TSimpleThread> Object;
    std::thread Thread;
  };
  std::mutex mutex_;
  std::unordered_map<ThreadId, Entry> entries_;
  std::vector<ThreadId> finished_;
  int peak_ = 0;
};

namespace {
ThreadRegistry& Registry() {
  static ThreadRegistry registry;
  return registry;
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
  finished_.store(true, std::memory_order_release);
  gUnfinished.fetch_sub(1);
  Registry().MarkFinished(id_);
}

bool StartThread(std::unique_ptr<TSimpleThread> thread) {
  UseSmallStacks();
  ThreadRegistry& registry = Registry();
  registry.JoinFinished();
  for (;;) {
    try {
      TSimpleThread* object = thread.get();
      gUnfinished.fetch_add(1);
      std::thread system([object] { object->Run(); });
      registry.Add(std::move(thread), std::move(system));
      return true;
    } catch (const std::system_error&) {
      gUnfinished.fetch_sub(1);
      // The system has no room for another thread now: running workers end and give
      // theirs back.
    }
    if (Aborted()) return false;
    if (OnMainThread()) DrainMainThreadQueue();
    std::this_thread::sleep_for(kCreationRetryPause);
    registry.JoinFinished();
  }
}

ThreadId CurrentThreadId() { return tCurrentId; }

void JoinAllThreads() { Registry().JoinAll(); }
int LiveThreadCount() { return Registry().Live(); }
int UnfinishedThreadCount() { return gUnfinished.load(); }
int PeakLiveThreads() { return Registry().Peak(); }
void ResetPeakLiveThreads() { Registry().ResetPeak(); }

void PostUserMessage(ThreadId id) {
  std::lock_guard<std::mutex> lock(gQueuesMutex);
  const auto it = gQueues.find(id);
  if (it == gQueues.end()) return;
  it->second->Messages.push_back(ThreadMessage::User);
  it->second->Arrived.notify_all();
}

void PeekMessageQueue() {
  std::lock_guard<std::mutex> lock(gQueuesMutex);
  std::shared_ptr<MessageQueue>& queue = gQueues[tCurrentId];
  if (!queue) queue = std::make_shared<MessageQueue>();
}

ThreadMessage GetThreadMessage(bool stopAtAbort) {
  constexpr std::chrono::milliseconds kAbortPoll{5};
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
    if (!stopAtAbort) {
      queue->Arrived.wait(lock);  // a message always comes: no polling
      continue;
    }
    if (Aborted()) return ThreadMessage::Aborted;
    queue->Arrived.wait_for(lock, kAbortPoll);
  }
}

}  // namespace ord
