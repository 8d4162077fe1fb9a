#pragma once
// The program's state as one whole. Every layer that keeps state a run may change
// registers how to put its part back as at program start; ResetProgramState() does
// that for all of them, lowest layer first, so that a program start, a test and every
// entry of one batch call begin from the same state. Each layer registers explicitly
// through one function of its own, which the start-up sequence in run/ calls (static
// constructors would be dropped by the linker from the static libraries).

namespace ord {

// The layers, in the order their parts are reset.
enum class StateLayer { Engine, Sorts, Shuffle, Parallel, StartSet, Panel, Run, Batch, Gui };

using StateReset = void (*)();

// Adds a layer's reset; the same function registered again is kept once.
void RegisterStateReset(StateLayer layer, StateReset reset);

// Every registered reset, by layer from the bottom up (within a layer in the order
// registered). Only while no run is going: the host must be set (its screen size gives
// the count fields their defaults).
void ResetProgramState();

// The engine's own part: the run state (arrays, counters, flags, the skip list's level
// source), the generator at its start state and the constant tables drawn from it, the
// controls, the algorithm parameters, the notices' flags, the last report, the slot
// table and the observers of primitive calls and draws.
void RegisterEngineState();

}  // namespace ord
