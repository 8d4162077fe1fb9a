// The registry of the layers' resets, and the engine's own part.

#include "engine/program_state.h"

#include <algorithm>
#include <vector>

#include "engine/controls.h"
#include "engine/host.h"
#include "engine/notices.h"
#include "engine/parameters.h"
#include "engine/random.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "engine/slot_table.h"
#include "engine/trace.h"

namespace ord {

namespace {

struct RegisteredReset {
  StateLayer Layer;
  StateReset Reset;
};

std::vector<RegisteredReset>& Registry() {
  static std::vector<RegisteredReset> registry;
  return registry;
}

void ResetEngineState() {
  ResetRunState();
  // The constant tables' random draws come first after the start state, as at program
  // start.
  ResetRandomToStartState();
  InitConstantTables();
  Host& host = CurrentHost();
  Ctl.Reset(host.ScreenWidth(), host.ScreenHeight());
  params::ResetToInitialValues();
  ResetNotices();
  ResetReportState();
  ClearSlotTable();
  ResetObservers();
}

}  // namespace

void RegisterStateReset(StateLayer layer, StateReset reset) {
  std::vector<RegisteredReset>& registry = Registry();
  const bool known = std::any_of(registry.begin(), registry.end(), [reset](const RegisteredReset& r) {
    return r.Reset == reset;
  });
  if (known) return;
  // After the last of its own layer and before the first of a higher one.
  const auto higher = std::find_if(registry.begin(), registry.end(), [layer](const RegisteredReset& r) {
    return r.Layer > layer;
  });
  registry.insert(higher, RegisteredReset{layer, reset});
}

void ResetProgramState() {
  for (const RegisteredReset& r : Registry()) r.Reset();
}

void RegisterEngineState() { RegisterStateReset(StateLayer::Engine, &ResetEngineState); }

}  // namespace ord
