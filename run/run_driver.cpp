// Button2Click: one complete run.

#include "run/run_driver.h"

#include <chrono>
#include <cmath>

#include "engine/catalogue.h"
#include "engine/controls.h"
#include "engine/host.h"
#include "engine/main_thread_queue.h"
#include "engine/notices.h"
#include "engine/primitives.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "engine/slot_table.h"
#include "panel/panel_state.h"
#include "parallel/entries.h"
#include "parallel/runtime/simple_thread.h"
#include "parallel/runtime/thread_state.h"
#include "panel/parameter_prompts.h"
#include "run/dispatch.h"
#include "startset/start_set.h"

namespace ord {

namespace {

// Sets a count field as the panel's own code would, so that its rules follow it.
void SetCountByProgram(SpinEditControl& edit, int value) {
  if (PanelState* panel = LivePanelState()) {
    panel->ProgramChange(edit, value);
  } else {
    PanelState().ProgramChange(edit, value);
  }
}

}  // namespace

// Rounds ColumnCount up (or, beyond the spin edit's maximum, down) to a power of two
// through the panel's rules and rebuilds the start set; the last value distribution
// keeps the area square. A power of two already: nothing.
void RoundColumnsToPowerOfTwo() {
  const Word n = ColumnCount();
  const double l = Log2(n);
  if (l == std::floor(l)) return;
  const int up = int(std::lround(std::exp((std::floor(l) + 1) * Ln2)));
  const int down = int(std::lround(std::exp(std::floor(l) * Ln2)));
  if (Ctl.ComboBox3.ItemIndex() != kNaturalNumbersOnce) {
    SetCountByProgram(Ctl.SpinEdit2, up <= Ctl.SpinEdit2.Max() ? up : down);
  } else {
    const int limit = MinWord(Word(Ctl.SpinEdit2.Max()), Word(Ctl.SpinEdit3.Max()));
    SetCountByProgram(Ctl.SpinEdit2, up <= limit ? up : down);
    SetCountByProgram(Ctl.SpinEdit3, ColumnCount());
  }
  // The rebuild lays the window out and keeps a centred window centred.
  BuildStartSet();
  ShowPowerOfTwoNotice();
}

namespace {

void DrawAllColumns() {
  const Word n = ColumnCount();
  for (Word x = 0; x < n; ++x) DrawColumn(x, false);
}

RunStartObserver gRunStartObserver = nullptr;

// The driver's pause between two message pumps while it waits for worker threads.
constexpr std::chrono::microseconds kWorkerWaitPause{250};

}  // namespace

void SetRunStartObserver(RunStartObserver observer) { gRunStartObserver = observer; }

void InitRunLayer() { SetStartSetRebuildHook(&BuildStartSet); }

bool NeedsPowerOfTwo(int index) {
  return index >= 0 && index < kCatalogueSize && HasFlag(Word(index), kFlagPowerOfTwo);
}

bool Button2Click() {
  const Word index = AlgorithmIndex;
  const EntryFunction run = RunnerFor(index);
  if (run == nullptr && index != kSeparatorIndex) return false;
  Host& host = CurrentHost();

  AbortRequested = false;
  PanelVisible = false;
  host.ShowControlPanel(false);
  if (NeedsPowerOfTwo(index)) RoundColumnsToPowerOfTwo();
  PromptParameters();
  ResetCounters();
  ResetThreadState(index);
  const bool parallel = IsParallelEntry(index);
  // Workers count from their own threads: the counters add atomically meanwhile.
  if (parallel) ConcurrentCounting = true;
  // Only where the entry offers it (the box is enabled) does a checked box count.
  StableCompare = Ctl.CheckBox22.Active();
  RunRefused = false;
  ResetSlotTable(ColumnCount());
  DrawAllColumns();
  Running = true;
  if (Ctl.RadioGroup2.ItemIndex() == 0) {
    SavedCursorPos = host.CursorPos();
    host.SetCursorShape(CursorShape::Hidden);
  } else {
    host.SetCursorShape(CursorShape::BackgroundWorking);
  }
  host.FocusProcessingWindow();
  RunTicks = host.TickCount();

  if (gRunStartObserver) gRunStartObserver();
  if (run != nullptr) run();

  if (RunRefused) {
    // the entry declined the set and already ended the run
  } else if (HasFlag(index, kFlagWorkerReport)) {
    // The last worker clears Running when it has made the report; messages first,
    // then the test.
    do {
      host.ProcessMessages();
      if (Running) WaitForMainThreadCalls(kWorkerWaitPause);
    } while (Running);
  } else {
    ShowRunReport();
  }
  if (parallel) {
    // Nothing of the run outlives it: the last workers end and are joined here.
    JoinAllThreads();
    ConcurrentCounting = false;
  }
  host.SetCursorShape(CursorShape::Normal);
  return true;
}

}  // namespace ord
