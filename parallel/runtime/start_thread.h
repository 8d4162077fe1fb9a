#pragma once
// The start thread of the "mit Startthread" entries: it runs the whole algorithm,
// waits for each batch of workers, and makes the report.

namespace ord {

using StartThreadAlgorithm = void (*)();

// Run driver: starts the start thread on algorithm; the driver then waits until the
// report has cleared Running. Where no thread could be started the report is made here.
void RunWithStartThread(StartThreadAlgorithm algorithm);

// A start thread's wait for its batch (with a limit: until RunningThreads = 0; without
// one: one message per running worker, lowering RunningThreads itself).
void AwaitBatchOfWorkers();

// A worker's end step in the flat scheme: with a start thread, lower RunningThreads
// when there is a limit, then post to the start thread; otherwise lower it.
void EndFlatWorker();

}  // namespace ord
