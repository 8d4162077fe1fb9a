#pragma once
// Shared fixture: a fresh engine with a headless host for every test, and the tools the
// family tests share: start sets, running a family's entry, recording the counted
// primitive calls with an abort at the K-th, and the abort-at-every-call sweep.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/headless_host.h"
#include "engine/trace.h"
#include "engine/types.h"
#include "sorts/common/entry_table.h"

namespace ord::testing {

// One counted primitive call as the trace hook saw it.
struct TracedCall {
  TraceOp Op;
  int A, B;
  bool operator==(const TracedCall&) const = default;
};
using Pairs = std::vector<std::pair<int, int>>;

// How a recording runs; the defaults record every call and never abort.
struct Recording {
  long AbortAtCall = 0;   // AbortRequested is set at this call; 0: never
  long CallLimit = 0;     // past this many calls the run is stopped as a runaway; 0: none
  bool KeepCalls = true;  // false: only count, for long runs
};

// Records the counted primitive calls through gTraceHook. One recorder records at a
// time: Start takes the hook over from any other.
class CallRecorder {
 public:
  CallRecorder() = default;
  CallRecorder(const CallRecorder&) = delete;  // the hook keeps a pointer to this one
  CallRecorder& operator=(const CallRecorder&) = delete;

  // Installs the hook with nothing recorded and AbortRequested clear.
  void Start(Recording how = {});
  void Start(long abortAtCall) { Start(Recording{.AbortAtCall = abortAtCall}); }
  // Removes the hook; what was recorded stays readable until the next Start.
  void Stop();

  long Count() const { return count_; }
  // Calls made while AbortRequested was already set: the step that finishes an abort.
  long CallsAfterAbort() const { return callsAfterAbort_; }
  // The run passed Recording::CallLimit and was stopped there.
  bool RanAway() const { return ranAway_; }
  // Every call in order (empty when Recording::KeepCalls was off).
  const std::vector<TracedCall>& Calls() const { return calls_; }
  long CountOf(TraceOp op) const;
  // The (a, b) of every call of op, in order.
  Pairs PairsOf(TraceOp op) const;
  Pairs VisibleComparisons() const { return PairsOf(TraceOp::VisibleCompare); }

 private:
  static void Hook(TraceOp op, int a, int b);
  void Note(TraceOp op, int a, int b);

  Recording how_;
  std::vector<TracedCall> calls_;
  long count_ = 0;
  long callsAfterAbort_ = 0;
  bool ranAway_ = false;
};

// Which abort points an abort-at-every-call sweep tries.
struct AbortSweep {
  long Step = 1;       // abort at calls 1, 1 + Step, 1 + 2 Step, ...
  long CallLimit = 0;  // a run past this many calls fails as a runaway; 0: none
};

// Resets controls, run state and generator, installs a headless host, and sizes the
// arrays for `columns` elements (rows default to the same).
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sets ColumnCount/RowCount and sizes the arrays (elements zero).
  void UseColumns(int columns, int rows = 0);
  // A start set with these keys at positions 0..n-1 (StartPos = position); sets the
  // column count to n. Colours follow the position so elements are told apart.
  void SetKeys(std::initializer_list<int> keys);
  void SetKeys(const std::vector<int>& keys);
  // A fresh run on these keys: counters zero, no abort, the generator at its start.
  void StartRun(const std::vector<int>& keys);

  // For K = 1, 1 + step, ...: `prepare` lays the start set, then `run` runs with an
  // abort at call K; the set must be a permutation of that start afterwards, and
  // `check` sees the run's recorder. Ends after the first run that ends before call K
  // (or fails as a runaway); AbortRequested is clear afterwards.
  void AbortAtEveryCall(const std::function<void()>& prepare, const std::function<void()>& run,
                        AbortSweep sweep = {},
                        const std::function<void(const CallRecorder&)>& check = {});

  HeadlessHost host;
  CallRecorder recorder;
};

std::vector<int> Keys();
std::vector<int> StartPositions();
// The first n elements hold the same whole elements as `start` (in any order).
bool IsPermutationOf(const std::vector<TSortElement>& start);
std::vector<TSortElement> CurrentSet();
bool KeysSorted();
// Equal neighbours of the sorted result stand in start order.
bool EqualKeysInStartOrder();

// --- start sets ---
// A start set under the name a failing row shows.
struct StartSet {
  std::string Name;
  std::vector<int> Keys;
};
// Keys 1..n, ascending.
std::vector<int> Ascending(int n);
// Keys n..1, descending.
std::vector<int> Descending(int n);
// n keys drawn evenly from 1..maxKey; the same seed gives the same keys.
std::vector<int> RandomKeys(int n, int maxKey, unsigned seed);

// Plain comparisons, or the stable ones of "stabil vergleichen": the box checked and
// the run's StableCompare set. `offered` enables the box, as the catalogue does for an
// entry with flag S; without it the box is enabled exactly when on.
void UseStableCompare(bool on);
void UseStableCompare(bool on, bool offered);

// Runs the entry `index` of a family's table; a test failure when the table lacks it.
void RunEntryFrom(std::span<const EntryRunner> table, int index);

}  // namespace ord::testing
