// Entry 44: circle sort with one worker per range of a sweep (tree scheme); the run
// driver repeats whole sweeps until the set is sorted.

#include "parallel/entry_functions.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "parallel/runtime/flat_workers.h"
#include "parallel/runtime/tree_workers.h"
#include "sorts/common/is_sorted.h"

namespace ord {

namespace {

void ExchangeStep(Word i, Word j) {
  if (Greater(i, j)) SynchronizedSwap(i, j, LockUse::Mode1);
}

// circlesort_parallel: the mirrored pairs of its range from the outside in (and an
// odd middle with its right neighbour), then a child for each half of more than two
// elements; a half of two is settled at once.
class circlesort_parallel : public TreeWorker {
 protected:
  void Execute() override {
    TakeSlot();
    const AtScopeEnd end([this] {
      AwaitChildren();
      if (Slot == 1) {
        StoreSlotState(1, SlotState::Finished);
      } else {
        NotifyCreator();
      }
    });
    std::vector<std::pair<Word, Word>> own{{Lo, Hi}};  // halves no child was had for
    while (!own.empty() && !Aborted()) {
      const auto [first, last] = own.back();
      own.pop_back();
      int lo = first, hi = last;
      for (; lo < hi; ++lo, --hi) {
        if (Aborted()) return;
        ExchangeStep(Word(lo), Word(hi));
      }
      if (lo == hi) ExchangeStep(Word(lo), Word(hi + 1));
      const int middle = first + (last - first) / 2;
      for (const auto& [a, b] : {std::pair<int, int>{first, middle}, std::pair<int, int>{middle + 1, last}}) {
        const int size = b - a + 1;
        if (size == 2) {
          ExchangeStep(Word(a), Word(b));
        } else if (size > 2 &&
                   !StartChild(Word(a), 0, Word(b), true, [] { return std::make_unique<circlesort_parallel>(); })) {
          own.emplace_back(Word(a), Word(b));
        }
      }
    }
  }
};

}  // namespace

void CircleSortParallel() {
  const Word n = ColumnCount();
  if (n < 2) return;
  do {
    ClearSlots(1);
    ThreadSlots[1].Lo = 0;
    ThreadSlots[1].Hi = Word(n - 1);
    if (!StartTreeRoot(std::make_unique<circlesort_parallel>())) return;
    // The root marks its slot finished once its whole tree has ended, also after an abort.
    WaitUntil([] { return LoadSlotState(1) == SlotState::Finished; });
  } while (!Aborted() && !IsSorted());
}

}  // namespace ord
