#pragma once
// What the tests of the parallel entries share: a watchdog that fails a run loudly when
// it does not end (a deadlock), and the set as the run's end left it.

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/parameters.h"
#include "engine/run_state.h"
#include "engine/types.h"
#include "run/run_driver.h"
#include "tests/test_support.h"

namespace ord::testing {

// Ends the test program when a run does not end within the timeout.
class Watchdog {
 public:
  Watchdog(std::string what, std::chrono::seconds timeout)
      : what_(std::move(what)), timeout_(timeout), thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    ended_.notify_all();
    thread_.join();
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!ended_.wait_for(lock, timeout_, [this] { return done_; })) {
      std::fprintf(stderr, "deadlock: %s did not end within %lld s\n", what_.c_str(),
                   static_cast<long long>(timeout_.count()));
      std::abort();
    }
  }
  std::string what_;
  std::chrono::seconds timeout_;
  std::mutex mutex_;
  std::condition_variable ended_;
  bool done_ = false;
  std::thread thread_;
};

// The set when the report asked for the next one (the start-set rebuild hook).
inline std::vector<TSortElement> gRunResult;
inline void KeepRunResult() { gRunResult = CurrentSet(); }

// The fixture of the parallel entries' tests: the run layer ready, the set kept at the
// report, and the thread limit back to none afterwards.
class ParallelEntryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    InitRunLayer();
    SetStartSetRebuildHook(&KeepRunResult);
    PanelReady = true;
  }
  void TearDown() override {
    SetStartSetRebuildHook(nullptr);
    params::ThreadLimit = 0;
    EngineTest::TearDown();
  }
};

}  // namespace ord::testing
