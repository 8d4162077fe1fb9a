#pragma once
// A bound on the threads alive at once for the entries that would otherwise start a
// thread for every part or comparator: a set of 65535 elements could keep tens of
// thousands alive, more than the system gives one program beside the others.

#include <atomic>

#include "parallel/runtime/simple_thread.h"
#include "parallel/runtime/thread_state.h"

namespace ord {

// Far above what the cores can use, far below the system's limit on threads.
constexpr int kLiveThreadCeiling = 2048;
// The ceiling in force (tests lower it to reach the parts done in place).
inline std::atomic<int> LiveThreadCeiling{kLiveThreadCeiling};

// Whether another thread may be started. A tree worker that may not settles the part
// in its own thread.
inline bool ThreadsToSpare() { return UnfinishedThreadCount() < LiveThreadCeiling.load(); }

// A flat creator's wait (as for the thread limit) until another thread may be started:
// its workers end without starting threads of their own, so the wait always ends.
inline void WaitForSpareThreads() {
  WaitUntil([] { return ThreadsToSpare(); });
}

}  // namespace ord
