/*
 * Holds the observer pointers and the out-of-line half of the inline tracing. While workers count,
 * hook calls pass through one mutex shared by trace and draw; the buffer writers store at
 * gEvents.At, advance it and call Full once End is reached.
 */
#include "engine/trace.h"

#include <mutex>

#include "engine/run_state.h"

namespace ord {
TraceHook gTraceHook = nullptr;
RandomTraceHook gRandomTraceHook = nullptr;
RoundEndHook gRoundEndHook = nullptr;
ShowHook gShowHook = nullptr;
DrawHook gDrawHook = nullptr;
EventBuffer gEvents;

void PutTraceEvent(TraceOp op, int a, int b) { PutCallEvent(op, a, b); }
void PutDrawEvent(DrawOp op, int column) { PutDrawEventInline(op, column); }
void PutLongDrawEvent(DrawOp op, int column) {
  std::uint64_t* p = gEvents.At;
  const TSortElement& e = Elements[std::size_t(column)];
  StoreEventWord(p, kOtherEventKind | std::uint64_t(op) << 4 | std::uint64_t(std::uint32_t(column)) << 8 |
                        std::uint64_t(e.StartPos) << 24);
  // The cast to unsigned keeps a negative key's sign bits out of the colour half.
  StoreEventWord(p + 1, std::uint32_t(e.Key) | std::uint64_t(e.Color) << 32);
  p += kLongDrawWords;
  gEvents.At = p;
  if (p >= gEvents.End) gEvents.Full();
}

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
  gEvents = {};
}

void CallTraceHookSerialized(TraceOp op, int a, int b) {
  std::lock_guard<std::mutex> lock(serialized);
  // The mutex is not recursive, so a hook must not come back through either serialized caller.
  if (const TraceHook hook = gTraceHook) hook(op, a, b);
}

void CallDrawHookSerialized(DrawOp op, int column) {
  std::lock_guard<std::mutex> lock(serialized);
  if (const DrawHook hook = gDrawHook) hook(op, column);
}
}  // namespace ord
