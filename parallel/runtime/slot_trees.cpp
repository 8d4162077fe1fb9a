#include "parallel/runtime/slot_trees.h"

#include <atomic>

#include "engine/report.h"

namespace ord {

namespace {
// Set before the first worker; whoever clears it makes the report, so it is made once.
std::atomic<bool> ReportPending{false};
}  // namespace

void ReportTreeRunOnce() {
  if (ReportPending.exchange(false)) TSimpleThread::Synchronize([] { ShowRunReport(); });
}

bool BuildRunSlotTree() {
  const Word n = ColumnCount();
  ReportPending = true;
  ClearSlots(1);
  if (n < 2) {
    ReportTreeRunOnce();
    return false;
  }
  BuildSlotTree(0, Word(n - 1), 1);
  return true;
}

bool SlotExists(Word s) { return s < ThreadSlots.size() && LoadSlotState(s) != SlotState::Empty; }

}  // namespace ord
