#include "parallel/runtime/thread_state.h"

#include <chrono>
#include <thread>

#include "engine/catalogue.h"
#include "engine/controls.h"
#include "engine/host.h"
#include "engine/main_thread_queue.h"
#include "engine/parameters.h"
#include "engine/program_state.h"
#include "engine/run_state.h"
#include "parallel/runtime/thread_ceiling.h"

namespace ord {

std::recursive_mutex EngineLock;
std::atomic<std::uint16_t> RunningThreads{0};
std::atomic<bool> LockedSync{true};
std::atomic<bool> StartThreadMode{false};
std::atomic<ThreadId> StartThreadId{kNoThread};
Word ParamLo = 0, ParamMid = 0, ParamHi = 0;
bool ParamAscending = true;
std::atomic<bool> PassSwapped{false};
std::atomic<Word> ResultWord{0};
bool CompareBeforeSwap = true;

namespace {

// The handshake flag beside LoopCount, with the ordering the parameter words need.
std::atomic<bool> gHandshakePending{false};

// A start thread polls at this pace; the main thread between its message pumps.
constexpr std::chrono::microseconds kPollPause{50};
// The main thread's wait watches its first steps without reading the clock, then for
// this long in all; every wait yields the core until the second bound, then sleeps
// between polls. A yielding waiter hands its core to a thread woken there at once,
// where a sleeping one leaves the core idle, and waking it costs tens of
// microseconds: the trees of the minimum search wait in short turns by the thousand.
constexpr int kWatchSteps = 32;
constexpr std::chrono::microseconds kWatch{50};
constexpr std::chrono::microseconds kYielding{20000};

}  // namespace

int ThreadLimit() { return params::ThreadLimit; }

void ResetThreadState(Word catalogueIndex) {
  RunningThreads = 0;
  LockedSync = !Ctl.RadioGroup8.Enabled() || Ctl.RadioGroup8.ItemIndex() == 0;
  StartThreadMode = catalogueIndex < kCatalogueSize && HasFlag(catalogueIndex, kFlagStartThread);
  StartThreadId = kNoThread;
  ParamLo = ParamMid = ParamHi = 0;
  ParamAscending = true;
  PassSwapped = false;
  CompareBeforeSwap = catalogueIndex != 168;
  gHandshakePending = false;
}

namespace {

void ResetParallelState() {
  ResetThreadRuntime();
  RunningThreads = 0;
  LockedSync = true;
  StartThreadMode = false;
  StartThreadId = kNoThread;
  ParamLo = ParamMid = ParamHi = 0;
  ParamAscending = true;
  PassSwapped = false;
  ResultWord = 0;
  CompareBeforeSwap = true;
  gHandshakePending = false;
  LiveThreadCeiling = kLiveThreadCeiling;
}

}  // namespace

void RegisterParallelState() { RegisterStateReset(StateLayer::Parallel, &ResetParallelState); }

void RaiseRunningThreads() {
  std::lock_guard<std::recursive_mutex> lock(EngineLock);
  RunningThreads.fetch_add(1);
}

void LowerRunningThreads() {
  std::lock_guard<std::recursive_mutex> lock(EngineLock);
  RunningThreads.fetch_sub(1);
}

void RaiseThreadCount() {
  // Also from the main thread, which never takes EngineLock: the counter is atomic
  // while workers run.
  ThreadCount.fetch_add(1);
}

void BeginHandshake() {
  LoopCount = 1;
  gHandshakePending.store(true, std::memory_order_release);
}

void EndHandshake(bool locked) {
  if (locked) {
    std::lock_guard<std::recursive_mutex> lock(EngineLock);
    LoopCount = 0;
    gHandshakePending.store(false, std::memory_order_release);
  } else {
    LoopCount = 0;
    gHandshakePending.store(false, std::memory_order_release);
  }
}

bool HandshakePending() { return gHandshakePending.load(std::memory_order_acquire); }

void WaitSteps::Step() {
  using Clock = std::chrono::steady_clock;
  const bool main = OnMainThread();
  if (main) {
    const bool calls = MainThreadCallsPending();
    CurrentHost().ProcessMessages();
    if (calls) {
      step_ = 0;
      watch_.Take();
    }
    if (MainThreadCallsPending()) return;
  }
  if (step_++ == 0) {
    start_ = Clock::now();
    // Only the main thread watches: the other creators (start threads, tree workers)
    // wait among many threads, and a watch of theirs holds the core that the thread
    // they wait for needs. Without a core to watch on, the wait yields from the start.
    if (!main || !watch_.Take()) step_ = kWatchSteps;
  }
  if (step_ < kWatchSteps) {
    CpuRelax();
    return;
  }
  const Clock::duration waited = Clock::now() - start_;
  if (watch_.Held() && waited < kWatch) {
    for (int i = 0; i < 8; ++i) CpuRelax();
    return;
  }
  watch_.Release();
  if (waited < kYielding) {
    std::this_thread::yield();
  } else if (main) {
    WaitForMainThreadCalls(kPollPause);
  } else {
    std::this_thread::sleep_for(kPollPause);
  }
}

bool WaitForThreadLimit() {
  const int limit = ThreadLimit();
  if (limit <= 0) return !Aborted();
  WaitSteps steps;
  while (int(RunningThreads.load()) >= limit) {
    if (Aborted()) return false;
    steps.Step();
  }
  return !Aborted();
}

void WaitForHandshake() {
  WaitUntil([] { return !HandshakePending(); });
}

void WaitForRunningThreads() {
  WaitUntil([] { return RunningThreads.load() == 0; });
}

}  // namespace ord
