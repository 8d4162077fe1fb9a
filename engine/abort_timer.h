#pragma once
// A deadline that aborts a run from a thread of its own, as a user's key would: it
// fires also while the run calls no primitive (a driver waiting for its workers).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/run_state.h"

namespace ord {

class AbortTimer {
 public:
  using Clock = std::chrono::steady_clock;
  // No deadline: nothing runs.
  explicit AbortTimer(std::optional<Clock::time_point> deadline) {
    if (deadline) thread_ = std::thread([this, at = *deadline] { Wait(at); });
  }
  ~AbortTimer() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }
  AbortTimer(const AbortTimer&) = delete;
  AbortTimer& operator=(const AbortTimer&) = delete;

  // Whether the deadline came before the timer was stopped.
  bool Fired() const { return fired_.load(); }

 private:
  void Wait(Clock::time_point at) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (wake_.wait_until(lock, at, [this] { return stopped_; })) return;
    if (!Aborted()) {
      fired_ = true;
      AbortRequested = true;
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopped_ = false;
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

}  // namespace ord
