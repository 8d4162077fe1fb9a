// Recording a run through the engine's observers, and replaying it.

#include "run/recording.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "engine/catalogue.h"
#include "engine/controls.h"
#include "engine/headless_host.h"
#include "engine/primitives.h"
#include "engine/random.h"
#include "engine/run_state.h"
#include "engine/surface.h"
#include "engine/trace.h"
#include "panel/catalogue_rules.h"
#include "run/run_driver.h"

namespace ord {

namespace {

// --- the byte code ---
//
// The calls' stream, a record a call: one byte, bits 0-2 its op (as TraceOpIndex
// numbers it), bit 3 set when it counted what its op counts (a comparison for C and K,
// a swap for S, a move for the rest; otherwise the three counters' steps follow as
// numbers), bits 4-7 the number of picture changes (15: the number follows). Then, for
// a call with positions, a byte: bits 0-2 how a stands to the call before's positions
// (0: its a; 1: a + 1; 2: a - 1; 3: its b; 4: b + 1; 5: b - 1; 6: a signed step from its
// a follows), bits 4-6 for a call with two positions how b stands (0: a + 1; 1: a - 1;
// 2: the b before; 3: that + 1; 4: that - 1; 5: a; 6: a signed step from a follows; 7:
// the a before), for a write its key (0: the key last read; 1: the key last moved to
// the buffer; 2: it follows).
//
// The changes' stream, the changes of all calls in order, each a byte: bits 0-1 the
// DrawOp, bits 2-3 the column (0: a signed step from the column of the change before
// follows; 1: the next column; 2: the one before; 3: the same), bits 4-5 for a line the
// element drawn (0: the one that stood there; 1: the one the change before moved away;
// 2: the one in the column a signed step away, which follows; 3: its StartPos follows),
// bit 6 a key other than the element's start key follows, bit 7 a colour other than
// the element's follows (a byte 0: the line colour, 1: three bytes RGB).
//
// The keys' stream, a record for each call that found a key other than the calls
// before left at its positions (an element changed without a call): the calls since
// the record before, a byte (bit 0 the key at a, bit 1 the one at b), the keys.

constexpr int kEventEscape = 15;
constexpr std::uint8_t kImpliedCounters = 1 << 3;
constexpr int kStepFollows = 6;
constexpr int kKeyFollows = 2;

// What a call of the op counts itself: comparisons, moves, swaps.
constexpr RecordedCounters ImpliedCounters(TraceOp op) {
  switch (op) {
    case TraceOp::VisibleCompare:
    case TraceOp::KeyCompare: return {1, 0, 0};
    case TraceOp::Swap: return {0, 0, 1};
    default: return {0, 1, 0};
  }
}
constexpr bool HasPositions(TraceOp op) { return op != TraceOp::KeyCompare && op != TraceOp::CopyRecord; }
constexpr std::uint64_t kPositionMask = (std::uint64_t(1) << kPositionBits) - 1;

// A call event's a and b (a write's b its key).
int EventA(std::uint64_t w) { return int((w >> 4) & kPositionMask); }
int EventB(std::uint64_t w, std::uint64_t keys) {
  const TraceOp op = kTraceOps[w & 7];
  if (op == TraceOp::Write) return std::int32_t(std::uint32_t(keys));
  return HasSecondPosition(op) ? int((w >> 21) & kPositionMask) : 0;
}

void PutNumber(std::vector<std::uint8_t>& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(std::uint8_t(v | 0x80));
    v >>= 7;
  }
  out.push_back(std::uint8_t(v));
}
void PutSigned(std::vector<std::uint8_t>& out, std::int64_t v) {
  PutNumber(out, (std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63));
}
std::uint64_t GetNumber(const std::uint8_t*& p) {
  std::uint64_t v = 0;
  int shift = 0;
  while (*p & 0x80) {
    v |= std::uint64_t(*p++ & 0x7F) << shift;
    shift += 7;
  }
  v |= std::uint64_t(*p++) << shift;
  return v;
}
// The writer's growing byte stream: one test per change for room, no test per byte.
// A byte the writer writes: not a character type, so that a store through it does not
// make the compiler load every member again after it.
enum class Byte : std::uint8_t {};

struct ByteSink {
  std::unique_ptr<Byte[]> data;
  std::size_t size = 0, capacity = 0;
  void Reserve(std::size_t n) {
    if (n > capacity) Grow(n);
  }
  void Ensure(std::size_t n) {
    if (capacity - size < n) [[unlikely]]
      Grow(std::max(size + n, 2 * capacity));
  }
  void Grow(std::size_t n) {
    n = std::max<std::size_t>(n, 4096);
    std::unique_ptr<Byte[]> bigger(new Byte[n]);  // left unset: pages come as used
    if (size) std::memcpy(bigger.get(), data.get(), size);
    data = std::move(bigger);
    capacity = n;
  }
  void push_back(std::uint8_t b) { data[size++] = Byte(b); }
  void CopyTo(std::vector<std::uint8_t>& out) const {
    out.resize(size);
    if (size) std::memcpy(out.data(), data.get(), size);
  }
};
// Bytes written at a pointer into room made before.
struct PointerSink {
  Byte* p;
  void push_back(std::uint8_t b) { *p++ = Byte(b); }
};
void PutNumber(PointerSink& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(std::uint8_t(v | 0x80));
    v >>= 7;
  }
  out.push_back(std::uint8_t(v));
}
void PutSigned(PointerSink& out, std::int64_t v) {
  PutNumber(out, (std::uint64_t(v) << 1) ^ std::uint64_t(v >> 63));
}
// The most bytes one change takes: its byte, three numbers of up to 10 bytes, a colour;
// one call in the calls' stream (before the numbers of an unusual call, which make their
// own room): its byte, the place byte, two numbers.
constexpr std::size_t kLongestChange = 1 + 3 * 10 + 4;
constexpr std::size_t kLongestCall = 1 + 1 + 2 * 10;

std::int64_t GetSigned(const std::uint8_t*& p) {
  const std::uint64_t z = GetNumber(p);
  return std::int64_t(z >> 1) ^ -std::int64_t(z & 1);
}

void ApplyBlank(ColumnState& s) { s.Kind = ColumnKind::Lifted; }
void ApplyHighlight(ColumnState& s) {
  if (s.Kind == ColumnKind::Line) s.Kind = ColumnKind::HighlightOverLine;
  if (s.Kind == ColumnKind::Lifted) s.Kind = ColumnKind::HighlightOverLifted;
}

std::uint64_t KeyIntervalFor(int columns) {
  // A key frame costs 18 bytes a column (the picture, and the keys of the element
  // array of 1.5 x columns): one every 8 x columns calls (at least 16384) keeps them
  // at about 2 bytes a call.
  return std::bit_ceil(std::max<std::uint64_t>(16384, std::uint64_t(columns) * 8));
}

RecordedCounters CountersNow() {
  return {CompareCount.load(std::memory_order_relaxed), MoveCount.load(std::memory_order_relaxed),
          SwapCount.load(std::memory_order_relaxed)};
}

}  // namespace

std::size_t Recording::Bytes() const {
  std::size_t n = bytes_.size() + drawBytes_.size() + keyBytes_.size();
  for (const KeyFrame& k : keys_)
    n += k.State.size() * sizeof(ColumnState) + k.Keys.size() * sizeof(std::int32_t) + sizeof(KeyFrame);
  return n;
}

// --- writing ---

// What a call does to the keys at its positions, and the positions it leaves for the
// next call's code: the writer and the replay alike.
void Recording::ApplyCall(TraceOp op, int a, int b, std::int32_t* keys, KeyFrame::Places& last) {
  switch (op) {
    case TraceOp::Swap: std::swap(keys[a], keys[b]); break;
    case TraceOp::Move: keys[a] = keys[b]; break;
    case TraceOp::Write: keys[a] = b; break;
    case TraceOp::Read: last.Read = keys[a]; break;
    case TraceOp::MoveToBuffer: last.Buffered = keys[b]; break;
    default: break;
  }
  last.A = a;
  if (HasSecondPosition(op)) last.B = b;
}

// The calls' stream: each call's op, positions and counters, the keys it found where
// the calls before did not leave them, the number of changes it drew.
class CallCoder {
 public:
  struct Frame {
    std::uint64_t Call = 0;
    std::size_t Offset = 0;
    RecordedCounters Counters;
    Recording::KeyFrame::Places Last;
  };

  void Begin(std::uint64_t interval) {
    interval_ = interval;
    last_ = CountersNow();
    synced_ = false;
    frames_.clear();
    calls_ = 0;
    bytes_.size = 0;
    inCall_ = false;
    places_ = {};
    events_ = 0;
  }

  void Reserve(std::uint64_t calls) { bytes_.Reserve(std::size_t(calls) * 3 + 64); }

  // Room for the records of `words` words of events, made once a chunk.
  void Ensure(std::size_t words) { bytes_.Ensure(words * kLongestCall); }
  // The events, as RecordingWriter::Code hands them on.
  void Drawn() { ++events_; }
  void Counted(const std::uint64_t* p) {
    sync_ = {std::int64_t(p[1]), std::int64_t(p[2]), std::int64_t(p[3])};
    synced_ = true;
  }

  void Finish(const RecordedCounters& counters, std::vector<std::uint8_t>& out) {
    if (frames_.empty()) PushFrame();
    if (inCall_) EndCall(counters.Comparisons, counters.Moves, counters.Swaps);
    inCall_ = false;
    bytes_.CopyTo(out);
  }

  std::uint64_t Calls() const { return calls_ + (inCall_ ? 1 : 0); }
  std::uint64_t Ended() const { return calls_; }
  std::vector<Frame>& Frames() { return frames_; }

  [[gnu::always_inline]] void Call(std::uint64_t w, std::uint64_t keys) {
    if (inCall_) [[likely]] {
      // Usually the call before counted what its op counts: the low bits this call
      // found are those expected, and the call before is coded in place.
      if (!synced_ && Lanes(w) == expected_ && events_ < kEventEscape) [[likely]] {
        bytes_.data[head_] = Byte(events_ << 4 | kImpliedCounters | TraceOpIndex(op_));
        const RecordedCounters implied = ImpliedCounters(op_);
        last_.Comparisons += implied.Comparisons;
        last_.Moves += implied.Moves;
        last_.Swaps += implied.Swaps;
        lastLanes_ = expected_;
        ++calls_;
        if ((calls_ & (interval_ - 1)) == 0) [[unlikely]]
          PushFrame();
      } else {
        EndCallFrom(w);
      }
    } else {
      PushFrame();  // the start, with what was drawn before the first call
      inCall_ = true;
      lastLanes_ = LanesOf(last_);
    }
    synced_ = false;
    events_ = 0;
    const TraceOp op = kTraceOps[w & 7];
    expected_ = (lastLanes_ + kImpliedLanes[w & 7]) & kLaneMask;
    const int a = EventA(w);
    const int b = EventB(w, keys);
    op_ = op;
    head_ = bytes_.size;
    Byte* const at = bytes_.data.get() + head_;
    PointerSink out{at + 1};
    if (HasPositions(op)) {
      Recording::KeyFrame::Places& last = places_;
      Byte* const placeAt = out.p++;
      std::uint8_t place;
      if (a == last.A) {
        place = 0;
      } else if (a == last.A + 1) {
        place = 1;
      } else if (a == last.A - 1) {
        place = 2;
      } else if (a == last.B) {
        place = 3;
      } else if (a == last.B + 1) {
        place = 4;
      } else if (a == last.B - 1) {
        place = 5;
      } else {
        place = kStepFollows;
        PutSigned(out, std::int64_t(a) - last.A);
      }
      const bool two = HasSecondPosition(op);
      if (two) {
        int code;
        if (b == a + 1) {
          code = 0;
        } else if (b == a - 1) {
          code = 1;
        } else if (b == last.B) {
          code = 2;
        } else if (b == last.B + 1) {
          code = 3;
        } else if (b == last.B - 1) {
          code = 4;
        } else if (b == a) {
          code = 5;
        } else if (b == last.A) {
          code = 7;
        } else {
          code = kStepFollows;
          PutSigned(out, std::int64_t(b) - a);
        }
        place |= std::uint8_t(code << 4);
      } else if (op == TraceOp::Write) {
        if (b == last.Read) {
        } else if (b == last.Buffered) {
          place |= 1 << 4;
        } else {
          place |= kKeyFollows << 4;
          PutSigned(out, b);
        }
      }
      *placeAt = Byte(place);
      last.A = a;
      if (two) last.B = b;
      // The keys as the calls before left them: the ones the call found.
      if (op == TraceOp::Read) last.Read = std::int32_t(std::uint32_t(keys));
      if (op == TraceOp::MoveToBuffer) last.Buffered = std::int32_t(std::uint32_t(keys >> 32));
    }
    *at = Byte(0);  // the call's byte, set at its end
    bytes_.size = std::size_t(out.p - bytes_.data.get());
  }

 private:
  // The counters' low bits in lanes of 16 bits: a step of one does not reach the next.
  static constexpr std::uint64_t kLaneMask = 0x1FF | 0x1FFull << 16 | 0xFFull << 32;
  static constexpr std::uint64_t kImpliedLanes[8] = {1, 1, 1ull << 32, 1ull << 16, 1ull << 16,
                                                     1ull << 16, 1ull << 16, 1ull << 16};
  static std::uint64_t Lanes(std::uint64_t w) { return ((w >> 38) & 0x1FF) | ((w >> 47) & 0x1FF) << 16 | (w >> 56) << 32; }
  static std::uint64_t LanesOf(const RecordedCounters& c) {
    return (std::uint64_t(c.Comparisons) & 0x1FF) | (std::uint64_t(c.Moves) & 0x1FF) << 16 |
           (std::uint64_t(c.Swaps) & 0xFF) << 32;
  }

  // The counters before the call of `w` from their low bits, on from those the call
  // before found or from the full ones at a chunk's start: the call before ended.
  [[gnu::noinline]] void EndCallFrom(std::uint64_t w) {
    const RecordedCounters base = synced_ ? sync_ : last_;
    const std::int64_t comparisons =
        base.Comparisons + std::int64_t(((w >> 38) - std::uint64_t(base.Comparisons)) & 0x1FF);
    const std::int64_t moves = base.Moves + std::int64_t(((w >> 47) - std::uint64_t(base.Moves)) & 0x1FF);
    const std::int64_t swaps = base.Swaps + std::int64_t(((w >> 56) - std::uint64_t(base.Swaps)) & 0xFF);
    EndCall(comparisons, moves, swaps);
    lastLanes_ = LanesOf(last_);
  }

  // The counters as the next call found them. The usual call is coded here in place;
  // the rest, and the key frames, out of the way.
  [[gnu::always_inline]] void EndCall(std::int64_t comparisons, std::int64_t moves, std::int64_t swaps) {
    const std::int64_t dc = comparisons - last_.Comparisons;
    const std::int64_t dm = moves - last_.Moves;
    const std::int64_t ds = swaps - last_.Swaps;
    last_.Comparisons = comparisons;
    last_.Moves = moves;
    last_.Swaps = swaps;
    const RecordedCounters implied = ImpliedCounters(op_);
    const auto op = std::uint8_t(TraceOpIndex(op_));
    if (dc == implied.Comparisons && dm == implied.Moves && ds == implied.Swaps && events_ < kEventEscape)
        [[likely]] {
      bytes_.data[head_] = Byte(events_ << 4 | kImpliedCounters | op);
    } else {
      EndUnusualCall(op, dc, dm, ds);
    }
    ++calls_;
    if ((calls_ & (interval_ - 1)) == 0) [[unlikely]]
      PushFrame();
  }

  // Seldom: the numbers go between the call's byte and the rest of its record.
  [[gnu::noinline]] void EndUnusualCall(std::uint8_t op, std::int64_t dc, std::int64_t dm, std::int64_t ds) {
    ByteSink& out = bytes_;
    const RecordedCounters implied = ImpliedCounters(op_);
    const bool plain = dc == implied.Comparisons && dm == implied.Moves && ds == implied.Swaps;
    std::uint8_t head = std::uint8_t(std::min(events_, kEventEscape) << 4 | op);
    std::vector<std::uint8_t> extra;
    if (plain) {
      head |= kImpliedCounters;
    } else {
      PutSigned(extra, dc);
      PutSigned(extra, dm);
      PutSigned(extra, ds);
    }
    if (events_ >= kEventEscape) PutNumber(extra, std::uint64_t(events_));
    out.data[head_] = Byte(head);
    out.Ensure(extra.size());
    Byte* after = out.data.get() + head_ + 1;
    std::memmove(after + extra.size(), after, out.size - head_ - 1);
    std::memcpy(after, extra.data(), extra.size());
    out.size += extra.size();
  }

  [[gnu::noinline]] void PushFrame() { frames_.push_back({calls_, bytes_.size, last_, places_}); }

  ByteSink bytes_;
  std::vector<Frame> frames_;
  Recording::KeyFrame::Places places_;
  RecordedCounters sync_;  // the counters in full at a chunk's start
  bool synced_ = false;
  std::uint64_t lastLanes_ = 0;  // last_ in lanes
  std::uint64_t expected_ = 0;   // the lanes the next call finds if this one counts as its op
  std::uint64_t calls_ = 0;  // calls ended
  std::uint64_t interval_ = 1;
  std::size_t head_ = 0;  // where the current call's byte stands
  TraceOp op_ = TraceOp::KeyCompare;
  int events_ = 0;
  bool inCall_ = false;
  RecordedCounters last_;  // after the last call ended
};

// The changes' stream: every change of a column's picture, in the order made.
class DrawCoder {
 public:
  struct Frame {
    std::size_t Offset = 0;
    int PreviousColumn = 0;
    std::vector<ColumnState> State;
    std::size_t KeyOffset = 0;
    std::uint64_t NextKeys = 0;  // the call of the next record in the keys' stream
    std::vector<std::int32_t> Keys;
  };

  explicit DrawCoder(Recording& r) : r_(r) {}

  // At the run's start, before its first call: the start picture.
  void Begin() {
    const int n = ColumnCount();
    r_.Columns = n;
    r_.Rows = RowCount();
    r_.Background = BgrToRgb(BackgroundColor());
    r_.Foreground = BgrToRgb(ForegroundColor());
    r_.Highlight = BgrToRgb(HighlightColor());
    r_.keyInterval_ = KeyIntervalFor(n);
    // ColumnColor's rule, taken once: the panel stays hidden through the run.
    lineColoured_ = IsCountingSortIndex(AlgorithmIndex) && !PanelVisible.load(std::memory_order_relaxed);
    r_.Start.assign(Elements.begin(), Elements.begin() + n);
    r_.startKeys_.assign(std::size_t(n), 0);
    r_.startRgb_.assign(std::size_t(n), 0);
    startKeys_ = r_.startKeys_.data();
    startRgb_ = r_.startRgb_.data();
    state_.assign(std::size_t(n), ColumnState{});
    std::fill(startBgr_.begin(), startBgr_.end(), 0xFFFFFFFF);
    for (int i = 0; i < n; ++i) {
      const TSortElement& e = Elements[std::size_t(i)];
      // Where start positions are not a permutation the later element wins; the byte
      // code then spells out what differs.
      if (e.StartPos < n) {
        r_.startKeys_[e.StartPos] = e.Key;
        r_.startRgb_[e.StartPos] = BgrToRgb(ColumnColor(Word(i)));
      }
      startBgr_[e.StartPos] = e.Color;
      state_[std::size_t(i)] = {e.Key, BgrToRgb(ColumnColor(Word(i))), e.StartPos, ColumnKind::Line};
    }
    interval_ = r_.keyInterval_;
    frames_.clear();
    bytes_.size = 0;
    keyBytes_.size = 0;
    inCall_ = false;
    ended_ = 0;
    previous_ = 0;
    keys_.resize(Elements.size());
    for (std::size_t i = 0; i < Elements.size(); ++i) keys_[i] = Elements[i].Key;
    lastKeys_ = 0;
  }

  void Reserve(std::uint64_t calls) { bytes_.Reserve(std::size_t(calls) * 3 + 64); }

  // Room for the changes of `words` words of events, made once a chunk.
  void Ensure(std::size_t words) { bytes_.Ensure(words * kLongestChange); }
  // The events, as RecordingWriter::Code hands them on.
  [[gnu::always_inline]] void Call(std::uint64_t w, std::uint64_t keys) {
    if (inCall_) [[likely]] {
      if ((++ended_ & (interval_ - 1)) == 0) [[unlikely]]
        PushFrame();
    } else {
      PushFrame();
      inCall_ = true;
    }
    // The columns the call's drawing refers to.
    const TraceOp op = kTraceOps[w & 7];
    const int a = EventA(w);
    const int b = EventB(w, keys);
    a_ = HasPositions(op) && op != TraceOp::MoveToBuffer ? a : -1;
    b_ = HasSecondPosition(op) ? b : -1;
    displaced_ = -1;
    if (HasPositions(op)) Keys(op, a, b, keys);
  }
  [[gnu::always_inline]] void ShortDraw(std::uint64_t w) {
    const auto start = std::uint16_t(w >> 20);
    Draw(DrawOp((w & 15) - kDrawEventKind), int((w >> 4) & 0xFFFF), start, std::int32_t(std::int64_t(w) >> 36),
         startBgr_[start]);
  }
  void LongDraw(const std::uint64_t* p) {
    const std::uint64_t w = p[0];
    Draw(DrawOp((w >> 4) & 7), int((w >> 8) & 0xFFFF), std::uint16_t(w >> 24), std::int32_t(std::uint32_t(p[1])),
         std::uint32_t(p[1] >> 32));
  }

  const std::uint32_t* StartColours() const { return startBgr_.data(); }

  void Finish(std::vector<std::uint8_t>& out, std::vector<std::uint8_t>& keysOut) {
    if (frames_.empty()) PushFrame();
    if (inCall_ && (++ended_ & (interval_ - 1)) == 0) PushFrame();
    inCall_ = false;
    bytes_.CopyTo(out);
    keyBytes_.CopyTo(keysOut);
  }

  std::vector<Frame>& Frames() { return frames_; }

 private:
  // Drawn before the first call: part of the start picture.
  void DrawBeforeCalls(DrawOp op, int c, std::int32_t key, std::uint32_t rgb, std::uint16_t start) {
    if (op == DrawOp::Line || op == DrawOp::LineOver) state_[std::size_t(c)] = {key, rgb, start, ColumnKind::Line};
    if (op == DrawOp::Blank) ApplyBlank(state_[std::size_t(c)]);
    if (op == DrawOp::Highlight) ApplyHighlight(state_[std::size_t(c)]);
  }

  // Everything the change needs is read into locals first: the bytes written through
  // a byte pointer would otherwise make the compiler load each again after every byte.
  [[gnu::always_inline]] void Draw(DrawOp op, int c, std::uint16_t start, std::int32_t key, std::uint32_t colour) {
    const int columns = r_.Columns;
    if (c >= columns) [[unlikely]]
      return;
    const std::uint32_t foreground = r_.Foreground;
    const std::uint32_t rgb = lineColoured_ ? foreground : BgrToRgb(colour);
    if (!inCall_) [[unlikely]] {
      DrawBeforeCalls(op, c, key, rgb, start);
      return;
    }
    ColumnState* const state = state_.data();
    ColumnState& s = state[std::size_t(c)];
    Byte* const headAt = bytes_.data.get() + bytes_.size;
    PointerSink out{headAt + 1};
    auto head = std::uint8_t(op);
    const int step = c - previous_;
    if (step == 1) {
      head |= 1 << 2;
    } else if (step == -1) {
      head |= 2 << 2;
    } else if (step == 0) {
      head |= 3 << 2;
    } else {
      PutSigned(out, step);
    }
    previous_ = c;
    switch (op) {
      case DrawOp::Line:
      case DrawOp::LineOver: {
        const int a = a_, b = b_;
        const auto holds = [&](int column) {
          return column >= 0 && column < columns && column != c && state[std::size_t(column)].Start == start;
        };
        const std::uint16_t was = s.Start;
        if (start == was) {
        } else if (start == displaced_) {
          head |= 1 << 4;
        } else if (holds(a) || holds(b)) {
          head |= 2 << 4;
          PutSigned(out, (holds(a) ? a : b) - c);
        } else {
          head |= 3 << 4;
          PutNumber(out, start);
        }
        const bool known = start < columns;
        if (!known || key != startKeys_[start]) {
          head |= 1 << 6;
          PutSigned(out, key);
        }
        if (!known || rgb != startRgb_[start]) {
          head |= 1 << 7;
          if (rgb == foreground) {
            out.push_back(0);
          } else {
            out.push_back(1);
            out.push_back(std::uint8_t(rgb >> 16));
            out.push_back(std::uint8_t(rgb >> 8));
            out.push_back(std::uint8_t(rgb));
          }
        }
        displaced_ = was;
        s = {key, rgb, start, ColumnKind::Line};
        break;
      }
      case DrawOp::Blank:
        ApplyBlank(s);
        break;
      case DrawOp::Highlight:
        ApplyHighlight(s);
        break;
    }
    *headAt = Byte(head);
    bytes_.size = std::size_t(out.p - bytes_.data.get());
  }

  // The keys the call finds against those the calls before left: where they differ
  // (an element changed without a call), a record in the keys' stream names them: the
  // calls since the last record, which keys, the keys.
  [[gnu::always_inline]] void Keys(TraceOp op, int a, int b, std::uint64_t found) {
    const std::uint64_t call = ended_;  // this call's number, from 0
    const std::size_t reach = std::size_t(std::max(a, HasSecondPosition(op) ? b : 0)) + 1;
    if (reach > keys_.size()) [[unlikely]]
      keys_.resize(reach, 0);
    std::int32_t* const k = keys_.data();
    const auto keyA = std::int32_t(std::uint32_t(found));
    const auto keyB = std::int32_t(std::uint32_t(found >> 32));
    const bool wrongA = TouchesElementAtA(op) && k[a] != keyA;
    const bool wrongB = TouchesElementAtB(op) && k[b] != keyB;
    if (wrongA || wrongB) [[unlikely]] {
      keyBytes_.Ensure(10 + 1 + 2 * 10);
      PointerSink out{keyBytes_.data.get() + keyBytes_.size};
      PutNumber(out, call - lastKeys_);
      lastKeys_ = call;
      out.push_back(std::uint8_t(int(wrongA) | int(wrongB) << 1));
      if (wrongA) PutSigned(out, keyA);
      if (wrongB) PutSigned(out, keyB);
      keyBytes_.size = std::size_t(out.p - keyBytes_.data.get());
      if (wrongA) k[a] = keyA;
      if (wrongB) k[b] = keyB;
    }
    switch (op) {
      case TraceOp::Swap: std::swap(k[a], k[b]); break;
      case TraceOp::Move: k[a] = k[b]; break;
      case TraceOp::Write: k[a] = b; break;
      default: break;
    }
  }

  [[gnu::noinline]] void PushFrame() {
    frames_.push_back({bytes_.size, previous_, state_, keyBytes_.size, lastKeys_, keys_});
  }

  Recording& r_;
  ByteSink bytes_;
  ByteSink keyBytes_;
  std::vector<std::int32_t> keys_;  // the key at every position, as the calls left them
  std::uint64_t lastKeys_ = 0;      // the call of the last record in the keys' stream
  std::vector<Frame> frames_;
  std::vector<ColumnState> state_;
  // The Color of each StartPos's element at the start, kept from one recording to the
  // next (one recording at a time).
  inline static std::vector<std::uint32_t> startBgr_ = std::vector<std::uint32_t>(std::size_t(1) << 16);
  std::uint64_t interval_ = 1;
  std::uint64_t ended_ = 0;  // calls ended
  int previous_ = 0;
  int a_ = -1, b_ = -1;
  int displaced_ = -1;
  bool inCall_ = false;
  bool lineColoured_ = false;  // every line in the line colour (the counting sorts)
  const std::int32_t* startKeys_ = nullptr;  // the recording's tables, as Begin left them
  const std::uint32_t* startRgb_ = nullptr;
};

class RecordingWriter {
 public:
  explicit RecordingWriter(Recording& r) : r_(r), draws_(r) {}

  void Begin() {
    draws_.Begin();
    calls_.Begin(r_.keyInterval_);
  }
  void Reserve(std::uint64_t calls) {
    calls_.Reserve(calls);
    draws_.Reserve(calls);
  }
  std::uint64_t Calls() const { return calls_.Calls(); }
  DrawCoder& Draws() { return draws_; }

  // The raw events from `p` to `end`, as the event buffer holds them.
  void Code(const std::uint64_t* p, const std::uint64_t* end) {
    calls_.Ensure(std::size_t(end - p));
    draws_.Ensure(std::size_t(end - p));
    while (p < end) {
      __builtin_prefetch(p + 512);  // the events come from memory, not from a cache
      const std::uint64_t w = p[0];
      const std::uint64_t kind = w & 15;
      if (kind < kDrawEventKind) {
        calls_.Call(w, p[1]);
        draws_.Call(w, p[1]);
        p += kCallEventWords;
      } else if (kind != kOtherEventKind) [[likely]] {
        calls_.Drawn();
        draws_.ShortDraw(w);
        p += kDrawEventWords;
      } else if (((w >> 4) & 7) == kCountersEvent) {
        calls_.Counted(p);
        p += kCountersWords;
      } else {
        calls_.Drawn();
        draws_.LongDraw(p);
        p += kLongDrawWords;
      }
    }
  }

  // The run's end: `counters` are the report's (its own stability check counted after).
  void Finish(const RecordedCounters& counters) {
    calls_.Finish(counters, r_.bytes_);
    draws_.Finish(r_.drawBytes_, r_.keyBytes_);
    r_.calls_ = calls_.Ended();
    std::vector<CallCoder::Frame>& c = calls_.Frames();
    std::vector<DrawCoder::Frame>& d = draws_.Frames();
    r_.keys_.clear();
    for (std::size_t i = 0; i < std::min(c.size(), d.size()); ++i) {
      r_.keys_.push_back({c[i].Call, c[i].Offset, d[i].Offset, c[i].Counters, d[i].PreviousColumn,
                          std::move(d[i].State), c[i].Last, std::move(d[i].Keys), d[i].KeyOffset,
                          d[i].NextKeys});
    }
  }

 private:
  Recording& r_;
  CallCoder calls_;
  DrawCoder draws_;
};

// --- replaying ---

RecordingCursor::RecordingCursor(const Recording& r) : r_(&r) {
  if (!r.keys_.empty()) {
    Load(r.keys_.front());
  } else {
    state_.assign(std::size_t(r.Columns), ColumnState{});
  }
}

void RecordingCursor::Load(const Recording::KeyFrame& key) {
  highlighted_.clear();
  call_ = key.Call;
  offset_ = key.Offset;
  drawOffset_ = key.DrawOffset;
  counters_ = key.Counters;
  previousColumn_ = key.PreviousColumn;
  state_ = key.State;
  places_ = key.Last;
  keys_ = key.Keys;
  keyOffset_ = key.KeyOffset;
  nextKeys_ = NextKeysAfter(key.NextKeys);
  last_ = {};
}

// The call of the keys' stream's next record, `last` that of the one before (0 at the
// start); past the stream's end no call.
std::uint64_t RecordingCursor::NextKeysAfter(std::uint64_t last) {
  if (keyOffset_ >= r_->keyBytes_.size()) return UINT64_MAX;
  const std::uint8_t* p = r_->keyBytes_.data() + keyOffset_;
  const std::uint64_t step = GetNumber(p);
  keyOffset_ = std::size_t(p - r_->keyBytes_.data());
  return last + step;
}

void RecordingCursor::ReadKeys(int a, int b) {
  const std::uint8_t* p = r_->keyBytes_.data() + keyOffset_;
  const std::uint8_t which = *p++;
  if (which & 1) keys_[std::size_t(a)] = std::int32_t(GetSigned(p));
  if (which & 2) keys_[std::size_t(b)] = std::int32_t(GetSigned(p));
  keyOffset_ = std::size_t(p - r_->keyBytes_.data());
  nextKeys_ = NextKeysAfter(nextKeys_);
}

bool RecordingCursor::Decode(std::vector<int>* changed) {
  if (AtEnd()) return false;
  const std::uint8_t* p = r_->bytes_.data() + offset_;
  const std::uint8_t head = *p++;
  const TraceOp op = kTraceOps[head & 7];
  int events = head >> 4;
  if (head & kImpliedCounters) {
    const RecordedCounters implied = ImpliedCounters(op);
    counters_.Comparisons += implied.Comparisons;
    counters_.Moves += implied.Moves;
    counters_.Swaps += implied.Swaps;
  } else {
    counters_.Comparisons += GetSigned(p);
    counters_.Moves += GetSigned(p);
    counters_.Swaps += GetSigned(p);
  }
  if (events == kEventEscape) events = int(GetNumber(p));
  last_ = {op, 0, 0, 0, 0};
  if (HasPositions(op)) {
    const std::uint8_t place = *p++;
    int a = 0;
    switch (place & 7) {
      case 0: a = places_.A; break;
      case 1: a = places_.A + 1; break;
      case 2: a = places_.A - 1; break;
      case 3: a = places_.B; break;
      case 4: a = places_.B + 1; break;
      case 5: a = places_.B - 1; break;
      default: a = int(places_.A + GetSigned(p)); break;
    }
    int b = 0;
    const int code = (place >> 4) & 7;
    if (HasSecondPosition(op)) {
      switch (code) {
        case 0: b = a + 1; break;
        case 1: b = a - 1; break;
        case 2: b = places_.B; break;
        case 3: b = places_.B + 1; break;
        case 4: b = places_.B - 1; break;
        case 5: b = a; break;
        case 7: b = places_.A; break;
        default: b = int(a + GetSigned(p)); break;
      }
    } else if (op == TraceOp::Write) {
      b = code == 0 ? places_.Read : code == 1 ? places_.Buffered : std::int32_t(GetSigned(p));
    }
    const std::size_t reach = std::size_t(std::max(a, HasSecondPosition(op) ? b : 0)) + 1;
    if (reach > keys_.size()) keys_.resize(reach, 0);
    if (call_ == nextKeys_) ReadKeys(a, b);
    last_.A = a;
    last_.B = b;
    if (TouchesElementAtA(op)) last_.KeyA = keys_[std::size_t(a)];
    if (TouchesElementAtB(op)) last_.KeyB = keys_[std::size_t(b)];
    if (op == TraceOp::Write) last_.KeyA = b;
    Recording::ApplyCall(op, a, b, keys_.data(), places_);
  }
  if (changed) changed->insert(changed->end(), highlighted_.begin(), highlighted_.end());
  highlighted_.clear();
  offset_ = std::size_t(p - r_->bytes_.data());
  p = r_->drawBytes_.data() + drawOffset_;
  int displaced = -1;
  for (int e = 0; e < events; ++e) {
    const std::uint8_t h = *p++;
    const auto draw = DrawOp(h & 3);
    int c = previousColumn_;
    switch ((h >> 2) & 3) {
      case 0: c += int(GetSigned(p)); break;
      case 1: c += 1; break;
      case 2: c -= 1; break;
      default: break;
    }
    previousColumn_ = c;
    ColumnState& s = state_[std::size_t(c)];
    if (changed) changed->push_back(c);
    if (draw == DrawOp::Line || draw == DrawOp::LineOver) {
      int start = s.Start;
      switch ((h >> 4) & 3) {
        case 0: break;
        case 1: start = displaced; break;
        case 2: start = state_[std::size_t(c + int(GetSigned(p)))].Start; break;
        default: start = int(GetNumber(p)); break;
      }
      const bool known = start < r_->Columns;
      std::int32_t key = known ? r_->startKeys_[std::size_t(start)] : 0;
      std::uint32_t rgb = known ? r_->startRgb_[std::size_t(start)] : 0;
      if (h & (1 << 6)) key = std::int32_t(GetSigned(p));
      if (h & (1 << 7)) {
        if (*p++ == 0) {
          rgb = r_->Foreground;
        } else {
          rgb = std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
          p += 3;
        }
      }
      displaced = s.Start;
      s = {key, rgb, std::uint16_t(start), ColumnKind::Line};
    } else if (draw == DrawOp::Blank) {
      ApplyBlank(s);
    } else {
      highlighted_.push_back(c);
      ApplyHighlight(s);
    }
  }
  drawOffset_ = std::size_t(p - r_->drawBytes_.data());
  ++call_;
  return true;
}

bool RecordingCursor::Step(std::vector<int>* changed) { return Decode(changed); }

void RecordingCursor::SeekTo(std::uint64_t k) {
  k = std::min(k, r_->Calls());
  if (r_->keys_.empty() || k == call_) return;
  // From the last key frame before call k (at it only for k = 0): call k itself is
  // replayed, and with it the pair it highlighted.
  const auto& keys = r_->keys_;
  const std::uint64_t before = k == 0 ? 0 : k - 1;
  auto it = std::upper_bound(keys.begin(), keys.end(), before,
                             [](std::uint64_t v, const Recording::KeyFrame& f) { return v < f.Call; });
  const Recording::KeyFrame& key = *std::prev(it);
  if (k < call_ || key.Call > call_) Load(key);
  while (call_ < k) Decode(nullptr);
}

bool RecordingCursor::CallChangesPicture(std::uint64_t k) const {
  if (k == 0 || k > r_->Calls()) return false;
  RecordingCursor c(*r_);
  c.SeekTo(k - 1);
  std::vector<int> changed;
  c.Step(&changed);
  return !changed.empty();
}

void RecordingCursor::StepToChange() {
  std::vector<int> changed;
  while (!AtEnd()) {
    changed.clear();
    Step(&changed);
    if (!changed.empty()) return;
  }
}

void RecordingCursor::StepBackToChange() {
  // Walks back key frame by key frame, replaying each interval once and remembering the
  // last call in it (before here) that drew.
  const std::uint64_t here = call_;
  if (here == 0) return;
  std::uint64_t from = here - 1;
  while (true) {
    const auto& keys = r_->keys_;
    auto it = std::upper_bound(keys.begin(), keys.end(), from,
                               [](std::uint64_t v, const Recording::KeyFrame& f) { return v < f.Call; });
    const Recording::KeyFrame& key = *std::prev(it);
    Load(key);
    std::optional<std::uint64_t> found;
    std::vector<int> changed;
    while (call_ < here) {
      changed.clear();
      Decode(&changed);
      if (!changed.empty() && call_ < here) found = call_;
    }
    if (found) {
      SeekTo(*found);
      return;
    }
    if (key.Call == 0) {
      SeekTo(0);
      return;
    }
    from = key.Call - 1;
  }
}

// --- running ---

namespace {

struct Session {
  RecordingWriter* writer = nullptr;
  const std::function<void(std::uint64_t, TraceOp, int, int)>* observer = nullptr;
  std::uint64_t calls = 0;
  std::uint64_t limit = 0;
  bool overLimit = false;
  bool captured = false;
  std::vector<TSortElement> end;
  const std::atomic<bool>* cancel = nullptr;
};
Session gSession;

bool Cancelled() { return gSession.cancel != nullptr && gSession.cancel->load(); }

void CountCall(TraceOp, int, int) {
  if (++gSession.calls > gSession.limit && !gSession.overLimit) {
    gSession.overLimit = true;
    AbortRequested = true;
  }
}

// Past the limit the run only counts on to its abort; nothing more is recorded.
void PastLimit() {
  gSession.overLimit = true;
  AbortRequested = true;
  gSession.calls = gSession.limit + 1;
  gTraceHook = &CountCall;
  gDrawHook = nullptr;
}

int UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return CPU_COUNT(&set);
}

// Waits for `ready` spinning, then yielding the core: the other side of the pipe runs
// on a core of its own and is seldom far behind, and a sleep and a wake-up would cost
// more than the wait. A long wait (a run held up) sleeps a little at a time.
template <typename Ready>
void WaitFor(Ready ready) {
  for (int spin = 0; !ready(); ++spin) {
    if (spin < 4096) {
#if defined(__x86_64__)
      __builtin_ia32_pause();
#endif
    } else if (spin < 65536) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  }
}

// The raw events handed from the run to the writer a chunk at a time. With threads of
// their own the two coders code the chunks before while the run fills the next (on two
// cores one thread codes both); they meet the run through counters once a chunk, never
// per event. The ring is larger than a core's cache, so that the run seldom writes a
// line a coder still holds.
class EventPipe {
 public:
  static constexpr std::size_t kChunkWords = std::size_t(1) << 13;  // 64 KiB
  static constexpr std::uint64_t kChunks = 32;
  // gEvents.End stands this far before a chunk's end: room for the event that reaches it.
  static constexpr std::size_t kSlack = 8;

  // `aside`: coded on a thread of its own, otherwise in the run's thread.
  EventPipe(RecordingWriter& writer, bool aside, std::uint64_t limit)
      : writer_(writer), aside_(aside), limit_(limit) {
    chunks_.assign(aside_ ? kChunks : 1, nullptr);
    used_.assign(chunks_.size(), 0);
    if (aside_) {
      try {
        coder_ = std::thread([this] { Work(); });
      } catch (const std::system_error&) {
        aside_ = false;  // no thread to be had: coded between the calls
        chunks_.assign(1, nullptr);
        used_.assign(1, 0);
      }
    }
  }
  ~EventPipe() { Close(); }

  // Points gEvents at a free chunk, with everything handed on before coded.
  void Open() {
    Drain();
    Take();
  }

  // gEvents.Full: the filled chunk to the writer, a free one to fill.
  void HandOn() {
    Give();
    Take();
    if (overLimit_.load(std::memory_order_relaxed)) PastLimit();
  }

  // Everything handed on and coded; the coders idle.
  void Drain() {
    if (filling_) Give();
    if (aside_) WaitFor([this] { return coded_.load(std::memory_order_acquire) == filled_; });
    gEvents = {};
  }

  void Close() {
    Drain();
    closing_.store(true, std::memory_order_release);
    if (coder_.joinable()) coder_.join();
  }

  bool OverLimit() const { return overLimit_.load(std::memory_order_relaxed); }

 private:
  std::uint64_t* Chunk(std::uint64_t n) { return chunks_[std::size_t(n % chunks_.size())]; }
  // The chunks are made as a run first needs them and kept for the next recording:
  // a short run maps few pages, a long one maps the ring once.
  std::uint64_t* Made(std::uint64_t n) {
    static std::vector<std::unique_ptr<std::uint64_t[]>> kept;
    const std::size_t i = std::size_t(n % chunks_.size());
    if (chunks_[i] == nullptr) {
      if (kept.size() <= i) kept.resize(i + 1);
      if (!kept[i]) kept[i].reset(new std::uint64_t[kChunkWords]);
      chunks_[i] = kept[i].get();
    }
    return chunks_[i];
  }

  void Give() {
    used_[std::size_t(filled_ % chunks_.size())] = std::size_t(gEvents.At - Chunk(filled_));
    filling_ = false;
    if (!aside_) {
      Code(filled_);
      ++filled_;
      return;
    }
    ++filled_;
#if defined(__x86_64__)
    __builtin_ia32_sfence();  // the events were stored past the caches
#endif
    published_.store(filled_, std::memory_order_release);
  }

  void Take() {
    if (aside_) WaitFor([this] { return filled_ - coded_.load(std::memory_order_acquire) < chunks_.size(); });
    std::uint64_t* base = Made(filled_);
    filling_ = true;
    // The counters in full first: the coder goes on from them.
    base[0] = kOtherEventKind | kCountersEvent << 4;
    base[1] = std::uint64_t(CompareCount.load(std::memory_order_relaxed));
    base[2] = std::uint64_t(MoveCount.load(std::memory_order_relaxed));
    base[3] = std::uint64_t(SwapCount.load(std::memory_order_relaxed));
    gEvents.At = base + kCountersWords;
    gEvents.End = base + (kChunkWords - kSlack);
    gEvents.Full = &FullHook;
  }

  void Code(std::uint64_t n) {
    const std::uint64_t* base = Chunk(n);
    writer_.Code(base, base + used_[std::size_t(n % chunks_.size())]);
    if (writer_.Calls() > limit_) overLimit_.store(true, std::memory_order_relaxed);
  }

  void Work() {
    std::uint64_t n = 0;
    while (true) {
      WaitFor([this, n] {
        return published_.load(std::memory_order_acquire) > n || closing_.load(std::memory_order_acquire);
      });
      if (published_.load(std::memory_order_acquire) <= n) return;
      Code(n);
      ++n;
      coded_.store(n, std::memory_order_release);
    }
  }

  static void FullHook();

  RecordingWriter& writer_;
  bool aside_;
  const std::uint64_t limit_;
  std::vector<std::uint64_t*> chunks_;
  std::vector<std::size_t> used_;  // the words each chunk holds, written before it is handed on
  std::uint64_t filled_ = 0;       // chunks the run filled
  bool filling_ = false;
  // Chunks handed on, and coded: each on a line of its own.
  alignas(64) std::atomic<std::uint64_t> published_{0};
  alignas(64) std::atomic<std::uint64_t> coded_{0};
  alignas(64) std::atomic<bool> closing_{false};
  std::atomic<bool> overLimit_{false};
  std::thread coder_;
};

EventPipe* gPipe = nullptr;
void EventPipe::FullHook() { gPipe->HandOn(); }

// With the request's observer, which sees each call before it is made.
void RecordObservedCall(TraceOp op, int a, int b) {
  (*gSession.observer)(gSession.calls, op, a, b);
  ++gSession.calls;
  PutTraceEvent(op, a, b);
}

void StopObserving() {
  gTraceHook = nullptr;
  gDrawHook = nullptr;
  gRoundEndHook = nullptr;
}

void OnRunStart() {
  // After the run has cleared the abort flag: a cancel set before it stops the run here,
  // one set after it raises the flag itself.
  if (Cancelled()) AbortRequested = true;
  gSession.calls = 0;
  if (gSession.writer) {
    gPipe->Open();
    gSession.writer->Begin();
    gEvents.StartColours = gSession.writer->Draws().StartColours();
    gTraceHook = gSession.observer ? &RecordObservedCall : &PutTraceEvent;
    gDrawHook = &PutDrawEvent;
  } else {
    gTraceHook = &CountCall;
  }
  // A repeating shuffle ends at the end of its first round, as in the batch tool.
  gRoundEndHook = [] { AbortRequested = true; };
}

// The report's return to the control panel: the result is kept instead of a new set.
void OnRebuild() {
  StopObserving();
  if (!gSession.captured) {
    gSession.captured = true;
    gSession.end.assign(Elements.begin(), Elements.begin() + ColumnCount());
  }
}

void RunOnce(const RecordingRequest& q, HeadlessHost& host) {
  if (q.Prepare) {
    q.Prepare();
  } else {
    Ctl.SpinEdit2.SetValue(q.Columns);
    Ctl.SpinEdit3.SetValue(q.Rows);
    SizeElementArrays(Word(q.Columns));
    std::copy(q.StartSet.begin(), q.StartSet.end(), Elements.begin());
  }
  ChooseCatalogueEntry(q.Entry);
  UpdateStabilityBoxes(/*includeGlobal=*/true);
  if (!q.Prepare) SetRandomState(q.RandomState);
  host.Messages.clear();
  gSession.captured = false;
  gSession.overLimit = false;
  gSession.calls = 0;
  SetStartSetRebuildHook(&OnRebuild);
  SetRunStartObserver(&OnRunStart);
  Button2Click();
  StopObserving();
  SetRunStartObserver(nullptr);
  InitRunLayer();
  if (!gSession.captured) {
    gSession.captured = true;
    gSession.end.assign(Elements.begin(), Elements.begin() + ColumnCount());
  }
}

std::string TooLong(int entry, std::uint64_t limit) {
  return "Eintrag " + std::to_string(entry) + " braucht mehr als " +
         GermanGrouped(std::int64_t(limit)) +
         " Schritte; so lange Läufe zeichnet das Studio nicht auf. Bitte eine kleinere Menge wählen.";
}

}  // namespace

std::uint64_t CountEntryCalls(const RecordingRequest& request, HeadlessHost& host,
                              std::uint64_t limit) {
  gSession = Session{};
  gSession.limit = limit;
  gSession.cancel = request.Cancel;
  RunOnce(request, host);
  return gSession.calls;
}

RecordingResult RecordEntry(const RecordingRequest& request, HeadlessHost& host) {
  RecordingResult out;
  out.CountedCalls = CountEntryCalls(request, host, request.CallLimit);
  if (Cancelled()) return out;
  if (gSession.overLimit) {
    out.Refusal = TooLong(request.Entry, request.CallLimit);
    return out;
  }
  Recording r;
  r.Entry = request.Entry;
  RecordingWriter writer(r);
  writer.Reserve(out.CountedCalls);
  gSession = Session{};
  gSession.limit = request.CallLimit;
  gSession.writer = &writer;
  gSession.observer = request.Observer ? &request.Observer : nullptr;
  gSession.cancel = request.Cancel;
  const auto started = std::chrono::steady_clock::now();
  {
    EventPipe pipe(writer, request.CodeOnOtherCore && UsableCores() > 1, request.CallLimit);
    gPipe = &pipe;
    RunOnce(request, host);
    pipe.Close();
    gPipe = nullptr;
    if (pipe.OverLimit()) gSession.overLimit = true;
  }
  out.RecordingSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  gSession.writer = nullptr;
  if (Cancelled()) return out;
  if (gSession.overLimit) {
    // A parallel run may take longer the second time: never a part shown as the whole.
    out.Refusal = TooLong(request.Entry, request.CallLimit);
    return out;
  }
  r.Refused = RunRefused || !host.Messages.empty();
  r.Messages = host.Messages;
  r.Outcome = LastRunOutcome;
  RecordedCounters end = CountersNow();
  if (!RunRefused) end = {LastRunOutcome.Comparisons, LastRunOutcome.Moves, LastRunOutcome.Swaps};
  writer.Finish(end);
  r.Result = gSession.end;
  out.Recorded = std::move(r);
  return out;
}

std::string GermanGrouped(std::int64_t value) {
  const bool negative = value < 0;
  std::string digits = std::to_string(negative ? -value : value);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += '.';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

}  // namespace ord
