/*
 * Carries the workers' element changes to the main thread and starts flat-scheme workers. A swap
 * or single write costs one synchronized call, while a batch collects writes and sends them in
 * order. Plain functions reach their thread's batch through a thread-local pointer.
 */
#include "parallel/runtime/flat_workers.h"

#include "engine/primitives.h"

namespace ord {

bool HoldsLock(LockUse use) {
  switch (use) {
    case LockUse::Always: return true;
    case LockUse::Mode1: return LockedSync.load();
    case LockUse::Never: return false;
  }
  return false;
}

namespace {

template <typename Change>
void Synchronized(LockUse use, Change change) {
  if (HoldsLock(use)) {
    // Held by the worker until the main thread has run the change; being recursive, it admits a
    // caller that already holds it.
    std::lock_guard<std::recursive_mutex> lock(EngineLock);
    TSimpleThread::Synchronize(change);
  } else {
    TSimpleThread::Synchronize(change);
  }
}

}  // namespace

void SynchronizedSwap(Word i, Word j, LockUse use, bool afterComparison) {
  Synchronized(use, [i, j, afterComparison] {
    if (afterComparison) {
      SwapElements(i, j, /*draw=*/true);
    } else {
      SwapElementsAlways(i, j, /*draw=*/true);
    }
  });
}

void SynchronizedWrite(Word i, const TSortElement& record, LockUse use) {
  Synchronized(use, [i, &record] { WriteElement(i, record); });
}

WriteBatch::~WriteBatch() {
  try {
    Flush();
  } catch (...) {
    // A failed synchronized write ends the worker as any failed call does.
  }
}

void WriteBatch::Write(Word i, const TSortElement& record) {
  pending_.emplace_back(i, record);
  // 130 writes make two calls of 64; the last 2 wait for Flush or the destructor.
  if (pending_.size() >= kWritesPerCall) Flush();
}

void WriteBatch::Flush() {
  if (pending_.empty()) return;
  Synchronized(use_, [this] {
    for (const auto& [i, record] : pending_) WriteElement(i, record);
  });
  pending_.clear();
}

namespace {
thread_local ThreadWriteBatch* tThreadBatch = nullptr;
}  // namespace

ThreadWriteBatch::ThreadWriteBatch(LockUse use) : batch_(use), outer_(tThreadBatch) { tThreadBatch = this; }

// Scopes nest: the enclosing batch, or null, becomes current again before batch_ is destroyed and
// writes its rest.
ThreadWriteBatch::~ThreadWriteBatch() { tThreadBatch = outer_; }

// Needs an open batch on the calling thread; outside one the pointer is null.
void ThreadWriteBatch::Write(Word i, const TSortElement& record) { tThreadBatch->batch_.Write(i, record); }

bool StartFlatThread(std::unique_ptr<TSimpleThread> worker, FlatStart how) {
  BeginHandshake();
  RaiseThreadCount();
  if (how.CreatorRaises) RunningThreads.fetch_add(1);
  // Where the system keeps refusing a thread, the creator runs the worker itself.
  const int before = LiveThreadCount();
  StartOrRunHere(std::move(worker));
  // Workers copy the parameter words before ending the handshake, so the next start may overwrite
  // them.
  WaitForHandshake();
  SettleLastThread(before);
  return true;
}

}  // namespace ord
