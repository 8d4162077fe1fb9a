#include "run/program_start.h"

#include "engine/program_state.h"
#include "parallel/runtime/thread_state.h"
#include "run/run_driver.h"
#include "startset/start_set.h"

namespace ord {

// The sorting families and the shuffles keep nothing between runs (the skip list's
// level source lives in the run state), nor does the panel layer (its parameters and
// controls are the engine's).
void InstallProgramState() {
  RegisterEngineState();
  RegisterParallelState();
  RegisterStartSetState();
  RegisterRunState();
}

}  // namespace ord
