#pragma once
// What the workers share: their synchronized element changes and the flat scheme's
// creation of one worker with the parameter words.

#include <memory>
#include <utility>
#include <vector>

#include "engine/types.h"
#include "parallel/runtime/simple_thread.h"
#include "parallel/runtime/thread_state.h"

namespace ord {

// Runs its function when the scope ends, also when a synchronized change failed: a
// worker's end step (lowering RunningThreads, posting its message) always happens.
template <typename F>
class AtScopeEnd {
 public:
  explicit AtScopeEnd(F f) : f_(std::move(f)) {}
  ~AtScopeEnd() { f_(); }
  AtScopeEnd(const AtScopeEnd&) = delete;
  AtScopeEnd& operator=(const AtScopeEnd&) = delete;

 private:
  F f_;
};

enum class LockUse { Never, Always, Mode1 };
// Whether a worker holds EngineLock around its synchronized change.
bool HoldsLock(LockUse use);

// Every change of the element array that a worker makes runs on the main thread.
// SwapElements(i, j), drawn (the pair was just compared), or without the comparison
// rule (SwapElementsAlways) for exchanges that carry an element to its place.
void SynchronizedSwap(Word i, Word j, LockUse use, bool afterComparison = true);
void SynchronizedWrite(Word i, const TSortElement& record, LockUse use);

// A worker's run of writes, handed to the main thread kWritesPerCall at a time: one
// round trip per batch instead of one per record (a write-back of 65535 records took
// longer than the sort). Every write is counted and drawn on the main thread as
// before; Flush, or the end of the batch's scope, writes what is left.
class WriteBatch {
 public:
  static constexpr std::size_t kWritesPerCall = 64;
  explicit WriteBatch(LockUse use) : use_(use) {}
  ~WriteBatch();
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;
  void Write(Word i, const TSortElement& record);
  void Flush();

 private:
  LockUse use_;
  std::vector<std::pair<Word, TSortElement>> pending_;
};

// A write batch of the calling thread for the length of a scope, which
// ThreadWriteBatch::Write reaches: for the families' routines that write through a
// plain function. Flush it before the scope ends where a failed write should end the
// worker; what is left is written when the scope ends.
class ThreadWriteBatch {
 public:
  explicit ThreadWriteBatch(LockUse use);
  ~ThreadWriteBatch();
  ThreadWriteBatch(const ThreadWriteBatch&) = delete;
  ThreadWriteBatch& operator=(const ThreadWriteBatch&) = delete;
  void Flush() { batch_.Flush(); }
  // A write to the batch of the calling thread's innermost scope.
  static void Write(Word i, const TSortElement& record);

 private:
  WriteBatch batch_;
  ThreadWriteBatch* outer_;
};

// How a creator of the flat scheme treats the thread limit and RunningThreads.
struct FlatStart {
  bool WithLimit = true;        // wait for the thread limit first (A.1)
  bool CreatorRaises = false;   // the creator raises RunningThreads before creating
};

// Scheme A: the thread-limit wait, the parameter words, the thread count, the
// creation of make()'s worker and the wait for its handshake. False when the limit
// wait ended at an abort (nothing started).
template <typename Make>
bool StartFlatWorker(Word lo, Word mid, Word hi, bool ascending, FlatStart how, Make make);

// --- template ---
bool StartFlatThread(std::unique_ptr<TSimpleThread> worker, FlatStart how);

template <typename Make>
bool StartFlatWorker(Word lo, Word mid, Word hi, bool ascending, FlatStart how, Make make) {
  if (how.WithLimit && !WaitForThreadLimit()) return false;
  ParamLo = lo;
  ParamMid = mid;
  ParamHi = hi;
  ParamAscending = ascending;
  return StartFlatThread(make(), how);
}

}  // namespace ord
