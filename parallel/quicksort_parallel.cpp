// Entry 183: quicksort with one worker per partition (tree scheme). Each worker
// partitions its range as the range quicksort does, with the element at hi as the
// reference, settles a part of two by one comparison and hands every part of three or
// more to a child.

#include "parallel/entry_functions.h"

#include <utility>
#include <vector>

#include "engine/primitives.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "parallel/runtime/flat_workers.h"
#include "parallel/runtime/tree_workers.h"

namespace ord {

namespace {

// Exchanges i and j when they stand out of order; the exchange runs on the main thread,
// holding EngineLock in "Modus 1".
void SettlePair(Word i, Word j) {
  if (Greater(i, j)) SynchronizedSwap(i, j, LockUse::Mode1);
}

class quicksort_parallel : public TreeWorker {
 protected:
  void Execute() override {
    TakeSlot();
    const AtScopeEnd end([this] { End(); });
    SortHere(Lo, Hi);
  }

 private:
  using Range = std::pair<Word, Word>;

  // Partitions lo..hi and hands each part of three or more to a child; a part for which
  // no child was to be had stays with this worker.
  void SortHere(Word lo, Word hi) {
    std::vector<Range> own{{lo, hi}};
    while (!own.empty() && !Aborted()) {
      const auto [a, b] = own.back();
      own.pop_back();
      int i = 0, j = 0;
      Partition(a, b, i, j);
      if (Aborted()) return;
      const bool kept = HandOn(a, j, own);
      // When the scans stop on one unexamined middle element (j = i), both parts hold
      // it: the left part is sorted before the right one starts, as in the sequential
      // quicksort; otherwise two workers would work on that element at once.
      if (j >= i) {
        if (kept) {
          own.pop_back();
          SortHere(a, Word(j));
        }
        AwaitChildren();
      }
      HandOn(i, b, own);
    }
  }

  // Step 4 of the range quicksort with the pair exchange synchronized: the reference is
  // whatever stands at hi (it may move in the first exchange).
  static void Partition(Word lo, Word hi, int& i, int& j) {
    i = lo;
    j = hi;
    while (j > i) {
      if (Aborted()) return;
      while (Less(Word(i), hi)) ++i;
      while (Greater(Word(j), hi)) --j;
      if (j > i) SettlePair(Word(i), Word(j));
      if (j >= i) {
        ++i;
        --j;
      }
    }
  }

  // True when the part was kept in own (no child could be started for it).
  bool HandOn(int lo, int hi, std::vector<Range>& own) {
    const int size = hi - lo + 1;
    if (size == 2) {
      SettlePair(Word(lo), Word(hi));
    } else if (size >= 3) {
      if (!StartChild(Word(lo), 0, Word(hi), true, [] { return std::make_unique<quicksort_parallel>(); })) {
        own.emplace_back(Word(lo), Word(hi));
        return true;
      }
    }
    return false;
  }

  void End() {
    AwaitChildren();
    NotifyCreator();
    if (Slot == 1) Synchronize([] { ShowRunReport(); });
  }
};

}  // namespace

void QuicksortParallel() {
  if (!StartTreeRoot(std::make_unique<quicksort_parallel>())) ShowRunReport();
}

}  // namespace ord
