// Entry 183: quicksort with one worker per partition (tree scheme). Each worker
// partitions its range as the range quicksort does, with the element at hi as the
// reference, settles a part of two by one comparison and hands every part of three or
// more to a child.

#include "parallel/parallel_entries.h"

#include <utility>
#include <vector>

#include "engine/primitives.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "parallel/flat_workers.h"
#include "parallel/tree_workers.h"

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
    {
      const AtScopeEnd end([this] { End(); });
      // Parts for which no child could be had stay with this worker.
      std::vector<std::pair<Word, Word>> own{{Lo, Hi}};
      while (!own.empty() && !Aborted()) {
        const auto [lo, hi] = own.back();
        own.pop_back();
        int i = 0, j = 0;
        Partition(lo, hi, i, j);
        if (Aborted()) break;
        HandOn(lo, j, own);
        HandOn(i, hi, own);
      }
    }
  }

 private:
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

  void HandOn(int lo, int hi, std::vector<std::pair<Word, Word>>& own) {
    const int size = hi - lo + 1;
    if (size == 2) {
      SettlePair(Word(lo), Word(hi));
    } else if (size >= 3) {
      if (!StartChild(Word(lo), 0, Word(hi), true, [] { return std::make_unique<quicksort_parallel>(); }))
        own.emplace_back(Word(lo), Word(hi));
    }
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
