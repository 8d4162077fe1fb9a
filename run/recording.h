#pragma once
// A run kept for replay: for every counted primitive call k = 0..N, the picture the
// processing window shows after call k and the counters after it. The studio records
// each chosen entry headless, one run at a time (the engine's state is global), and
// replays the recordings side by side.
//
// A recording is two byte streams: one record per call (its operation and positions,
// the counters it added, the number of column pictures it changed) and the changes of
// the pictures, each coded against the state before it (the call before's positions,
// the element that stood there, the one the same call moved away, the one in the call's
// other column), so that a swap or move costs a few bytes. The two are written apart,
// each on a core of its own where there are enough. The keys of the elements a call touches follow from the
// calls before it; where an element changed without a call the record names its key.
// Every so many calls the whole state is kept as a key frame, from which a seek replays
// at most one interval.

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/report.h"
#include "engine/trace.h"
#include "engine/types.h"

namespace ord {

class HeadlessHost;

// The longest run the studio records.
inline constexpr std::uint64_t kRecordingCallLimit = 100'000'000;

// What a column shows: the line of Key (height |Key|) in Rgb from the bottom row up, the
// column lifted by "richtiges Bewegen" (background above the bottom row) or highlighted
// as one of a compared pair. Start is the StartPos of the element drawn there last.
enum class ColumnKind : std::uint8_t { Line, Lifted, HighlightOverLine, HighlightOverLifted };
struct ColumnState {
  std::int32_t Key = 0;
  std::uint32_t Rgb = 0;  // 0x00RRGGBB
  std::uint16_t Start = 0;
  ColumnKind Kind = ColumnKind::Line;
};

struct RecordedCounters {
  std::int64_t Comparisons = 0, Moves = 0, Swaps = 0;
  bool operator==(const RecordedCounters&) const = default;
};

// A recorded call as the trace gives it, with the keys of the elements it touched:
// KeyA, KeyB those at A and B before the call where the op touches an element there
// (TouchesElementAtA/B), a write's KeyA the key it leaves at A (B is that key too).
struct RecordedCall {
  TraceOp Op = TraceOp::KeyCompare;
  int A = 0, B = 0;
  std::int32_t KeyA = 0, KeyB = 0;
  bool operator==(const RecordedCall&) const = default;
};

class Recording {
 public:
  int Entry = 0;
  int Columns = 0, Rows = 0;
  std::uint32_t Background = 0, Foreground = 0, Highlight = 0;  // 0x00RRGGBB
  // The run as the report left it: figures, text; a refused run has no recording.
  RunOutcome Outcome;
  bool Refused = false;
  std::vector<std::string> Messages;  // what the host showed besides the report
  std::vector<TSortElement> Start, Result;

  std::uint64_t Calls() const { return calls_; }
  // Bytes of the call records and of the key frames.
  std::size_t Bytes() const;
  std::uint64_t KeyInterval() const { return keyInterval_; }

 private:
  friend class RecordingWriter;
  friend class CallCoder;
  friend class DrawCoder;
  friend class RecordingCursor;
  struct KeyFrame {
    std::uint64_t Call = 0;
    std::size_t Offset = 0, DrawOffset = 0;  // in the calls' and in the changes' stream
    RecordedCounters Counters;
    int PreviousColumn = 0;
    std::vector<ColumnState> State;
    struct Places {
      int A = 0, B = 0;           // the last call's positions
      std::int32_t Read = 0;      // the key last read
      std::int32_t Buffered = 0;  // the key last moved to the buffer
    } Last;
    std::vector<std::int32_t> Keys;  // the key at every position of the element array
    std::size_t KeyOffset = 0;       // in the keys' stream, after the call of NextKeys
    std::uint64_t NextKeys = 0;      // the call of the keys' stream's record before
  };
  static void ApplyCall(TraceOp op, int a, int b, std::int32_t* keys, KeyFrame::Places& last);
  std::vector<std::int32_t> startKeys_;
  std::vector<std::uint32_t> startRgb_;
  std::vector<std::uint8_t> bytes_;      // the calls
  std::vector<std::uint8_t> drawBytes_;  // the changes of their pictures
  std::vector<std::uint8_t> keyBytes_;   // the keys that changed without a call
  std::vector<KeyFrame> keys_;
  std::uint64_t calls_ = 0;
  std::uint64_t keyInterval_ = 1;
};

// A replay position in a recording: the picture and counters after call Call().
class RecordingCursor {
 public:
  explicit RecordingCursor(const Recording& r);
  std::uint64_t Call() const { return call_; }
  const std::vector<ColumnState>& State() const { return state_; }
  const RecordedCounters& Counters() const { return counters_; }
  // Call Call() itself: its op, positions and keys (after a step or a seek to it).
  const RecordedCall& LastCall() const { return last_; }
  bool AtEnd() const { return call_ >= r_->Calls(); }
  // The columns that call Call() highlighted as a compared pair: the window shows them
  // highlighted while it waits at that call, though the call restores them before it
  // returns. Drawn highlighted on top of State().
  const std::vector<int>& Highlighted() const { return highlighted_; }
  // Goes to call k (clamped to 0..N): from the nearest key frame at or before it, or
  // on from here when that is nearer.
  void SeekTo(std::uint64_t k);
  // One call forward; false at the end. `changed` (when given) receives the columns
  // the call drew and those the call before it had highlighted.
  bool Step(std::vector<int>* changed = nullptr);
  // Forward to the next call that changes the picture (or the end).
  void StepToChange();
  // Back to the last call before this one that changed the picture (or 0).
  void StepBackToChange();
  // Whether call k (1..N) changes the picture.
  bool CallChangesPicture(std::uint64_t k) const;

 private:
  void Load(const Recording::KeyFrame& key);
  bool Decode(std::vector<int>* changed);
  std::uint64_t NextKeysAfter(std::uint64_t last);
  void ReadKeys(int a, int b);
  const Recording* r_;
  std::uint64_t call_ = 0;
  std::size_t offset_ = 0, drawOffset_ = 0;
  RecordedCounters counters_;
  int previousColumn_ = 0;
  std::vector<ColumnState> state_;
  Recording::KeyFrame::Places places_;
  std::vector<std::int32_t> keys_;
  std::size_t keyOffset_ = 0;
  std::uint64_t nextKeys_ = UINT64_MAX;  // the next call that finds keys changed without a call
  RecordedCall last_;
  std::vector<int> highlighted_;
};

// What to run: the entry on a start set of columns x rows, from the random state the
// set was built with. The controls (display options, parameters, run boxes) are taken
// as they stand. Runs on `host`, which must be the current host.
struct RecordingRequest {
  RecordingRequest() = default;
  RecordingRequest(int entry, std::vector<TSortElement> startSet, int columns, int rows,
                   std::uint64_t randomState, std::uint64_t callLimit = kRecordingCallLimit)
      : Entry(entry), StartSet(std::move(startSet)), Columns(columns), Rows(rows),
        RandomState(randomState), CallLimit(callLimit) {}

  int Entry = 0;
  std::vector<TSortElement> StartSet;
  int Columns = 0, Rows = 0;
  std::uint64_t RandomState = 0;
  std::uint64_t CallLimit = kRecordingCallLimit;
  // Where given, puts the program into the state of a fresh start with the start set
  // built, before each run of the recording (the counting one and the recorded one), so
  // that no run sees what one before it left behind; the four fields above then only
  // describe that set. Without it they are laid into the running program.
  std::function<void()> Prepare;
  // Where given: once it is set, every run of the recording that starts stops at once
  // (and one under way stops when the setter raises AbortRequested after it), and
  // nothing is recorded.
  const std::atomic<bool>* Cancel = nullptr;
  // Called at every counted call of the recorded run, before it is made, with the
  // number of calls made before it and the call as the trace gives it (the tests look
  // at the set there).
  std::function<void(std::uint64_t, TraceOp, int, int)> Observer;
  // The run's events are coded on a thread of their own where more than one core is
  // usable, while the run goes on; otherwise between its calls.
  bool CodeOnOtherCore = true;
};

struct RecordingResult {
  std::optional<Recording> Recorded;
  std::string Refusal;  // German, one message, when nothing was recorded
  std::uint64_t CountedCalls = 0;  // the silent first run's length
  double RecordingSeconds = 0;     // the recorded run's wall time
};

// Counts the run's calls in a silent first run; refuses a run longer than the limit;
// then records it. A cancelled request gives neither a recording nor a refusal. Leaves
// the run layer's start observer unset and its start-set rebuild as InitRunLayer sets it.
RecordingResult RecordEntry(const RecordingRequest& request, HeadlessHost& host);

// The run once without recording (the silent count, and the benchmarks' measure):
// its number of calls, or more than `limit` when it was stopped there.
std::uint64_t CountEntryCalls(const RecordingRequest& request, HeadlessHost& host,
                              std::uint64_t limit);

// 12345 as "12.345".
std::string GermanGrouped(std::int64_t value);

}  // namespace ord
