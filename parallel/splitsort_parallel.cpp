// Entry 245: the out-of-place split sort with one worker per part (tree scheme). Each
// worker splits its range by its last element through two private buffers and hands
// both parts of two or more elements to children.

#include "parallel/entry_functions.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/primitives.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "parallel/runtime/flat_workers.h"
#include "parallel/runtime/tree_workers.h"
#include "sorts/common/partition_passes.h"

namespace ord {

namespace {

// The worker's own record, copied (one move), then written on the main thread.
void WriteFromWorker(Word position, const TSortElement& record) {
  TSortElement field;
  CopyRecord(record, field);
  ThreadWriteBatch::Write(position, field);
}

class splitsort_ex_situ_parallel : public TreeWorker {
 protected:
  void Execute() override {
    TakeSlot();
    const AtScopeEnd end([this] {
      AwaitChildren();
      NotifyCreator();
      if (Slot == 1) Synchronize([] { ShowRunReport(); });
    });
    std::vector<std::pair<int, int>> own{{Lo, Hi}};  // parts no child was had for
    while (!own.empty() && !Aborted()) {
      const auto [l, h] = own.back();
      own.pop_back();
      if (l >= h) continue;
      std::vector<TSortElement> lower(std::size_t(h - l + 1)), upper(std::size_t(h - l + 1));
      ThreadWriteBatch writes(LockUse::Never);  // the write-back of this split
      const int k = SplitsortSplit(l, h, lower.data(), upper.data(), &WriteFromWorker);
      writes.Flush();
      if (Aborted()) return;
      for (const auto& [a, b] : {std::pair<int, int>{l, l + k - 1}, std::pair<int, int>{l + k, h}}) {
        if (b - a + 1 >= 2 &&
            !StartChild(Word(a), 0, Word(b), true, [] { return std::make_unique<splitsort_ex_situ_parallel>(); }))
          own.emplace_back(a, b);
      }
    }
  }
};

}  // namespace

void SplitsortParallel() {
  if (!StartTreeRoot(std::make_unique<splitsort_ex_situ_parallel>())) ShowRunReport();
}

}  // namespace ord
