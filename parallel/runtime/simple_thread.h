#pragma once
// TSimpleThread: the program's own light thread class on std::thread, the thread ids
// and the per-thread message queues through which workers notify each other.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

namespace ord {

using ThreadId = std::uint32_t;
// No thread has this id; a post to it is dropped. The main thread's own id.
constexpr ThreadId kNoThread = 0;

class TSimpleThread {
 public:
  TSimpleThread();
  virtual ~TSimpleThread();
  TSimpleThread(const TSimpleThread&) = delete;
  TSimpleThread& operator=(const TSimpleThread&) = delete;

  // The numeric id, fixed at construction, under which the thread takes messages.
  ThreadId Id() const { return id_; }
  bool Finished() const { return finished_.load(std::memory_order_acquire); }

  // Runs method on the main thread and blocks until it ran there; a failure of the
  // method is thrown again here.
  static void Synchronize(const std::function<void()>& method);

 protected:
  // The body, run once in the new thread.
  virtual void Execute() = 0;

 private:
  friend class ThreadRegistry;
  friend bool StartThread(std::unique_ptr<TSimpleThread> thread);
  void Run();
  ThreadId id_;
  std::atomic<bool> finished_{false};
};

// Starts a thread object whose constructor has stored its arguments: its Execute runs
// at once in a new system thread. The run owns the object and joins it (JoinAllThreads).
// Where the system refuses a thread, waits for running workers to end and tries again;
// false only when AbortRequested is set meanwhile (nothing started, the object freed).
bool StartThread(std::unique_ptr<TSimpleThread> thread);

// The id of the calling thread (kNoThread on the main thread and other foreign threads).
ThreadId CurrentThreadId();

// Joins and frees every thread started in this process; calls that threads hand to
// the main thread are run meanwhile (call on the main thread).
void JoinAllThreads();
// Threads started and not yet joined; the most alive at one time since the last reset.
int LiveThreadCount();
// Threads started whose body has not yet returned (any thread may ask).
int UnfinishedThreadCount();
int PeakLiveThreads();
void ResetPeakLiveThreads();

// --- message queues ---
enum class ThreadMessage { User, Other, Aborted };

// Posts the user message to the queue of thread id; dropped when the thread has no queue.
void PostUserMessage(ThreadId id);
// Creates the calling thread's queue when it has none (a peek that removes nothing).
void PeekMessageQueue();
// Takes the next message of the calling thread's queue, blocking. Returns Aborted
// instead when AbortRequested is set and stopAtAbort was asked for while nothing waits.
ThreadMessage GetThreadMessage(bool stopAtAbort);

}  // namespace ord
