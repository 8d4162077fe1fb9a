// Recording a run through the engine's observers, and replaying it.

#include "run/recording.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>
#include <memory>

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
// A call: one byte, bits 0-1 the comparisons it counted (3: the three counters follow
// as numbers), bit 2 one move, bit 3 one swap, bits 4-7 the number of picture changes
// (15: the number follows). Then the changes, each a byte: bits 0-1 the DrawOp, bits
// 2-3 the column (0: a signed step from the column of the change before follows; 1: the
// next column; 2: the one before; 3: the same), bits 4-5 for a line the element
// drawn (0: the one that stood there; 1: the one the change before moved away; 2: the
// one in the column a signed step away, which follows; 3: its StartPos follows), bit 6
// a key other than the element's start key follows, bit 7 a colour other than the
// element's follows (a byte 0: the line colour, 1: three bytes RGB).

constexpr int kCompareEscape = 3;
constexpr int kEventEscape = 15;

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
struct ByteSink {
  std::unique_ptr<std::uint8_t[]> data;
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
    std::unique_ptr<std::uint8_t[]> bigger(new std::uint8_t[n]);  // left unset: pages come as used
    if (size) std::memcpy(bigger.get(), data.get(), size);
    data = std::move(bigger);
    capacity = n;
  }
  void push_back(std::uint8_t b) { data[size++] = b; }
};
// Bytes written at a pointer into room made before.
struct PointerSink {
  std::uint8_t* p;
  void push_back(std::uint8_t b) { *p++ = b; }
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
// The most bytes one change takes: its byte, three numbers of up to 10 bytes, a colour.
constexpr std::size_t kLongestChange = 1 + 3 * 10 + 4;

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
  // A key frame costs 12 bytes a column: one every 6 x columns calls (at least 16384)
  // keeps them at 2 bytes a call.
  return std::bit_ceil(std::max<std::uint64_t>(16384, std::uint64_t(columns) * 6));
}

RecordedCounters CountersNow() {
  return {CompareCount.load(std::memory_order_relaxed), MoveCount.load(std::memory_order_relaxed),
          SwapCount.load(std::memory_order_relaxed)};
}

}  // namespace

std::size_t Recording::Bytes() const {
  std::size_t n = bytes_.size();
  for (const KeyFrame& k : keys_) n += k.State.size() * sizeof(ColumnState) + sizeof(KeyFrame);
  return n;
}

// --- writing ---

class RecordingWriter {
 public:
  explicit RecordingWriter(Recording& r) : r_(r) {}

  // At the run's start, after its first drawing: the start picture.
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
    for (int i = 0; i < n; ++i) {
      const TSortElement& e = Elements[std::size_t(i)];
      // Where start positions are not a permutation the later element wins; the byte
      // code then spells out what differs.
      if (e.StartPos < n) {
        r_.startKeys_[e.StartPos] = e.Key;
        r_.startRgb_[e.StartPos] = BgrToRgb(ColumnColor(Word(i)));
      }
      state_[std::size_t(i)] = {e.Key, BgrToRgb(ColumnColor(Word(i))), e.StartPos, ColumnKind::Line};
    }
    last_ = CountersNow();
  }

  void Reserve(std::uint64_t calls) { bytes_.Reserve(std::size_t(calls) * 4 + 64); }

  [[gnu::always_inline]] void Call(TraceOp op, int a, int b) {
    if (inCall_) [[likely]] {
      EndCall(CompareCount.load(std::memory_order_relaxed), MoveCount.load(std::memory_order_relaxed),
              SwapCount.load(std::memory_order_relaxed));
    } else {
      PushKeyFrame();  // the start picture, with what was drawn before the first call
      inCall_ = true;
    }
    events_ = 0;
    bytes_.Ensure(1);
    head_ = bytes_.size;
    bytes_.push_back(0);  // the call's byte, set at its end
    displaced_ = -1;
    switch (op) {
      case TraceOp::VisibleCompare:
      case TraceOp::Swap:
      case TraceOp::Move:
      case TraceOp::MoveToBuffer:
        a_ = a;
        b_ = b;
        break;
      case TraceOp::Read:
      case TraceOp::Write:
        a_ = a;
        b_ = -1;
        break;
      default:
        a_ = b_ = -1;
    }
  }

  // Drawn before the first call: part of the start picture.
  void DrawBeforeCalls(DrawOp op, int c) {
    if (c < 0 || c >= r_.Columns) return;
    if (op == DrawOp::Line || op == DrawOp::LineOver) Restate(c);
    if (op == DrawOp::Blank) ApplyBlank(state_[std::size_t(c)]);
    if (op == DrawOp::Highlight) ApplyHighlight(state_[std::size_t(c)]);
  }

  // Everything the change needs is read into locals first: the bytes written through
  // a byte pointer would otherwise make the compiler load each again after every byte.
  [[gnu::always_inline]] void Draw(DrawOp op, int c) {
    const int columns = r_.Columns;
    if (unsigned(c) >= unsigned(columns)) [[unlikely]]
      return;
    bytes_.Ensure(kLongestChange);
    ColumnState* const state = state_.data();
    ColumnState& s = state[std::size_t(c)];
    std::uint8_t* const headAt = bytes_.data.get() + bytes_.size;
    PointerSink out{headAt + 1};
    std::uint8_t head = std::uint8_t(op);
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
        const TSortElement& e = Elements[std::size_t(c)];
        const std::uint16_t start = e.StartPos;
        const std::int32_t key = e.Key;
        const std::uint32_t foreground = r_.Foreground;
        const std::uint32_t rgb = lineColoured_ ? foreground : BgrToRgb(e.Color);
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
    *headAt = head;
    bytes_.size = std::size_t(out.p - bytes_.data.get());
    ++events_;
  }

  // The run's end: `counters` are the report's (its own stability check counted after).
  void Finish(const RecordedCounters& counters) {
    if (r_.keys_.empty()) PushKeyFrame();
    if (inCall_) EndCall(counters.Comparisons, counters.Moves, counters.Swaps);
    inCall_ = false;
    r_.bytes_.assign(bytes_.data.get(), bytes_.data.get() + bytes_.size);
  }

  std::uint64_t Calls() const { return r_.calls_ + (inCall_ ? 1 : 0); }

 private:
  // The counters read one by one: a copy of the three as one struct would wait for
  // the stores before it and cost more than the rest of the call. The usual call is
  // coded here in place; the rest, and the key frames, out of the way.
  [[gnu::always_inline]] void EndCall(std::int64_t comparisons, std::int64_t moves, std::int64_t swaps) {
    const std::int64_t dc = comparisons - last_.Comparisons;
    const std::int64_t dm = moves - last_.Moves;
    const std::int64_t ds = swaps - last_.Swaps;
    last_.Comparisons = comparisons;
    last_.Moves = moves;
    last_.Swaps = swaps;
    if (std::uint64_t(dc) < kCompareEscape && std::uint64_t(dm) < 2 && std::uint64_t(ds) < 2 &&
        events_ < kEventEscape) [[likely]] {
      bytes_.data[head_] = std::uint8_t(events_ << 4 | dc | dm << 2 | ds << 3);
    } else {
      EndUnusualCall(dc, dm, ds);
    }
    ++r_.calls_;
    if ((r_.calls_ & (r_.keyInterval_ - 1)) == 0) [[unlikely]]
      PushKeyFrame();
  }

  // Seldom: the numbers go between the call's byte and its changes.
  [[gnu::noinline]] void EndUnusualCall(std::int64_t dc, std::int64_t dm, std::int64_t ds) {
    ByteSink& out = bytes_;
    const bool plain = dc >= 0 && dc < kCompareEscape && (dm == 0 || dm == 1) && (ds == 0 || ds == 1);
    std::uint8_t head = std::uint8_t(std::min(events_, kEventEscape) << 4);
    std::vector<std::uint8_t> extra;
    if (plain) {
      head |= std::uint8_t(dc | (dm << 2) | (ds << 3));
    } else {
      head |= kCompareEscape;
      PutSigned(extra, dc);
      PutSigned(extra, dm);
      PutSigned(extra, ds);
    }
    if (events_ >= kEventEscape) PutNumber(extra, std::uint64_t(events_));
    out.data[head_] = head;
    out.Ensure(extra.size());
    std::uint8_t* after = out.data.get() + head_ + 1;
    std::memmove(after + extra.size(), after, out.size - head_ - 1);
    std::memcpy(after, extra.data(), extra.size());
    out.size += extra.size();
  }

  void Restate(int c) {
    const TSortElement& e = Elements[std::size_t(c)];
    state_[std::size_t(c)] = {e.Key, BgrToRgb(ColumnColor(Word(c))), e.StartPos, ColumnKind::Line};
  }

  [[gnu::noinline]] void PushKeyFrame() {
    r_.keys_.push_back({r_.calls_, bytes_.size, last_, previous_, state_});
  }

  Recording& r_;
  ByteSink bytes_;  // the call records, handed to the recording at the end
  std::vector<ColumnState> state_;
  std::size_t head_ = 0;  // where the current call's byte stands
  int events_ = 0;
  int previous_ = 0;
  int a_ = -1, b_ = -1;
  int displaced_ = -1;
  bool inCall_ = false;
  bool lineColoured_ = false;  // every line in the line colour (the counting sorts)
  const std::int32_t* startKeys_ = nullptr;  // the recording's tables, as Begin left them
  const std::uint32_t* startRgb_ = nullptr;
  RecordedCounters last_;  // after the last call ended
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
  counters_ = key.Counters;
  previousColumn_ = key.PreviousColumn;
  state_ = key.State;
}

bool RecordingCursor::Decode(std::vector<int>* changed, bool apply) {
  if (AtEnd()) return false;
  const std::uint8_t* p = r_->bytes_.data() + offset_;
  const std::uint8_t head = *p++;
  int events = head >> 4;
  if ((head & 3) == kCompareEscape) {
    counters_.Comparisons += GetSigned(p);
    counters_.Moves += GetSigned(p);
    counters_.Swaps += GetSigned(p);
  } else {
    counters_.Comparisons += head & 3;
    counters_.Moves += (head >> 2) & 1;
    counters_.Swaps += (head >> 3) & 1;
  }
  if (events == kEventEscape) events = int(GetNumber(p));
  if (changed) changed->insert(changed->end(), highlighted_.begin(), highlighted_.end());
  highlighted_.clear();
  int displaced = -1;
  for (int e = 0; e < events; ++e) {
    const std::uint8_t h = *p++;
    const auto op = DrawOp(h & 3);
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
    if (op == DrawOp::Line || op == DrawOp::LineOver) {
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
      if (apply) s = {key, rgb, std::uint16_t(start), ColumnKind::Line};
    } else if (op == DrawOp::Blank) {
      if (apply) ApplyBlank(s);
    } else {
      highlighted_.push_back(c);
      if (apply) ApplyHighlight(s);
    }
  }
  offset_ = std::size_t(p - r_->bytes_.data());
  ++call_;
  return true;
}

bool RecordingCursor::Step(std::vector<int>* changed) { return Decode(changed, true); }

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
  while (call_ < k) Decode(nullptr, true);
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
      Decode(&changed, true);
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
  const std::function<void(std::uint64_t)>* observer = nullptr;
  std::optional<Recording>* result = nullptr;
  std::uint64_t calls = 0;
  std::uint64_t limit = 0;
  bool overLimit = false;
  bool captured = false;
  std::vector<TSortElement> end;
};
Session gSession;

void CountCall(TraceOp, int, int) {
  if (++gSession.calls > gSession.limit && !gSession.overLimit) {
    gSession.overLimit = true;
    AbortRequested = true;
  }
}

void RecordDraw(DrawOp op, int column) { gSession.writer->Draw(op, column); }

// Past the limit the run only counts on to its abort; nothing more is recorded.
[[gnu::noinline]] void PastLimit() {
  gSession.overLimit = true;
  AbortRequested = true;
  gTraceHook = &CountCall;
  gDrawHook = nullptr;
}

void RecordCall(TraceOp op, int a, int b) {
  if (++gSession.calls > gSession.limit) [[unlikely]] {
    PastLimit();
    return;
  }
  gSession.writer->Call(op, a, b);
}

// With the request's observer, which sees each call before it is made.
void RecordObservedCall(TraceOp op, int a, int b) {
  (*gSession.observer)(gSession.calls);
  RecordCall(op, a, b);
}

// The first call: from here the drawing goes into the calls' records.
void RecordFirstCall(TraceOp op, int a, int b) {
  gTraceHook = gSession.observer ? &RecordObservedCall : &RecordCall;
  gDrawHook = &RecordDraw;
  gTraceHook(op, a, b);
}

void RecordDrawBeforeCalls(DrawOp op, int column) { gSession.writer->DrawBeforeCalls(op, column); }

void StopObserving() {
  gTraceHook = nullptr;
  gDrawHook = nullptr;
  gRoundEndHook = nullptr;
}

void OnRunStart() {
  gSession.calls = 0;
  if (gSession.writer) {
    gSession.writer->Begin();
    gTraceHook = &RecordFirstCall;
    gDrawHook = &RecordDrawBeforeCalls;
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
  RunOnce(request, host);
  return gSession.calls;
}

RecordingResult RecordEntry(const RecordingRequest& request, HeadlessHost& host) {
  RecordingResult out;
  out.CountedCalls = CountEntryCalls(request, host, request.CallLimit);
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
  const auto started = std::chrono::steady_clock::now();
  RunOnce(request, host);
  out.RecordingSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  gSession.writer = nullptr;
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
