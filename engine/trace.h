#pragma once
// An optional observer of every counted primitive call, in the order made: the batch
// tool's --trace and --abort-after hang here. Null costs one test per call.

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

inline void Trace(TraceOp op, int a = 0, int b = 0) {
  if (gTraceHook) [[unlikely]]
    gTraceHook(op, a, b);
}

}  // namespace ord
