#pragma once
// The one start-up sequence of every program on the engine: the desktop program, the
// batch tool, the benchmarks and the tests. Each start then calls ResetProgramState()
// (engine/program_state.h); the batch tool calls it again before every entry.

namespace ord {

// Has every layer register its part of the program state, lowest first. Calling it
// again changes nothing.
void InstallProgramState();

}  // namespace ord
