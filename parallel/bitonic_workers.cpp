#include "parallel/bitonic_workers.h"

#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/slot_table.h"
#include "parallel/runtime/thread_ceiling.h"
#include "parallel/runtime/thread_state.h"
#include "parallel/runtime/tree_workers.h"

namespace ord {

void SettleNetworkPair(Word i, Word j, bool ascending, LockUse lock) {
  if (LessEqualStable(i, j) == ascending) return;
  // With "option. tauschen" an exchange happens only when it puts i after j, which a
  // descending comparator never asks for: that pair is handed over mirrored.
  if (ascending) {
    SynchronizedSwap(i, j, lock);
  } else {
    SynchronizedSwap(j, i, lock);
  }
}

void SimpleBitonicMergeByWorker(Word lo, Word hi, bool ascending, LockUse lock) {
  if (Aborted()) return;
  std::vector<TSortElement> copy(std::size_t(hi - lo + 1));
  for (int p = lo; p <= hi; ++p) ReadElement(Word(p), copy[std::size_t(p - lo)]);
  TSortElement field;  // the record the main thread writes
  // After an abort the rest of a begun write-back goes to the main thread in one call:
  // written one by one, with the lock held, thousands of merges would keep the abort
  // waiting for as many round trips.
  std::vector<std::pair<Word, TSortElement>> rest;
  MergeHeldBitonic(copy.data(), lo, hi, ascending, [&](Word p, const TSortElement& record) {
    CopyRecord(record, field);
    if (Aborted()) {
      rest.emplace_back(p, field);
    } else {
      SynchronizedWrite(p, field, lock);
    }
  });
  if (rest.empty()) return;
  const auto writeRest = [&rest] {
    for (const auto& [p, record] : rest) WriteElement(p, record);
  };
  if (HoldsLock(lock)) {
    std::lock_guard<std::recursive_mutex> hold(EngineLock);
    TSimpleThread::Synchronize(writeRest);
  } else {
    TSimpleThread::Synchronize(writeRest);
  }
}

namespace {

// The half-cleaner of the power-of-two range lo..hi: the pairs (i, i + c) for
// i = lo .. half, c = half - lo + 1. False when an abort stopped it.
bool HalfCleaner(Word lo, Word hi, bool ascending, LockUse lock) {
  const int half = (lo + hi) / 2;
  const int c = half - lo + 1;
  for (int i = lo; i <= half; ++i) {
    if (Aborted()) return false;
    SettleNetworkPair(Word(i), Word(i + c), ascending, lock);
  }
  return true;
}

// The halves of lo..hi that are merged further: those of two or more elements.
std::vector<std::pair<Word, Word>> SplittingHalves(Word lo, Word hi) {
  const int half = (lo + hi) / 2;
  std::vector<std::pair<Word, Word>> halves;
  if (lo < half) halves.emplace_back(lo, Word(half));
  if (half + 1 < hi) halves.emplace_back(Word(half + 1), hi);
  return halves;
}

// One comparator compare-exchanged on the main thread, holding EngineLock.
void CompareExchangeOnMainThread(Word i, Word j, bool ascending) {
  std::lock_guard<std::recursive_mutex> lock(EngineLock);
  TSimpleThread::Synchronize([i, j, ascending] { NetworkCompareExchange(i, j, ascending, kInteractive); });
}

// vuot_zweiter_Stufe: one comparator, compare-exchanged on the main thread holding
// EngineLock; then the message to its creator.
class vuot_zweiter_Stufe : public TSimpleThread {
 public:
  vuot_zweiter_Stufe(Word i, Word j, bool ascending, ThreadId notify)
      : i_(i), j_(j), ascending_(ascending), notify_(notify) {}

 protected:
  void Execute() override {
    const AtScopeEnd end([this] { PostUserMessage(notify_); });
    if (!Aborted()) CompareExchangeOnMainThread(i_, j_, ascending_);
  }

 private:
  Word i_, j_;
  bool ascending_;
  ThreadId notify_;
};

void AwaitMessages(int& count) {
  for (; count > 0; --count) GetThreadMessage(/*stopAtAbort=*/false);
}

// The recursive merge of lo..hi from the calling thread (whose queue exists): the
// half-cleaner, then each half of two or more elements to a new
// bitonicmerge_rekursiv_parallel_zweiter_Stufe (counted in children; it notifies the
// calling thread) or, with no thread to spare, merged here.
void MergeRecursivelyHere(Word lo, Word hi, bool ascending, int& children);

// bitonicmerge_rekursiv_parallel_zweiter_Stufe: the recursive merge of lo..hi; when
// every child has ended, the message to its creator.
class bitonicmerge_rekursiv_parallel_zweiter_Stufe : public TSimpleThread {
 public:
  bitonicmerge_rekursiv_parallel_zweiter_Stufe(Word lo, Word hi, bool ascending, ThreadId notify)
      : lo_(lo), hi_(hi), ascending_(ascending), notify_(notify) {}

 protected:
  void Execute() override {
    PeekMessageQueue();
    int children = 0;
    const AtScopeEnd end([this, &children] {
      AwaitMessages(children);
      PostUserMessage(notify_);
    });
    MergeRecursivelyHere(lo_, hi_, ascending_, children);
  }

 private:
  Word lo_, hi_;
  bool ascending_;
  ThreadId notify_;
};

void MergeRecursivelyHere(Word lo, Word hi, bool ascending, int& children) {
  std::vector<std::pair<Word, Word>> own{{lo, hi}};
  while (!own.empty()) {
    const auto [first, last] = own.back();
    own.pop_back();
    if (!HalfCleaner(first, last, ascending, LockUse::Mode1)) return;
    // The children get their range with their construction, so no lock guards a slot
    // here; a creation that has to wait for a free thread then blocks no exchange.
    for (const auto& [a, b] : SplittingHalves(first, last)) {
      if (!ThreadsToSpare()) {
        own.emplace_back(a, b);
        continue;
      }
      RaiseThreadCount();
      if (StartThread(std::make_unique<bitonicmerge_rekursiv_parallel_zweiter_Stufe>(a, b, ascending,
                                                                                     CurrentThreadId())))
        ++children;
    }
  }
}

// bitonicmerge_rekursiv_parallel: the same merge with its range from its slot and its
// children started by the tree scheme; the root (slot 0) marks its slot finished when
// its whole tree has ended, the others notify their creator. A half for which no slot
// or thread was had (or none to spare) is merged by this worker.
class bitonicmerge_rekursiv_parallel : public TreeWorker {
 protected:
  void Execute() override {
    TakeSlot();
    const AtScopeEnd end([this] {
      AwaitChildren();
      if (Slot == 0) {
        StoreSlotState(0, SlotState::Finished);
      } else {
        NotifyCreator();
      }
    });
    std::vector<std::pair<Word, Word>> own{{Lo, Hi}};
    while (!own.empty()) {
      const auto [lo, hi] = own.back();
      own.pop_back();
      if (!HalfCleaner(lo, hi, Ascending, LockUse::Mode1)) return;
      for (const auto& [a, b] : SplittingHalves(lo, hi)) {
        if (!ThreadsToSpare() ||
            !StartChild(a, 0, b, Ascending, [] { return std::make_unique<bitonicmerge_rekursiv_parallel>(); }))
          own.emplace_back(a, b);
      }
    }
  }
};

}  // namespace

void SecondStagePairs::Pair(Word i, Word j, bool ascending) {
  if (Aborted()) return;
  if (!ThreadsToSpare()) {
    CompareExchangeOnMainThread(i, j, ascending);
    return;
  }
  RaiseThreadCount();
  if (StartThread(std::make_unique<vuot_zweiter_Stufe>(i, j, ascending, CurrentThreadId()))) ++started_;
}

void SecondStagePairs::OffsetEnd() { AwaitMessages(started_); }

void RecursiveMergeBySecondStage(Word lo, Word hi, bool ascending) {
  if (Aborted()) return;
  int started = 0;
  if (!ThreadsToSpare()) {
    MergeRecursivelyHere(lo, hi, ascending, started);
  } else {
    RaiseThreadCount();
    if (StartThread(std::make_unique<bitonicmerge_rekursiv_parallel_zweiter_Stufe>(lo, hi, ascending,
                                                                                   CurrentThreadId())))
      started = 1;
  }
  AwaitMessages(started);
}

void RecursiveMergeBySlotTree(Word lo, Word hi, bool ascending) {
  if (Aborted()) return;
  ClearSlots(0);
  SlotRecord& root = ThreadSlots[0];
  root.Lo = lo;
  root.Hi = hi;
  root.Ascending = ascending;
  ParamAscending = ascending;
  RaiseThreadCount();
  if (!StartThread(std::make_unique<bitonicmerge_rekursiv_parallel>())) return;
  // The root marks its slot finished once its whole tree has ended, also after an abort.
  WaitUntil([] { return LoadSlotState(0) == SlotState::Finished; });
}

}  // namespace ord
