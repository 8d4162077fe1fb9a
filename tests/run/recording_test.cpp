// Recordings replayed: at the end they give the batch run's result and counters, and
// after call k the set as it stood after k calls of the run, for every catalogue entry.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>
#include <sstream>

#include "engine/catalogue.h"
#include "engine/controls.h"
#include "engine/run_state.h"
#include "parallel/entries.h"
#include "batch/batch.h"
#include "run/dispatch.h"
#include "run/recording.h"
#include "batch/call_keys.h"

namespace ord {
namespace {

// The bogosorts cost n! and more.
const std::map<int, int> kColumns = {{27, 6}, {29, 6}, {31, 6}, {32, 6}};
constexpr int kDefaultColumns = 32;

struct Snapshot {
  std::vector<std::pair<int, int>> Set;  // key, start position per column
  RecordedCounters Counters;
};

std::vector<std::pair<int, int>> SetOf(const std::vector<TSortElement>& v) {
  std::vector<std::pair<int, int>> out;
  for (const TSortElement& e : v) out.emplace_back(e.Key, e.StartPos);
  return out;
}

std::vector<std::pair<int, int>> SetOf(const std::vector<ColumnState>& v) {
  std::vector<std::pair<int, int>> out;
  for (const ColumnState& c : v) out.emplace_back(c.Key, c.Start);
  return out;
}

nlohmann::json BatchRun(const BatchOptions& o) {
  BatchOptions withKeys = o;
  withKeys.keys = true;
  withKeys.quiet = true;
  std::ostringstream out, err, trace;
  RunParsedBatch(withKeys, out, err, trace);
  return nlohmann::json::parse(out.str());
}

struct Recorded {
  RecordingResult Result;
  std::map<std::uint64_t, Snapshot> Seen;  // the set after k calls, for a few k
};

Recorded Record(const BatchOptions& o, const std::vector<std::uint64_t>& at) {
  std::ostringstream err;
  std::optional<BatchStartSet> set = PrepareBatchStartSet(o, err);
  EXPECT_TRUE(set) << err.str();
  Recorded out;
  RecordingRequest q{o.entries.front(), set->Elements, set->Columns, set->Rows, set->RandomState};
  q.Prepare = [&o] {
    std::ostringstream told;
    PrepareBatchStartSet(o, told);
  };
  // A parallel run's set is only looked at in the end: its workers' calls come while the
  // main thread changes the set.
  const bool parallel = IsParallelEntry(Word(o.entries.front()));
  q.Observer = [&, parallel](std::uint64_t k, TraceOp, int, int) {
    if (parallel || std::find(at.begin(), at.end(), k) == at.end()) return;
    out.Seen[k] = {SetOf(std::vector<TSortElement>(Elements.begin(), Elements.begin() + ColumnCount())),
                   {CompareCount, MoveCount, SwapCount}};
  };
  out.Result = RecordEntry(q, *set->Host);
  return out;
}

void CheckEntry(const BatchOptions& o, const char* what) {
  const int entry = o.entries.front();
  SCOPED_TRACE(std::string(what) + ", entry " + std::to_string(entry));
  const nlohmann::json batch = BatchRun(o);
  Recorded rec = Record(o, {1, 2, 3, 5, 10, 40, 100, 333});
  ASSERT_TRUE(rec.Result.Recorded) << rec.Result.Refusal;
  const Recording& r = *rec.Result.Recorded;
  if (r.Refused) return;
  RecordingCursor cursor(r);
  cursor.SeekTo(r.Calls());
  ASSERT_TRUE(cursor.AtEnd());
  const bool parallel = IsParallelEntry(Word(entry));
  // Threads make other calls each time, and the skip list's level draws go on from the
  // run before in the same process: their figures differ between runs.
  if (!parallel) {
    EXPECT_EQ(cursor.Counters().Comparisons, batch["comparisons"].get<std::int64_t>());
    EXPECT_EQ(cursor.Counters().Moves, batch["moves"].get<std::int64_t>());
    EXPECT_EQ(cursor.Counters().Swaps, batch["swaps"].get<std::int64_t>());
    std::vector<std::pair<int, int>> result;
    for (const auto& pair : batch["result"]) result.emplace_back(pair[0].get<int>(), pair[1].get<int>());
    EXPECT_EQ(SetOf(cursor.State()), result);
  }
  EXPECT_EQ(cursor.Counters(), (RecordedCounters{r.Outcome.Comparisons, r.Outcome.Moves, r.Outcome.Swaps}));
  EXPECT_EQ(SetOf(cursor.State()), SetOf(r.Result));
  if (parallel) return;  // a worker's drawing may come after the next call is made
  for (std::uint64_t k : {1, 2, 3, 5, 10, 40, 100, 333}) {
    if (k < r.Calls()) {
      EXPECT_TRUE(rec.Seen.count(k)) << k;
    }
  }
  // Back and forth: every snapshot k from a fresh cursor and from the end.
  for (const auto& [k, seen] : rec.Seen) {
    SCOPED_TRACE("after call " + std::to_string(k));
    RecordingCursor fresh(r);
    fresh.SeekTo(k);
    EXPECT_EQ(SetOf(fresh.State()), seen.Set);
    EXPECT_EQ(fresh.Counters(), seen.Counters);
    cursor.SeekTo(k);
    EXPECT_EQ(SetOf(cursor.State()), seen.Set);
  }
}

TEST(Recording, EveryEntryReplaysToTheBatchResultAndTheSetAfterEachCall) {
  for (int entry = 0; entry < kCatalogueSize; ++entry) {
    if (entry != kSeparatorIndex && RunnerFor(Word(entry)) == nullptr) continue;
    BatchOptions o;
    o.entries = {entry};
    const auto small = kColumns.find(entry);
    o.columns = small != kColumns.end() ? small->second : kDefaultColumns;
    CheckEntry(o, "random set");
    // Pasted keys with duplicates, the comparison highlight and "richtiges Bewegen".
    BatchOptions pasted = o;
    pasted.columns.reset();
    pasted.startKeys = std::vector<int>{5, 3, 5, 1, 4, 1, 2, 5};
    pasted.highlight = true;
    pasted.realMoving = true;
    CheckEntry(pasted, "pasted keys");
  }
}

// Every call replays with the op and positions the trace gives and the keys the run
// found there, and sounds the keys that follow from them: reads and writes (36), a
// bubble sort's comparisons without the highlight (37), buffer moves (103), a parallel
// run's calls in the order made (183), records copied aside (126).
TEST(Recording, EveryCallReplaysWithItsOpPositionsAndKeys) {
  for (int entry : {36, 37, 49, 103, 126, 178, 183}) {
    SCOPED_TRACE("entry " + std::to_string(entry));
    BatchOptions o;
    o.entries = {entry};
    o.columns = 40;
    std::ostringstream err;
    std::optional<BatchStartSet> set = PrepareBatchStartSet(o, err);
    ASSERT_TRUE(set) << err.str();
    std::vector<RecordedCall> made;
    RecordingRequest q{entry, set->Elements, set->Columns, set->Rows, set->RandomState};
    q.Prepare = [&o] {
      std::ostringstream told;
      PrepareBatchStartSet(o, told);
    };
    q.Observer = [&made](std::uint64_t, TraceOp op, int a, int b) {
      RecordedCall c{op, a, b, 0, 0};
      if (TouchesElementAtA(op)) c.KeyA = Elements[std::size_t(a)].Key;
      if (TouchesElementAtB(op)) c.KeyB = Elements[std::size_t(b)].Key;
      if (op == TraceOp::Write) c.KeyA = b;
      made.push_back(c);
    };
    const RecordingResult rr = RecordEntry(q, *set->Host);
    ASSERT_TRUE(rr.Recorded) << rr.Refusal;
    const Recording& r = *rr.Recorded;
    ASSERT_EQ(r.Calls(), made.size());
    RecordingCursor walk(r);
    std::map<TraceOp, int> ops;
    for (std::uint64_t k = 1; k <= r.Calls(); ++k) {
      const RecordedCall& call = made[std::size_t(k - 1)];
      ++ops[call.Op];
      walk.Step();
      ASSERT_EQ(walk.LastCall(), call) << "call " << k;
      const CallKeys keys = KeysOfCall(r, k);
      ASSERT_EQ(keys, KeysTouched(call)) << "call " << k;
      if (call.Op == TraceOp::VisibleCompare) {
        ASSERT_EQ(keys.Count, 2) << "call " << k;
      }
    }
    // The entries make the calls they stand for here.
    const std::map<int, std::vector<TraceOp>> makes = {
        {36, {TraceOp::Read, TraceOp::Write, TraceOp::KeyCompare}},
        {37, {TraceOp::VisibleCompare}},
        {103, {TraceOp::MoveToBuffer}},
        {126, {TraceOp::CopyRecord}}};
    if (const auto it = makes.find(entry); it != makes.end()) {
      for (TraceOp op : it->second) EXPECT_GT(ops[op], 0) << char(op);
    }
  }
}

TEST(Recording, ARunLongerThanTheLimitIsRefusedByItsLength) {
  BatchOptions o;
  o.entries = {36};
  o.columns = 64;
  std::ostringstream err;
  std::optional<BatchStartSet> set = PrepareBatchStartSet(o, err);
  ASSERT_TRUE(set);
  RecordingRequest q{36, set->Elements, set->Columns, set->Rows, set->RandomState, 1000};
  const RecordingResult r = RecordEntry(q, *set->Host);
  EXPECT_FALSE(r.Recorded);
  EXPECT_NE(r.Refusal.find("mehr als 1.000 Schritte"), std::string::npos) << r.Refusal;
}

TEST(Recording, StepsByVisibleChangeAndKeyFramesAgree) {
  BatchOptions o;
  o.entries = {36};
  o.columns = 600;
  o.highlight = true;
  std::ostringstream err;
  std::optional<BatchStartSet> set = PrepareBatchStartSet(o, err);
  ASSERT_TRUE(set);
  RecordingRequest q{36, set->Elements, set->Columns, set->Rows, set->RandomState};
  const RecordingResult rr = RecordEntry(q, *set->Host);
  ASSERT_TRUE(rr.Recorded);
  const Recording& r = *rr.Recorded;
  ASSERT_GT(r.Calls(), 3 * r.KeyInterval());  // seeks cross key frames
  // Walking call by call and seeking from the nearest key frame give the same picture.
  RecordingCursor walk(r), seek(r);
  for (std::uint64_t k = 0; k < r.Calls(); k += 7919) {
    walk.SeekTo(k);
    RecordingCursor fresh(r);
    fresh.SeekTo(k);
    ASSERT_EQ(SetOf(walk.State()), SetOf(fresh.State())) << k;
    ASSERT_EQ(walk.Counters(), fresh.Counters()) << k;
  }
  // Shift+arrow: the next and the previous call that draw.
  seek.SeekTo(r.KeyInterval() + 5);
  const std::uint64_t here = seek.Call();
  seek.StepToChange();
  ASSERT_GT(seek.Call(), here);
  EXPECT_TRUE(seek.CallChangesPicture(seek.Call()));
  for (std::uint64_t k = here + 1; k < seek.Call(); ++k) EXPECT_FALSE(seek.CallChangesPicture(k));
  const std::uint64_t next = seek.Call();
  seek.StepBackToChange();
  EXPECT_LT(seek.Call(), next);
  EXPECT_TRUE(seek.Call() == 0 || seek.CallChangesPicture(seek.Call()));
  for (std::uint64_t k = seek.Call() + 1; k < next; ++k) EXPECT_FALSE(seek.CallChangesPicture(k));
}

TEST(Recording, GermanDigitGrouping) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1.000"}, {12345, "12.345"}, {1234567, "1.234.567"}};
  for (const auto& [v, text] : cases) EXPECT_EQ(GermanGrouped(v), text);
}

}  // namespace
}  // namespace ord

namespace ord {
namespace {

// With "Vergleiche einfärben" the pair a comparison highlighted is shown at its call,
// whether the cursor got there step by step or by a seek.
TEST(Recording, AComparedPairIsShownAtItsCall) {
  BatchOptions o;
  o.entries = {37};
  o.startKeys = std::vector<int>{4, 2, 5, 1, 3};
  o.highlight = true;
  std::ostringstream err;
  std::optional<BatchStartSet> set = PrepareBatchStartSet(o, err);
  ASSERT_TRUE(set) << err.str();
  const RecordingResult rr =
      RecordEntry(RecordingRequest{37, set->Elements, set->Columns, set->Rows, set->RandomState}, *set->Host);
  ASSERT_TRUE(rr.Recorded);
  const Recording& r = *rr.Recorded;
  RecordingCursor walk(r);
  int highlighting = 0;
  while (walk.Step()) {
    const std::vector<int> pair = walk.Highlighted();
    if (!pair.empty()) {
      ++highlighting;
      ASSERT_EQ(pair.size(), 2u);
      EXPECT_EQ(std::abs(pair[0] - pair[1]), 1) << walk.Call();  // neighbours in a bubblesort
    }
    RecordingCursor seek(r);
    seek.SeekTo(walk.Call());
    EXPECT_EQ(seek.Highlighted(), pair) << walk.Call();
  }
  EXPECT_GT(highlighting, 4);
}

}  // namespace
}  // namespace ord
