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

void CallRecorder::Stop() {
  gTraceHook = nullptr;
  if (gRecording == this) gRecording = nullptr;
}

void CallRecorder::Hook(TraceOp op, int a, int b) {
  if (gRecording) gRecording->Note(op, a, b);
}

void CallRecorder::Note(TraceOp op, int a, int b) {
  ++count_;
  if (AbortRequested) ++callsAfterAbort_;
  if (how_.KeepCalls) calls_.push_back({op, a, b});
  if (count_ == how_.AbortAtCall) AbortRequested = true;
  if (how_.CallLimit != 0 && count_ > how_.CallLimit) {
    ranAway_ = true;
    AbortRequested = true;
  }
}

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

void EngineTest::TearDown() {
  recorder.Stop();
  DrawSurface.Detach();
  SetHost(nullptr);
}

void EngineTest::UseColumns(int columns, int rows) {
  if (rows == 0) rows = columns;
  Ctl.SpinEdit2.SetMax(std::max(columns, Ctl.SpinEdit2.Max()));
  Ctl.SpinEdit2.SetValue(columns);
  Ctl.SpinEdit3.SetMax(std::max(rows, Ctl.SpinEdit3.Max()));
  Ctl.SpinEdit3.SetValue(rows);
  SizeElementArrays(Word(columns));
}

void EngineTest::SetKeys(std::initializer_list<int> keys) { SetKeys(std::vector<int>(keys)); }

void EngineTest::SetKeys(const std::vector<int>& keys) {
  const int top = std::max(2, *std::max_element(keys.begin(), keys.end()));
  UseColumns(std::max<int>(2, int(keys.size())), top);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    Elements[i] = TSortElement{};
    Elements[i].Key = keys[i];
    Elements[i].StartPos = Word(i);
    Elements[i].Color = std::uint32_t(0x010203u * (i + 1)) & 0xFFFFFF;
  }
}

void EngineTest::StartRun(const std::vector<int>& keys) {
  SetKeys(keys);
  ResetCounters();
  AbortRequested = false;
  ResetRandomToStartState();
}

void EngineTest::AbortAtEveryCall(const std::function<void()>& prepare,
                                  const std::function<void()>& run, AbortSweep sweep,
                                  const std::function<void(const CallRecorder&)>& check) {
  for (long k = 1;; k += sweep.Step) {
    SCOPED_TRACE("abort at call " + std::to_string(k));
    prepare();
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

std::vector<TSortElement> CurrentSet() {
  return {Elements.begin(), Elements.begin() + ColumnCount()};
}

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

std::vector<int> RandomKeys(int n, int maxKey, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> key(1, maxKey);
  std::vector<int> k(n);
  for (int& v : k) v = key(gen);
  return k;
}

void UseStableCompare(bool on) { UseStableCompare(on, on); }

void UseStableCompare(bool on, bool offered) {
  Ctl.CheckBox22.SetEnabled(offered);
  Ctl.CheckBox22.SetChecked(on);
  StableCompare = on;
}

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
