// Calls that workers hand to the main thread: each runs once, on the main thread, in
// the order its worker queued them, and its caller goes on only after it ran, also
// when the main thread comes to it late (the caller has stopped watching and sleeps)
// and when the call fails.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/main_thread_queue.h"

namespace ord {
namespace {

using std::chrono::microseconds;

// The main thread runs queued calls until done() holds; before every lateEvery-th
// round it lets lateBy pass, longer than any caller watches.
template <typename Done>
void RunCallsUntil(Done done, microseconds lateBy, int lateEvery) {
  for (int round = 0; !done(); ++round) {
    if (lateEvery > 0 && round % lateEvery == 0) std::this_thread::sleep_for(lateBy);
    DrainMainThreadQueue();
  }
}

struct Pace {
  microseconds LateBy;
  int LateEvery;
};
const Pace kPaces[] = {{microseconds(0), 0}, {microseconds(500), 3}};

TEST(MainThreadCallsTest, EveryCallRunsOnceOnTheMainThreadInItsCallersOrder) {
  for (const Pace pace : kPaces) {
    SCOPED_TRACE(pace.LateEvery);
    constexpr int kWorkers = 6, kCalls = 300;
    std::vector<std::vector<int>> ran(kWorkers);  // written on the main thread only
    std::atomic<int> offMainThread{0}, resultMissing{0}, finished{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
      workers.emplace_back([&, w] {
        for (int i = 0; i < kCalls; ++i) {
          int result = -1;
          RunOnMainThread([&] {
            if (!OnMainThread()) ++offMainThread;
            ran[w].push_back(i);
            result = i;
          });
          if (result != i) ++resultMissing;
        }
        ++finished;
      });
    }
    RunCallsUntil([&] { return finished.load() == kWorkers; }, pace.LateBy, pace.LateEvery);
    for (std::thread& t : workers) t.join();
    EXPECT_EQ(offMainThread.load(), 0);
    EXPECT_EQ(resultMissing.load(), 0);
    for (int w = 0; w < kWorkers; ++w) {
      ASSERT_EQ(int(ran[w].size()), kCalls) << w;
      for (int i = 0; i < kCalls; ++i) EXPECT_EQ(ran[w][i], i) << w;
    }
    EXPECT_FALSE(MainThreadCallsPending());
  }
}

TEST(MainThreadCallsTest, AFailedCallIsThrownAgainInItsCaller) {
  for (const Pace pace : kPaces) {
    SCOPED_TRACE(pace.LateEvery);
    std::string caught;
    std::atomic<bool> finished{false};
    std::thread worker([&] {
      try {
        RunOnMainThread([] { throw std::runtime_error("refused"); });
      } catch (const std::runtime_error& e) {
        caught = e.what();
      }
      finished = true;
    });
    RunCallsUntil([&] { return finished.load(); }, pace.LateBy, 1);
    worker.join();
    EXPECT_EQ(caught, "refused");
  }
}

TEST(MainThreadCallsTest, OnTheMainThreadACallRunsAtOnce) {
  bool ran = false;
  RunOnMainThread([&] { ran = true; });
  EXPECT_TRUE(ran);
  EXPECT_FALSE(MainThreadCallsPending());
}

}  // namespace
}  // namespace ord
