#pragma once
// The result report that ends every run, the stability check and the two
// stabilising passes.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/host.h"
#include "engine/types.h"

namespace ord {

// The layout values of the report box position, by operating system version.
struct ReportLayout {
  int LineStep;
  int InitialVerticalOffset;
  int HorizontalOffsetWithCounters;
  int HorizontalOffsetWithoutCounters;
};
ReportLayout ReportLayoutFor(int osMajorVersion);

// The text the report box shows and the offsets of its top-left corner from the mouse
// pointer, as composed from the counters and the display switches.
struct ReportText {
  std::string Text;
  int VerticalOffset = 0;
  int HorizontalOffset = 0;
};
ReportText ComposeReport(std::uint32_t milliseconds, const NumberFormat& format, int osMajorVersion);

std::string FormatDuration(std::uint32_t milliseconds, const NumberFormat& format);
std::string FormatCount(std::int64_t count, const NumberFormat& format);

// Ends a run: optional global stabilising, Running cleared, duration, beep, the box,
// and the return rules.
void ShowRunReport();

// True when no two neighbours with equal keys stand against their start order.
bool IsStable();
// Puts every group of equal keys within lo..hi into start order, wherever its members
// stand; elements with different keys keep their relative order. Drawn and counted.
void StabilizeRange(Word lo, Word hi);
// For a range already sorted by key: orders each run of equal keys by StartPos with a
// merge sort through AuxElements2 and AuxElements; an abort still leaves a permutation.
void ForceGlobalStability(Word lo, Word hi);

// An entry that declines the start set: shows the message, brings the control panel
// back, ends the run without a report (the driver sees RunRefused).
void RefuseRun(const std::string& message);
extern bool RunRefused;

// Set once by the run layer: rebuilds the start set when the report returns to the
// control panel.
using StartSetRebuildHook = void (*)();
void SetStartSetRebuildHook(StartSetRebuildHook hook);
void RequestStartSetRebuild();

// The cursor position saved when the run hid the mouse cursor.
extern ScreenPoint SavedCursorPos;

// What the last report showed, for the batch tool and the tests: the counters as the
// report read them (before its own stability check counted), the text and the verdict.
struct RunOutcome {
  std::string Text;
  std::int64_t Comparisons = 0, Moves = 0, Swaps = 0;
  std::uint32_t Loops = 0, Threads = 0, Milliseconds = 0;
  bool Aborted = false;
  bool BoxShown = false;
  bool StabilityShown = false;
  bool Stable = false;
};
extern RunOutcome LastRunOutcome;

// No report made yet: LastRunOutcome empty, RunRefused clear, no saved cursor position.
void ResetReportState();

}  // namespace ord
