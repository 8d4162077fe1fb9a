// The parallel entries where the system gives few or no threads: every entry ends,
// sorted, with its elements. Each case runs in a child process under the limit (a
// user of its own with few processes, or a small address space); a child that hangs
// is killed by its alarm. The batch's time limit fires while no primitive is called.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "engine/abort_timer.h"
#include "engine/catalogue.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "panel/catalogue_rules.h"
#include "parallel/entries.h"
#include "run/run_driver.h"
#include "tests/parallel/parallel_test_support.h"
#include "tests/test_support.h"

namespace ord::testing {
namespace {

// A child that has not ended by then hangs.
constexpr unsigned kChildAlarmSeconds = 240;
// The user the few-processes case runs as ("nobody").
constexpr uid_t kUnprivileged = 65534;

// The entries that start a thread per pair or step (72, 165, 168, 211).
bool PairPerThread(int entry) { return CatalogueAt(Word(entry)).Speed == SpeedClass::Fragile; }

class ThreadLimitsTest : public ParallelEntryTest {
 protected:

  // In the child: every parallel entry on `n` elements (pair-per-thread entries on
  // fewer); the count of entries that did not sort or lost an element.
  int RunEveryEntry(int n) {
    int failures = 0;
    for (const EntryRunner& e : ParallelEntries()) {
      std::vector<int> keys = RandomKeys(PairPerThread(e.Index) ? 64 : n, 50, unsigned(e.Index));
      if (NeedsPowerOfTwo(e.Index)) keys.resize(std::bit_floor(keys.size()));
      SetKeys(keys);
      const std::vector<TSortElement> start = CurrentSet();
      ChooseCatalogueEntry(e.Index);
      gRunResult.clear();
      Button2Click();
      const std::vector<TSortElement> result = gRunResult.empty() ? CurrentSet() : gRunResult;
      std::copy(result.begin(), result.end(), Elements.begin());
      if (!KeysSorted() || !IsPermutationOf(start)) {
        std::fprintf(stderr, "entry %d did not sort or lost elements\n", e.Index);
        ++failures;
      }
    }
    return failures;
  }

  // Runs limit() and then every entry in a child; the child's exit code (-1: killed).
  int InChild(const std::function<bool()>& limit, int n) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      alarm(kChildAlarmSeconds);
      if (!limit()) _exit(77);
      _exit(RunEveryEntry(n) == 0 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

TEST_F(ThreadLimitsTest, AUserOfFewProcessesRunsEveryEntryToItsEnd) {
  if (geteuid() != 0) GTEST_SKIP() << "switching to an unprivileged user needs root";
  const int code = InChild(
      [] {
        if (setgid(kUnprivileged) != 0 || setuid(kUnprivileged) != 0) return false;
        const rlimit few{16, 16};
        return setrlimit(RLIMIT_NPROC, &few) == 0;
      },
      256);
  EXPECT_EQ(code, 0) << (code == -1 ? "the child hung or crashed" : "see the lines above");
}

TEST_F(ThreadLimitsTest, ASmallAddressSpaceRunsEveryEntryToItsEnd) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory does not fit a small address space";
#endif
  const int code = InChild(
      [] {
        const rlimit small{600000ul * 1024, 600000ul * 1024};
        return setrlimit(RLIMIT_AS, &small) == 0;
      },
      1024);
  if (code == 77) GTEST_SKIP() << "the address space could not be limited";
  EXPECT_EQ(code, 0) << (code == -1 ? "the child hung or crashed" : "see the lines above");
}

TEST(AbortTimerTest, FiresWhileNoPrimitiveIsCalledAndNotAfterItStopped) {
  AbortRequested = false;
  {
    const AbortTimer timer(AbortTimer::Clock::now() + std::chrono::milliseconds(20));
    const auto giveUp = AbortTimer::Clock::now() + std::chrono::seconds(30);
    while (!Aborted() && AbortTimer::Clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(timer.Fired());
    EXPECT_TRUE(Aborted());
  }
  AbortRequested = false;
  {
    const AbortTimer timer(AbortTimer::Clock::now() + std::chrono::hours(1));
  }  // stopped long before its deadline: the run goes on
  EXPECT_FALSE(Aborted());
  const AbortTimer none(std::nullopt);
  EXPECT_FALSE(none.Fired());
}

}  // namespace
}  // namespace ord::testing
