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
  friend class ThreadCache;
  friend void RunHere(std::unique_ptr<TSimpleThread> thread);
  void Run();
  ThreadId id_;
  std::atomic<bool> finished_{false};
};

// Starts a thread object whose constructor has stored its arguments: its Execute runs
// at once, on an idle system thread of an ended one or on a new one. The run owns the
// object and frees it when its body has returned. None of these waits for a thread,
// so they may be called holding EngineLock.
// One try; false when the system refuses a thread (the object stays with the caller).
bool TryStartThread(std::unique_ptr<TSimpleThread>& thread);
// As TryStartThread, for a caller that has counted the thread (RaiseThreadCount): a
// refused one is taken back from the count and freed, and the caller does the part
// itself, as beyond the live-thread ceiling.
bool StartThread(std::unique_ptr<TSimpleThread> thread);

// Runs a thread object's body in the calling thread, as its own logical thread (its
// id, its message queue).
void RunHere(std::unique_ptr<TSimpleThread> thread);
// For creators that must have the part done by that object (never while holding
// EngineLock): starts it, or while the system refuses, waits for the other running
// threads to end and give theirs back; when none but the caller is left, runs it here.
void StartOrRunHere(std::unique_ptr<TSimpleThread> thread);

// The id of the calling thread (kNoThread on the main thread and other foreign threads).
ThreadId CurrentThreadId();

// Waits until every thread started in this process has ended; calls that threads hand
// to the main thread are run meanwhile (call on the main thread).
void JoinAllThreads();
// Threads started whose body has not yet returned; the most alive at one time since
// the last reset.
int LiveThreadCount();
// A creator that has started a thread while `before` others lived, and whose thread
// has taken its parameters: watches a little for it to end (the main thread running
// its calls meanwhile), so that its system thread carries the next one at once. A
// start that would otherwise meet the running thread at EngineLock costs a chain of
// wake-ups instead. Only a watch: threads that work on go on as before.
void SettleLastThread(int before);
// Threads started whose body has not yet returned (any thread may ask).
int UnfinishedThreadCount();
int PeakLiveThreads();
void ResetPeakLiveThreads();
// As at program start (call on the main thread, between runs): every thread joined,
// no message queue left, the peak back to 0.
void ResetThreadRuntime();
// System threads made since the program started (the others were reused).
std::uint64_t SystemThreadsStarted();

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
