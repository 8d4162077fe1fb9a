#include "engine/trace.h"

#include <mutex>

#include "engine/run_state.h"

namespace ord {
TraceHook gTraceHook = nullptr;
RandomTraceHook gRandomTraceHook = nullptr;
RoundEndHook gRoundEndHook = nullptr;
ShowHook gShowHook = nullptr;

void ResetObservers() {
  gTraceHook = nullptr;
  gRandomTraceHook = nullptr;
  gRoundEndHook = nullptr;
  gShowHook = nullptr;
}

void CallTraceHook(TraceOp op, int a, int b) {
  const TraceHook hook = gTraceHook;
  if (!hook) return;
  if (!ConcurrentCounting.load(std::memory_order_relaxed)) {
    hook(op, a, b);
    return;
  }
  // Observers count and print; workers reach them from several threads.
  static std::mutex serialized;
  std::lock_guard<std::mutex> lock(serialized);
  hook(op, a, b);
}
}  // namespace ord
