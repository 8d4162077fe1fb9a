/*
 * Lays start sets into the engine's global element array, records the primitive calls a sort
 * makes, and checks what the sort leaves behind. A test resets the engine through the fixture,
 * writes keys with StartRun, runs an entry, and reads the same array back through the checks. The
 * recorder sits behind a global hook and cuts a run short by setting the global AbortRequested, so
 * one run is watched at a time. The abort sweep joins these parts, repeating lay-out, recorded run
 * and permutation check with a later abort point each round.
 */
#include "tests/test_support.h"

#include <algorithm>
#include <random>
#include <tuple>

#include "engine/controls.h"
#include "engine/program_state.h"
#include "engine/random.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "engine/surface.h"
#include "run/program_start.h"

namespace ord::testing {

namespace {
constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;

CallRecorder* gRecording = nullptr;  // the recorder the hook feeds
}  // namespace

// Clears AbortRequested as well as the counts, because the flag is global and an earlier aborted
// run leaves it set. Call it after the start set is laid and right before the run, or the
// laying-out could be recorded too.
void CallRecorder::Start(Recording how) {
  how_ = how;
  calls_.clear();
  count_ = 0;
  callsAfterAbort_ = 0;
  ranAway_ = false;
  AbortRequested = false;
  gRecording = this;
  gTraceHook = &CallRecorder::Hook;
}

// Leaves AbortRequested as the run left it; only the next Start or StartRun clears it.
void CallRecorder::Stop() {
  gTraceHook = nullptr;
  if (gRecording == this) gRecording = nullptr;
}

// The hook is a plain function pointer without an object, so the call reaches its recorder through
// gRecording.
void CallRecorder::Hook(TraceOp op, int a, int b) {
  if (gRecording) gRecording->Note(op, a, b);
}

void CallRecorder::Note(TraceOp op, int a, int b) {
  ++count_;
  // Tested before this call can set the flag, so the call that triggers the abort is not counted.
  // With AbortAtCall 3 and five calls in all, callsAfterAbort_ ends at 2.
  if (AbortRequested) ++callsAfterAbort_;
  if (how_.KeepCalls) calls_.push_back({op, a, b});
  // count_ is at least 1 here, so the default AbortAtCall of 0 never matches.
  if (count_ == how_.AbortAtCall) AbortRequested = true;
  // A limit of 100 lets 100 calls pass and stops the run at the 101st. The stop is only a request:
  // the sort has to look at AbortRequested to end.
  if (how_.CallLimit != 0 && count_ > how_.CallLimit) {
    ranAway_ = true;
    AbortRequested = true;
  }
}

// Counts the kept calls, so the result is 0 when KeepCalls was off, even though Count() still
// tells the total.
long CallRecorder::CountOf(TraceOp op) const {
  return std::count_if(calls_.begin(), calls_.end(),
                       [op](const TracedCall& c) { return c.Op == op; });
}

Pairs CallRecorder::PairsOf(TraceOp op) const {
  Pairs pairs;
  for (const TracedCall& c : calls_)
    if (c.Op == op) pairs.emplace_back(c.A, c.B);
  return pairs;
}

void EngineTest::SetUp() {
  SetHost(&host);
  host.SetScreenSize(kScreenWidth, kScreenHeight);
  InstallProgramState();
  ResetProgramState();
  // The tests look at the set a run leaves: no rebuild after the report unless a test
  // installs one.
  SetStartSetRebuildHook(nullptr);
}

// The recorder and the host are members of the fixture and die with it, so the global pointers to
// them are dropped here. Stopping the recorder again covers a test that a failed ASSERT ended
// between Start and Stop.
void EngineTest::TearDown() {
  recorder.Stop();
  DrawSurface.Detach();
  SetHost(nullptr);
}

void EngineTest::UseColumns(int columns, int rows) {
  if (rows == 0) rows = columns;
  // The maximum is raised before the value is set, so the value never lies above it. It is never
  // lowered.
  Ctl.SpinEdit2.SetMax(std::max(columns, Ctl.SpinEdit2.Max()));
  Ctl.SpinEdit2.SetValue(columns);
  Ctl.SpinEdit3.SetMax(std::max(rows, Ctl.SpinEdit3.Max()));
  Ctl.SpinEdit3.SetValue(rows);
  SizeElementArrays(Word(columns));
}

void EngineTest::SetKeys(std::initializer_list<int> keys) { SetKeys(std::vector<int>(keys)); }

void EngineTest::SetKeys(const std::vector<int>& keys) {
  // The row count is the largest key, but at least 2. The keys must not be empty, since the result
  // of max_element is dereferenced.
  const int top = std::max(2, *std::max_element(keys.begin(), keys.end()));
  UseColumns(std::max<int>(2, int(keys.size())), top);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Elements[i] = TSortElement{};
    Elements[i].Key = keys[i];
    Elements[i].StartPos = Word(i);
    // The factor is odd, so the low 24 bits do not repeat within 2^24 elements: position 0 gets
    // 0x010203, position 1 gets 0x020406.
    Elements[i].Color = std::uint32_t(0x010203u * (i + 1)) & 0xFFFFFF;
  }
}

void EngineTest::StartRun(const std::vector<int>& keys) {
  SetKeys(keys);
  ResetCounters();
  AbortRequested = false;
  // Puts the generator back so that a sort drawing random numbers sees the same draws in each run
  // on the same keys.
  ResetRandomToStartState();
}

void EngineTest::AbortAtEveryCall(const std::function<void()>& prepare,
                                  const std::function<void()>& run, AbortSweep sweep,
                                  const std::function<void(const CallRecorder&)>& check) {
  // With Step 1 and a sort of five calls, k = 1 to 5 abort and k = 6 runs to its end with a count
  // of 5, which ends the loop. That last, complete run is checked too. Step must be at least 1, or
  // k would never advance.
  for (long k = 1;; k += sweep.Step) {
    SCOPED_TRACE("abort at call " + std::to_string(k));
    prepare();
    // Taken after prepare and before the run, as the reference for the permutation check.
    const std::vector<TSortElement> start = CurrentSet();
    recorder.Start({.AbortAtCall = k, .CallLimit = sweep.CallLimit});
    run();
    recorder.Stop();
    if (recorder.RanAway()) {
      ADD_FAILURE() << "the run did not end";
      break;
    }
    ASSERT_TRUE(IsPermutationOf(start));
    if (check) check(recorder);
    if (recorder.Count() < k) break;
  }
  AbortRequested = false;
}

std::vector<int> Keys() {
  std::vector<int> k;
  for (int i = 0; i < ColumnCount(); ++i) k.push_back(Elements[i].Key);
  return k;
}

std::vector<int> StartPositions() {
  std::vector<int> k;
  for (int i = 0; i < ColumnCount(); ++i) k.push_back(Elements[i].StartPos);
  return k;
}

// Returns a copy, so a set taken before a run keeps its order while the sort rearranges Elements.
std::vector<TSortElement> CurrentSet() {
  return {Elements.begin(), Elements.begin() + ColumnCount()};
}

// Sorts both sets by start position, key and colour and compares them pairwise. An element written
// twice over another is found even when their keys are equal, because the start positions differ.
bool IsPermutationOf(const std::vector<TSortElement>& start) {
  auto key = [](const TSortElement& e) { return std::tuple(e.StartPos, e.Key, e.Color); };
  std::vector<TSortElement> a = CurrentSet(), b = start;
  if (a.size() != b.size()) return false;
  auto less = [&](const TSortElement& x, const TSortElement& y) { return key(x) < key(y); };
  std::sort(a.begin(), a.end(), less);
  std::sort(b.begin(), b.end(), less);
  for (std::size_t i = 0; i < a.size(); ++i)
    if (key(a[i]) != key(b[i])) return false;
  return true;
}

bool KeysSorted() {
  const std::vector<int> k = Keys();
  return std::is_sorted(k.begin(), k.end());
}

// Looks at neighbours only, so it proves stability just for a sorted set, where equal keys stand
// together. Keys 1, 1 with start positions 1, 0 fail.
bool EqualKeysInStartOrder() {
  const std::vector<int> k = Keys(), p = StartPositions();
  for (std::size_t i = 0; i + 1 < k.size(); ++i)
    if (k[i] == k[i + 1] && p[i] > p[i + 1]) return false;
  return true;
}

std::vector<int> Ascending(int n) {
  std::vector<int> k(n);
  for (int i = 0; i < n; ++i) k[i] = i + 1;
  return k;
}

std::vector<int> Descending(int n) {
  std::vector<int> k = Ascending(n);
  std::reverse(k.begin(), k.end());
  return k;
}

// The standard fixes the output of mt19937 but not how the distribution maps it, so the keys for a
// seed can differ between standard libraries. maxKey must be at least 1.
std::vector<int> RandomKeys(int n, int maxKey, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> key(1, maxKey);
  std::vector<int> k(n);
  for (int& v : k) v = key(gen);
  return k;
}

std::vector<int> RandomPermutation(int n, unsigned seed) {
  std::vector<int> k = Ascending(n);
  std::shuffle(k.begin(), k.end(), std::mt19937(seed));
  return k;
}

const std::vector<StartSet>& StandardStartSets() {
  static const std::vector<StartSet> sets = {
      {"two reversed", {2, 1}},   {"two sorted", {1, 2}},
      {"two equal", {1, 1}},      {"three", {3, 1, 2}},
      {"three reversed", {3, 2, 1}}, {"duplicates", {3, 1, 3, 2, 1, 2, 3, 1}},
  };
  return sets;
}

std::vector<StartSet> FamilyStartSets(Family family) {
  // A copy, so the family's additions do not reach the shared static list.
  std::vector<StartSet> sets = StandardStartSets();
  const auto add = [&sets](std::vector<StartSet> more) { sets.insert(sets.end(), more.begin(), more.end()); };
  const std::vector<int> sixEqual(6, 5), sevenEqual(7, 5), fiveEqual(5, 4);
  switch (family) {
    case Family::Exchange:
      add({{"sorted", Ascending(17)}, {"reversed", Descending(17)}, {"all equal", sixEqual},
           {"random 200", RandomKeys(200, 60, 1)}, {"random 201", RandomKeys(201, 500, 2)},
           {"five equal", fiveEqual}, {"random 200 of 20 keys", RandomKeys(200, 20, 3)}});
      break;
    case Family::Heap:
      add({{"sorted", Ascending(17)}, {"reversed", Descending(16)}, {"all equal", sixEqual},
           {"random 200", RandomKeys(200, 60, 1)}, {"random 201", RandomKeys(201, 500, 2)},
           {"seven equal", std::vector<int>(7, 4)}, {"random 200 of 20 keys", RandomKeys(200, 20, 3)},
           {"random 257 of 5 keys", RandomKeys(257, 5, 4)}});
      break;
    case Family::Insertion:
      add({{"four reversed", {4, 3, 2, 1}}, {"five reversed", {5, 4, 3, 2, 1}},
           {"sorted", Ascending(17)}, {"reversed", Descending(18)}, {"all equal", sixEqual},
           {"random 200", RandomKeys(200, 60, 1)}, {"random 203", RandomKeys(203, 500, 2)},
           {"five equal", fiveEqual}, {"random 200 of 20 keys", RandomKeys(200, 20, 3)}});
      break;
    case Family::Selection:
      add({{"two equal 4", {4, 4}}, {"sorted", Ascending(17)}, {"reversed", Descending(17)},
           {"all equal", sixEqual}, {"random permutation 150", RandomPermutation(150, 7)},
           {"random 200", RandomKeys(200, 60, 1)}, {"random 201", RandomKeys(201, 500, 2)},
           {"2, 2, 1", {2, 2, 1}}, {"five equal", fiveEqual},
           {"random 200 of 20 keys", RandomKeys(200, 20, 3)}, {"random 201 of 7 keys", RandomKeys(201, 7, 4)}});
      break;
    case Family::Smooth:
      add({{"2, 2, 1", {2, 2, 1}}, {"sorted", Ascending(33)}, {"reversed", Descending(33)},
           {"all equal", sevenEqual}, {"random 200", RandomKeys(200, 60, 1)},
           {"random 255", RandomKeys(255, 500, 2)}, {"random 256", RandomKeys(256, 9, 3)},
           {"random 300", RandomKeys(300, 300, 4)}});
      break;
    case Family::Tree:
      // Keys from 32768 up would turn negative in a signed 16-bit integer and sort before the
      // small ones.
      add({{"keys 0 among them", {2, 0, 1, 0, 2}},
           {"keys from 32768 up", {32768, 1, 65535, 32768, 40000, 1}},
           {"sorted", Ascending(40)}, {"reversed", Descending(41)}, {"all equal", sevenEqual},
           {"random 300", RandomKeys(300, 40, 1)}, {"random 333 wide", RandomKeys(333, 60000, 2)}});
      break;
    case Family::Partition:
      add({{"one", {1}}, {"sorted", Ascending(40)}, {"reversed", Descending(41)},
           {"sorted then reversed", {1, 2, 3, 4, 5, 6, 9, 8, 7}}, {"all equal", std::vector<int>(9, 5)},
           {"random 300", RandomKeys(300, 40, 1)}, {"random 301", RandomKeys(301, 5000, 2)}});
      break;
    case Family::Distribution:
      // The keys are chosen by their bits: 4 and 2 are 100 and 010, both with bit 0 clear, while
      // 7, 5, 6 and 4 all have bit 2 set, the highest bit in use.
      add({{"bit 0 clear in every key", {4, 2}}, {"keys 0 among them", {3, 0, 2, 0, 1, 3}},
           {"all zero", {0, 0, 0}}, {"every key with the top bit", {7, 5, 6, 4, 7}},
           {"sorted", Ascending(33)}, {"reversed", Descending(32)}, {"all equal", sixEqual},
           {"keys up to 65535", {65535, 32768, 1, 0, 65535, 32767}},
           {"random 300", RandomKeys(300, 40, 1)}, {"random 257 wide", RandomKeys(257, 5000, 2)}});
      break;
    default:
      add({{"sorted", Ascending(17)}, {"reversed", Descending(17)}, {"all equal", sixEqual},
           {"random 200", RandomKeys(200, 60, 1)}});
      break;
  }
  return sets;
}

void UseStableCompare(bool on) { UseStableCompare(on, on); }

// Sets the box and the run's flag together, so code reading either one sees the same choice.
void UseStableCompare(bool on, bool offered) {
  Ctl.CheckBox22.SetEnabled(offered);
  Ctl.CheckBox22.SetChecked(on);
  StableCompare = on;
}

// Matches the entry's Index, not its place in the table. FAIL returns from this function only; the
// calling test goes on.
void RunEntryFrom(std::span<const EntryRunner> table, int index) {
  for (const EntryRunner& e : table) {
    if (e.Index == index) {
      e.Run();
      return;
    }
  }
  FAIL() << "no runner for entry " << index;
}

}  // namespace ord::testing
