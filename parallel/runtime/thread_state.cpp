#include "parallel/runtime/thread_state.h"

#include <chrono>
#include <thread>

#include "engine/catalogue.h"
#include "engine/controls.h"
#include "engine/host.h"
#include "engine/main_thread_queue.h"
#include "engine/parameters.h"
#include "engine/run_state.h"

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
// Steps of a wait that only yield before the waiter starts to sleep.
constexpr int kYieldingSteps = 256;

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

void WaitStep(int step) {
  if (OnMainThread()) {
    CurrentHost().ProcessMessages();
    if (MainThreadCallsPending()) return;
    if (step >= kYieldingSteps) {
      WaitForMainThreadCalls(kPollPause);
      return;
    }
  }
  if (step < kYieldingSteps) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(kPollPause);
  }
}

bool WaitForThreadLimit() {
  const int limit = ThreadLimit();
  if (limit <= 0) return !Aborted();
  for (int step = 0; int(RunningThreads.load()) >= limit; ++step) {
    if (Aborted()) return false;
    WaitStep(step);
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
