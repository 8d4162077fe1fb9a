// Entry 211: selection sort whose minimum search runs as a tree of workers over the
// slot tree of p..n-1 (heap-ordered: slot s has the children 2s and 2s + 1).

#include "parallel/entry_functions.h"

#include <atomic>
#include <memory>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "parallel/runtime/flat_workers.h"
#include "parallel/runtime/simple_thread.h"
#include "parallel/runtime/thread_state.h"

namespace ord {

namespace {

// The position of the minimum found by the search's root; -1 while it searches.
std::atomic<std::int32_t> MinimumResult{-1};

// The smaller of two positions, the left one on a tie when comparing stably.
Word Smaller(Word a, Word b) { return LessOrStable(a, b) ? a : b; }

// Scheme C: starts the worker of slot s, holding EngineLock until it has read SlotIndex.
template <typename Make>
bool StartInSlot(Word s, Make make) {
  std::lock_guard<std::recursive_mutex> lock(EngineLock);
  SlotIndex = s;
  RaiseThreadCount();
  if (!StartThread(make())) return false;
  WaitUntil([s] { return LoadSlotState(s) >= SlotState::Started; });
  return true;
}

// selectionsort_parallelsuche: a leaf compares its two ends; an inner slot starts its
// children and compares their results. The result goes into the slot's mid field.
class selectionsort_parallelsuche : public TSimpleThread {
 protected:
  void Execute() override {
    const Word s = SlotIndex;
    SlotRecord& slot = ThreadSlots[s];
    const Word lo = slot.Lo, mid = slot.Mid, hi = slot.Hi;
    const bool leaf = slot.Leaf;
    // No lock here: the creator holds it until this worker has marked its slot. The
    // children, which read the id, start only later.
    slot.NotifyId = Id();
    PeekMessageQueue();
    StoreSlotState(s, SlotState::Started);
    Word result = lo;
    if (leaf) {
      result = Smaller(lo, hi);
    } else {
      const Word left = Word(2 * s), right = Word(2 * s + 1);
      const auto exists = [](Word c) { return c < ThreadSlots.size() && LoadSlotState(c) == SlotState::SetUp; };
      const bool hasLeft = exists(left), hasRight = exists(right);
      int children = 0;
      for (const Word c : {left, right}) {
        if ((c == left ? hasLeft : hasRight) &&
            StartInSlot(c, [] { return std::make_unique<selectionsort_parallelsuche>(); }))
          ++children;
      }
      for (; children > 0; --children) GetThreadMessage(/*stopAtAbort=*/false);
      // A half of one element has no slot of its own: that element is its result.
      std::lock_guard<std::recursive_mutex> lock(EngineLock);
      const Word leftResult = hasLeft ? ThreadSlots[left].Mid : lo;
      const bool rightHalf = mid + 1 <= hi;
      result = leftResult;
      if (rightHalf) {
        const Word rightResult = hasRight ? ThreadSlots[right].Mid : Word(mid + 1);
        result = Smaller(leftResult, rightResult);
      }
    }
    std::lock_guard<std::recursive_mutex> lock(EngineLock);
    slot.Mid = result;
    if (s == 1) {
      MinimumResult = result;
    } else {
      PostUserMessage(ThreadSlots[s / 2].NotifyId);
    }
  }
};

}  // namespace

void SelectionSortParallel() {
  const int n = ColumnCount();
  for (int p = 0; p <= n - 2 && !Aborted(); ++p) {
    for (SlotRecord& r : ThreadSlots) r.State = SlotState::Empty;
    BuildSlotTree(Word(p), Word(n - 1), 1);
    MinimumResult = -1;
    SlotIndex = 1;
    RaiseThreadCount();
    if (!StartThread(std::make_unique<selectionsort_parallelsuche>())) return;
    // The search always completes (its workers make no abort test).
    WaitUntil([] { return MinimumResult.load() >= 0; });
    if (Aborted()) return;
    SwapElementsAlways(Word(p), Word(MinimumResult.load()), /*draw=*/true);
  }
}

}  // namespace ord
