#pragma once
// An optional observer of every counted primitive call, in the order made: the batch
// tool's --trace and --abort-after hang here. Null costs one test per call.

#include <cassert>
#include <cstdint>

#include "engine/run_state.h"
#include "engine/types.h"

namespace ord {

enum class TraceOp : char {
  VisibleCompare = 'C',  // C i j
  KeyCompare = 'K',      // K
  Swap = 'S',            // S i j
  Move = 'M',            // M d s
  Read = 'R',            // R i
  Write = 'W',           // W i (also a single-key write); the hook's b is the key written
  MoveToBuffer = 'B',    // B d s (d in AuxElements)
  CopyRecord = 'P',      // P
};

// Whether the trace's b is a position (a write's is its key); every such b names an
// element of Elements.
constexpr bool HasSecondPosition(TraceOp op) {
  return op == TraceOp::VisibleCompare || op == TraceOp::Swap || op == TraceOp::Move ||
         op == TraceOp::MoveToBuffer;
}
constexpr bool TouchesElementAtB(TraceOp op) { return HasSecondPosition(op); }

// Whether a call's a names an element of Elements (a buffer move's d is a slot of
// AuxElements).
constexpr bool TouchesElementAtA(TraceOp op) {
  return op == TraceOp::VisibleCompare || op == TraceOp::Swap || op == TraceOp::Move || op == TraceOp::Read;
}

using TraceHook = void (*)(TraceOp op, int a, int b);
extern TraceHook gTraceHook;

// Calls the hook one call at a time, for while worker threads count.
void CallTraceHookSerialized(TraceOp op, int a, int b);

// --- the event buffer ---
// A recording takes the calls and the drawing as raw events written straight into a
// buffer (a few stores past the caches, no call), and codes them later, a chunk at a
// time on other cores. A call is two words: its op (0..7, the order of TraceOp above)
// in bits 0-2, a in bits 4-20, b in bits 21-37 (positions stay below 2^17: 1.5 x 65535
// elements), and the counters as they stood before it, each by its low bits
// (comparisons in bits 38-46, moves 47-55, swaps 56-63: no call counts that many
// alone); then the keys of the elements at a and b (low and high half) where the op
// touches them, a write's key in the low half. A change of a column's picture is one
// word: 8 + its DrawOp in bits 0-3, the column in bits 4-19, the StartPos of the
// element standing there in bits 20-35, its key in bits 36-63 (signed); where its Color
// is not the one of its StartPos at the start, or its key needs more bits, it is a
// long change instead. Long changes and the counters in full (written at the start of
// every chunk) are events of kind 15, as below.
constexpr int kCallEventWords = 2;
constexpr int kDrawEventWords = 1;
constexpr std::uint64_t kDrawEventKind = 8;
constexpr std::uint64_t kOtherEventKind = 15;
// Kind 15 with bits 4-6: 0..3 a long change (its DrawOp; the column in bits 8-23, the
// StartPos in 24-39; then the key and the Color as halves of a word): two words.
// 4: the counters in full, three words after it: four words.
constexpr std::uint64_t kCountersEvent = 4;
constexpr int kLongDrawWords = 2;
constexpr int kCountersWords = 4;
constexpr int kPositionBits = 17;
struct EventBuffer {
  std::uint64_t* At = nullptr;
  std::uint64_t* End = nullptr;  // past it the buffer is handed on: room for one more event
  void (*Full)() = nullptr;      // hands the buffer on and sets At and End anew
  // The Color of the element of each StartPos at the run's start (65536 of them; a
  // colour no element has for those that none had).
  const std::uint32_t* StartColours = nullptr;
};
extern EventBuffer gEvents;


constexpr std::uint64_t TraceOpIndex(TraceOp op) {
  switch (op) {
    case TraceOp::VisibleCompare: return 0;
    case TraceOp::KeyCompare: return 1;
    case TraceOp::Swap: return 2;
    case TraceOp::Move: return 3;
    case TraceOp::Read: return 4;
    case TraceOp::Write: return 5;
    case TraceOp::MoveToBuffer: return 6;
    case TraceOp::CopyRecord: return 7;
  }
  return 7;
}
constexpr TraceOp kTraceOps[8] = {TraceOp::VisibleCompare, TraceOp::KeyCompare, TraceOp::Swap,
                                  TraceOp::Move, TraceOp::Read, TraceOp::Write,
                                  TraceOp::MoveToBuffer, TraceOp::CopyRecord};

// Past the caches: a coder on another core reads the word, and a line it still held
// when the run wrote it again would cost the run a round trip between the cores.
[[gnu::always_inline]] inline void StoreEventWord(std::uint64_t* at, std::uint64_t v) {
#if defined(__x86_64__)
  __builtin_ia32_movnti64(reinterpret_cast<long long*>(at), static_cast<long long>(v));
#else
  *at = v;
#endif
}

[[gnu::always_inline]] inline void PutCallEvent(TraceOp op, int a, int b) {
  assert(std::uint32_t(a) >> kPositionBits == 0 && (!HasSecondPosition(op) || std::uint32_t(b) >> kPositionBits == 0));
  std::uint64_t* p = gEvents.At;
  const std::uint64_t positions = std::uint64_t(std::uint32_t(a)) << 4 |
                                  (HasSecondPosition(op) ? std::uint64_t(std::uint32_t(b)) << 21 : 0);
  StoreEventWord(p, TraceOpIndex(op) | positions |
                        (std::uint64_t(CompareCount.load(std::memory_order_relaxed)) & 0x1FF) << 38 |
                        (std::uint64_t(MoveCount.load(std::memory_order_relaxed)) & 0x1FF) << 47 |
                        std::uint64_t(SwapCount.load(std::memory_order_relaxed)) << 56);
  std::uint64_t keys = 0;
  const TSortElement* e = Elements.data();
  if (TouchesElementAtA(op)) keys = std::uint32_t(e[std::size_t(a)].Key);
  if (TouchesElementAtB(op)) keys |= std::uint64_t(std::uint32_t(e[std::size_t(b)].Key)) << 32;
  if (op == TraceOp::Write) keys = std::uint32_t(b);
  StoreEventWord(p + 1, keys);
  p += kCallEventWords;
  gEvents.At = p;
  if (p >= gEvents.End) [[unlikely]]
    gEvents.Full();
}

// The trace hook that writes the event buffer: called as a hook only through
// CallTraceHookSerialized, otherwise Trace writes the event itself.
void PutTraceEvent(TraceOp op, int a, int b);

// The hook straight from here on a single counting thread: a recording pays no extra
// call per primitive.
inline void Trace(TraceOp op, int a = 0, int b = 0) {
  if (const TraceHook hook = gTraceHook) [[unlikely]] {
    if (!ConcurrentCounting.load(std::memory_order_relaxed)) [[likely]] {
      if (hook == &PutTraceEvent) [[likely]]
        PutCallEvent(op, a, b);
      else
        hook(op, a, b);
    } else {
      CallTraceHookSerialized(op, a, b);
    }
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

// A change that does not fit a word.
void PutLongDrawEvent(DrawOp op, int column);

[[gnu::always_inline]] inline void PutDrawEventInline(DrawOp op, int column) {
  std::uint64_t* p = gEvents.At;
  if (op == DrawOp::Line || op == DrawOp::LineOver) {
    const TSortElement& e = Elements[std::size_t(column)];
    const std::uint64_t start = e.StartPos;
    const std::int32_t key = e.Key;
    if (e.Color != gEvents.StartColours[start] || std::uint32_t(key + (1 << 27)) >= (1u << 28)) [[unlikely]] {
      PutLongDrawEvent(op, column);
      return;
    }
    StoreEventWord(p, (kDrawEventKind + std::uint64_t(op)) | std::uint64_t(std::uint32_t(column)) << 4 |
                          start << 20 | std::uint64_t(std::uint32_t(key)) << 36);
  } else {
    StoreEventWord(p, (kDrawEventKind + std::uint64_t(op)) | std::uint64_t(std::uint32_t(column)) << 4);
  }
  p += kDrawEventWords;
  gEvents.At = p;
  if (p >= gEvents.End) [[unlikely]]
    gEvents.Full();
}
// The draw hook that writes the event buffer, as PutTraceEvent.
void PutDrawEvent(DrawOp op, int column);

inline void TraceDraw(DrawOp op, int column) {
  if (const DrawHook hook = gDrawHook) [[unlikely]] {
    if (!ConcurrentCounting.load(std::memory_order_relaxed)) [[likely]] {
      if (hook == &PutDrawEvent) [[likely]]
        PutDrawEventInline(op, column);
      else
        hook(op, column);
    } else {
      CallDrawHookSerialized(op, column);
    }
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
