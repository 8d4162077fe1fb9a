#include "parallel/runtime/start_thread.h"

#include <memory>

#include "engine/report.h"
#include "engine/run_state.h"
#include "parallel/runtime/simple_thread.h"
#include "parallel/runtime/thread_state.h"

namespace ord {

namespace {

class StartThreadWorker : public TSimpleThread {
 public:
  explicit StartThreadWorker(StartThreadAlgorithm algorithm) : algorithm_(algorithm) {}

 protected:
  void Execute() override {
    PeekMessageQueue();
    StartThreadId = CurrentThreadId();
    algorithm_();
    Synchronize([] { ShowRunReport(); });
  }

 private:
  StartThreadAlgorithm algorithm_;
};

}  // namespace

void RunWithStartThread(StartThreadAlgorithm algorithm) {
  RaiseThreadCount();
  if (!StartThread(std::make_unique<StartThreadWorker>(algorithm))) ShowRunReport();
}

void AwaitBatchOfWorkers() {
  if (ThreadLimit() > 0) {
    WaitForRunningThreads();
    return;
  }
  // Every worker of the batch has raised RunningThreads before its handshake ended and
  // posts one message at its end, also after an abort.
  while (RunningThreads.load() > 0) {
    if (GetThreadMessage(/*stopAtAbort=*/false) != ThreadMessage::User) continue;
    RunningThreads.fetch_sub(1);
  }
}

void EndFlatWorker() {
  if (StartThreadMode.load()) {
    if (ThreadLimit() > 0) LowerRunningThreads();
    PostUserMessage(StartThreadId.load());
  } else {
    LowerRunningThreads();
  }
}

}  // namespace ord
