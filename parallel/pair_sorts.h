#pragma once
// The pair worker vuot_Thread, which settles one pair of positions, for the sorts that
// hand every exchange to a worker of its own (the pair sorts, the parallel networks).

#include "engine/types.h"
#include "parallel/runtime/simple_thread.h"

namespace ord {

// vuot_Thread: one pair (ParamLo, ParamHi), exchanged when LessEqualStable differs from
// ParamAscending (without CompareBeforeSwap: always).
class vuot_Thread : public TSimpleThread {
 protected:
  void Execute() override;
};

// Starts the pair worker on (a, b) by the flat scheme with the limit.
bool StartPairWorker(Word a, Word b, bool ascending);

}  // namespace ord
