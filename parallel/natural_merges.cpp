// Entries 161 and 162: the natural mergesort with every merge of two neighbouring runs
// done by a worker (simplemerge_fuer_naturalmergesort), from the run driver (161, the
// passes of the sequential natural mergesort) or from a start thread (162).

#include "parallel/entry_functions.h"

#include <memory>
#include <vector>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "parallel/runtime/flat_workers.h"
#include "parallel/runtime/start_thread.h"
#include "sorts/merge/merge_drivers.h"

namespace ord {

namespace {

// Merges the runs ParamLo..ParamMid and ParamMid+1..ParamHi through a private copy of
// the range, writing each output record by a synchronized WriteElement. Stable.
class simplemerge_fuer_naturalmergesort : public TSimpleThread {
 protected:
  void Execute() override {
    const int lo = ParamLo, mid = ParamMid, hi = ParamHi;
    RaiseRunningThreads();
    EndHandshake(/*locked=*/LockedSync.load());
    const AtScopeEnd end([] { EndFlatWorker(); });
    if (Aborted()) return;
    std::vector<TSortElement> copy(std::size_t(hi - lo + 1));
    for (int p = lo; p <= hi; ++p) ReadElement(Word(p), copy[std::size_t(p - lo)]);
    // Once writing has begun the merge runs to its end whatever an abort says: the
    // positions not yet written still hold records that were already written elsewhere.
    const auto at = [&](int p) -> const TSortElement& { return copy[std::size_t(p - lo)]; };
    TSortElement field;
    int i = lo, j = mid + 1, out = lo;
    WriteBatch writes(LockUse::Always);
    const auto emit = [&](const TSortElement& r) {
      CopyRecord(r, field);
      writes.Write(Word(out++), field);
    };
    while (i <= mid && j <= hi) {
      if (KeyLessEqual(at(i).Key, at(j).Key)) {
        emit(at(i++));
      } else {
        emit(at(j++));
      }
    }
    while (i <= mid) emit(at(i++));
    // The rest of the right run already stands in its place.
  }
};

void MergeWithWorker(Word lo, Word mid, Word hi) {
  StartFlatWorker(lo, mid, hi, true, FlatStart{},
                  [] { return std::make_unique<simplemerge_fuer_naturalmergesort>(); });
}

void AwaitMerges() { WaitForRunningThreads(); }

bool StableAscendAt(int p) { return LessEqualStable(Word(p), Word(p + 1)); }

// The passes of the start thread: the two runs from lo, extended while LessEqualStable
// holds, go to one worker; a first run that reaches the last position stays.
void NaturalMergesortStartThread() {
  const int last = ColumnCount() - 1;
  for (;;) {
    int s = 0;
    while (s < last && StableAscendAt(s)) ++s;
    if (s >= last || Aborted()) return;
    int lo = 0;
    for (;;) {
      int mid = lo;
      while (mid < last && StableAscendAt(mid)) ++mid;
      if (mid >= last) break;
      int hi = mid + 1;
      while (hi < last && StableAscendAt(hi)) ++hi;
      if (Aborted()) break;
      if (!StartFlatWorker(Word(lo), Word(mid), Word(hi), true, FlatStart{},
                           [] { return std::make_unique<simplemerge_fuer_naturalmergesort>(); }))
        break;
      if (hi >= last) break;
      lo = hi + 1;
    }
    AwaitBatchOfWorkers();
    if (Aborted()) return;
  }
}

}  // namespace

void NaturalMergesortParallel() { NaturalMergesortWith(&MergeWithWorker, &AwaitMerges); }

void NaturalMergesortWithStartThread() { RunWithStartThread(&NaturalMergesortStartThread); }

}  // namespace ord
