#pragma once
// An optional observer of every counted primitive call, in the order made: the batch
// tool's --trace and --abort-after hang here. Null costs one test per call.

#include "engine/run_state.h"

namespace ord {

enum class TraceOp : char {
  VisibleCompare = 'C',  // C i j
  KeyCompare = 'K',      // K
  Swap = 'S',            // S i j
  Move = 'M',            // M d s
  Read = 'R',            // R i
  Write = 'W',           // W i (also a single-key write)
  MoveToBuffer = 'B',    // B d s
  CopyRecord = 'P',      // P
};

using TraceHook = void (*)(TraceOp op, int a, int b);
extern TraceHook gTraceHook;

// Calls the hook one call at a time, for while worker threads count.
void CallTraceHookSerialized(TraceOp op, int a, int b);

// The hook straight from here on a single counting thread: a recording pays no extra
// call per primitive.
inline void Trace(TraceOp op, int a = 0, int b = 0) {
  if (const TraceHook hook = gTraceHook) [[unlikely]] {
    if (!ConcurrentCounting.load(std::memory_order_relaxed)) [[likely]]
      hook(op, a, b);
    else
      CallTraceHookSerialized(op, a, b);
  }
}

// An optional observer of every draw of the program's random generator: RandomInt(m)
// giving r arrives as (m, r, 0), RandomReal() giving x as (0, 0, x). The draws are not
// primitive calls: they do not count toward --abort-after.
struct RandomDraw {
  bool Real;
  long long Range;
  long long Int;
  double Value;
};
using RandomTraceHook = void (*)(const RandomDraw& draw);
extern RandomTraceHook gRandomTraceHook;

// An optional observer of the moments the window shows its picture: every drawing
// primitive calls it right before its brake wait, whatever the brake factor, so it sees
// a compared pair highlighted and a moved column drawn (the batch tool's --video takes
// its frames there). Null costs one test per call.
using ShowHook = void (*)();
extern ShowHook gShowHook;

// An optional observer of every change of a column's picture, in the order made (the
// studio's recordings keep the pictures there): a line drawn from the element standing
// in the column (with or without blanking above it), the column lifted ("richtiges
// Bewegen") or highlighted for a comparison. It is called whether pixels are kept or
// not, on the thread that makes the change, one call at a time with the trace hook.
enum class DrawOp : char { Line, LineOver, Blank, Highlight };
using DrawHook = void (*)(DrawOp op, int column);
extern DrawHook gDrawHook;
void CallDrawHookSerialized(DrawOp op, int column);
inline void TraceDraw(DrawOp op, int column) {
  if (const DrawHook hook = gDrawHook) [[unlikely]] {
    if (!ConcurrentCounting.load(std::memory_order_relaxed)) [[likely]]
      hook(op, column);
    else
      CallDrawHookSerialized(op, column);
  }
}

// A shuffle that repeats its round until the user aborts calls ShuffleRoundEnded at the
// end of every round; the batch tool counts the rounds there (and may set
// AbortRequested) so that a repeating shuffle has a bounded end without a user.
using RoundEndHook = void (*)();
extern RoundEndHook gRoundEndHook;

// Every observer above removed, as at program start.
void ResetObservers();
inline void ShuffleRoundEnded() {
  if (gRoundEndHook) gRoundEndHook();
}

}  // namespace ord
