// The parallel MSD radix sorts: iterative, one worker per group of a bit (198, 199 from
// the run driver, 200, 201 from a start thread), and recursive, one worker per part
// (204, 205, tree scheme). 198, 200 and 204 split in place by exchanges, each preceded
// by Greater; 199, 201 and 205 rewrite the range stably through a private buffer.

#include "parallel/entry_functions.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/report.h"
#include "engine/run_state.h"
#include "parallel/runtime/flat_workers.h"
#include "parallel/runtime/start_thread.h"
#include "parallel/runtime/tree_workers.h"
#include "sorts/common/radix_passes.h"

namespace ord {

namespace {

// In place (198, 200, 204) or stably through a buffer (199, 201, 205).
bool RadixSwapMode() {
  const Word e = AlgorithmIndex;
  return e == 198 || e == 200 || e == 204;
}

void SwapInMode1(Word i, Word j) { SynchronizedSwap(i, j, LockUse::Mode1); }

// Splits lo..hi by bit as the entry says; c, the first position with the bit set.
int SplitRange(Word lo, Word hi, int bit) {
  if (RadixSwapMode()) return RadixExchangeSplit(lo, hi, bit, RadixExchange::AfterGreater, &SwapInMode1);
  std::vector<TSortElement> buffer(std::size_t(hi - lo + 1));
  // The write-back of the split; the batch keeps the worker's own copy, uncounted.
  ThreadWriteBatch writes(LockUse::Always);
  const int c = RadixBufferSplit(lo, hi, bit, RadixBuffer{buffer.data(), &ThreadWriteBatch::Write});
  writes.Flush();
  return c;
}

// radixsort_msd_iterativ (lo, bit, hi): one group split by one bit.
class radixsort_msd_iterativ : public TSimpleThread {
 protected:
  void Execute() override {
    const Word lo = ParamLo, bit = ParamMid, hi = ParamHi;
    if (StartThreadMode.load() && ThreadLimit() > 0) RaiseRunningThreads();
    EndHandshake(/*locked=*/true);
    const AtScopeEnd end([] { EndFlatWorker(); });
    SplitRange(lo, hi, bit);
  }
};

// For bit b from the top down: the groups of keys that agree above b, each to a worker
// (a last position alone gets none), then a wait for all of them.
void IterativeBits(void (*awaitBatch)()) {
  AssertKeysWithinRows();
  const int last = ColumnCount() - 1;
  for (int bit = RadixTopBit(); bit >= 0; --bit) {
    const FlatStart how{.WithLimit = true,
                        .CreatorRaises = !StartThreadMode.load() || ThreadLimit() == 0};
    for (int g = 0; g < last;) {
      const Word h = RadixGroupEnd(Word(g), Word(last), bit);
      if (Aborted() || !StartFlatWorker(Word(g), Word(bit), h, true, how,
                                        [] { return std::make_unique<radixsort_msd_iterativ>(); }))
        break;
      g = h + 1;
    }
    awaitBatch();
    if (Aborted()) return;
  }
}

void IterativeBitsStartThread() { IterativeBits(&AwaitBatchOfWorkers); }

// radixsort_msd_rekursiv_parallel: splits its slot's range (lo, mid = bit, hi) and hands
// each part of two or more to a child with the next lower bit.
class radixsort_msd_rekursiv_parallel : public TreeWorker {
 protected:
  void Execute() override {
    TakeSlot();
    const AtScopeEnd end([this] {
      AwaitChildren();
      NotifyCreator();
      if (Slot == 1) Synchronize([] { ShowRunReport(); });
    });
    struct Part {
      Word Lo, Hi, Bit;
    };
    std::vector<Part> own{{Lo, Hi, Mid}};  // parts no child could be had for
    while (!own.empty() && !Aborted()) {
      const Part p = own.back();
      own.pop_back();
      const int c = SplitRange(p.Lo, p.Hi, p.Bit);
      if (Aborted() || p.Bit == 0) continue;
      const Word next = Word(p.Bit - 1);
      for (const auto& [lo, hi] : {std::pair<int, int>{p.Lo, c - 1}, std::pair<int, int>{c, p.Hi}}) {
        if (hi - lo + 1 < 2) continue;
        if (!StartChild(Word(lo), next, Word(hi), true,
                        [] { return std::make_unique<radixsort_msd_rekursiv_parallel>(); }))
          own.push_back({Word(lo), Word(hi), next});
      }
    }
  }
};

}  // namespace

void RadixSortMsdIterativeParallel() { IterativeBits(&WaitForRunningThreads); }

void RadixSortMsdIterativeWithStartThread() { RunWithStartThread(&IterativeBitsStartThread); }

void RadixSortMsdRecursiveParallel() {
  AssertKeysWithinRows();
  ThreadSlots[1].Mid = RadixTopBit();
  if (!StartTreeRoot(std::make_unique<radixsort_msd_rekursiv_parallel>())) ShowRunReport();
}

}  // namespace ord
