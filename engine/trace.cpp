#include "engine/trace.h"

#include <mutex>

#include "engine/run_state.h"

namespace ord {
TraceHook gTraceHook = nullptr;
RandomTraceHook gRandomTraceHook = nullptr;
RoundEndHook gRoundEndHook = nullptr;
ShowHook gShowHook = nullptr;
DrawHook gDrawHook = nullptr;

namespace {
// Observers count and print; workers reach them from several threads.
std::mutex serialized;
}  // namespace

void ResetObservers() {
  gTraceHook = nullptr;
  gRandomTraceHook = nullptr;
  gRoundEndHook = nullptr;
  gShowHook = nullptr;
  gDrawHook = nullptr;
}

void CallTraceHook(TraceOp op, int a, int b) {
  const TraceHook hook = gTraceHook;
  if (!hook) return;
  if (!ConcurrentCounting.load(std::memory_order_relaxed)) {
    hook(op, a, b);
    return;
  }
  std::lock_guard<std::mutex> lock(serialized);
  hook(op, a, b);
}

void CallDrawHook(DrawOp op, int column) {
  const DrawHook hook = gDrawHook;
  if (!hook) return;
  if (!ConcurrentCounting.load(std::memory_order_relaxed)) {
    hook(op, column);
    return;
  }
  std::lock_guard<std::mutex> lock(serialized);
  hook(op, column);
}
}  // namespace ord
