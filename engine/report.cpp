// The result report, the stability check and the stabilising passes.

#include "engine/report.h"

#include <cstdio>

#include "engine/catalogue.h"
#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "engine/trace.h"

namespace ord {

// Where ShowRunReport puts the mouse back when the cursor was hidden during the run.
ScreenPoint SavedCursorPos;
RunOutcome LastRunOutcome;

// The rebuild hook is not touched: it is a connection between layers, not the result of a run.
void ResetReportState() {
  SavedCursorPos = ScreenPoint{};
  LastRunOutcome = RunOutcome{};
  RunRefused = false;
}

namespace {

// While this is null, RequestStartSetRebuild does nothing.
StartSetRebuildHook gRebuild = nullptr;

// The first major version that gets the first of the two layouts in ReportLayoutFor.
constexpr int kNewerOsMajorVersion = 6;
constexpr std::uint32_t kMillisecondsPerSecond = 1000;
constexpr int kEndBeepHz = 880;
constexpr int kEndBeepMs = 200;

// Real number in general format with up to `digits` significant digits, in the
// user's decimal separator ("1,5").
std::string General(double value, int digits, const NumberFormat& format) {
  char buffer[64];
  // The G format drops trailing zeros, so 2.0 becomes "2" and 1.50 becomes "1.5" before the
  // separator is replaced.
  std::snprintf(buffer, sizeof buffer, "%.*G", digits, value);
  std::string text = buffer;
  for (char& c : text)
    if (c == '.') c = format.DecimalSeparator;
  return text;
}

std::string Integer(long long value) { return std::to_string(value); }

// Indices from kSeparatorIndex upward are shuffles, those below are sorts.
bool ReportIsForShuffle() { return AlgorithmIndex >= kSeparatorIndex; }

}  // namespace

ReportLayout ReportLayoutFor(int osMajorVersion) {
  if (osMajorVersion >= kNewerOsMajorVersion) return {30, 57, 110, 60};
  return {26, 50, 90, 65};
}

// Chooses the units by size: 999 gives "999 ms"; 61500 is 61.5 s and gives "1 min, 1,5 s"; 3725500
// leaves 125.5 s after one hour and gives "1 h, 2 min, 5,5 s". Zero minutes are left out, so
// 3605000 gives "1 h, 5 s".
std::string FormatDuration(std::uint32_t d, const NumberFormat& format) {
  if (d < kMillisecondsPerSecond) return Integer(d) + " ms";
  double s = double(d) / kMillisecondsPerSecond;
  if (s < 60) return General(s, 8, format) + " s";
  if (s < 3600) {
    const long long minutes = (long long)(s / 60);
    return Integer(minutes) + " min, " + General(s - 60.0 * minutes, 8, format) + " s";
  }
  const long long hours = (long long)(s / 3600);
  std::string text = Integer(hours) + " h, ";
  s -= 3600.0 * hours;
  if (s < 60) return text + General(s, 15, format) + " s";
  const long long minutes = (long long)(s / 60);
  return text + Integer(minutes) + " min, " + General(s - 60.0 * minutes, 8, format) + " s";
}

std::string FormatCount(std::int64_t count, const NumberFormat& format) {
  if (count <= 0) return "0";
  const std::string digits = std::to_string(count);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes where the number of digits still to come is a multiple of three: 1234567
    // has 6 left at i = 1 and 3 left at i = 4, giving "1.234.567" with a point. The test i > 0
    // keeps 123 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) text += format.ThousandsSeparator;
    text += digits[i];
  }
  return text;
}

// Builds the text from the boxes and the live counters. Besides returning it, this sets
// StabilityShown and Stable in LastRunOutcome, so the caller must have cleared that record before
// and not after.
ReportText ComposeReport(std::uint32_t milliseconds, const NumberFormat& format,
                         int osMajorVersion) {
  const ReportLayout layout = ReportLayoutFor(osMajorVersion);
  ReportText r;
  r.VerticalOffset = layout.InitialVerticalOffset;
  // The offset grows with every line, as ShowRunReport subtracts it from the mouse position to
  // place the box. The blank line between entries is added only when there is text already.
  auto newLine = [&] {
    if (!r.Text.empty()) r.Text += "\n\n";
    r.VerticalOffset += layout.LineStep;
  };
  const bool shuffle = ReportIsForShuffle();
  if (Ctl.CheckBox11.Checked()) {
    r.VerticalOffset += layout.LineStep;
    r.Text += std::string(shuffle ? "Mischungs" : "Sortier") + "dauer: ";
    r.Text += FormatDuration(milliseconds, format);
  }
  if (Ctl.CheckBox5.Active()) {
    newLine();
    r.Text += "Anzahl der Schleifendurchläufe: " + FormatCount(LoopCount, format);
  }
  if (Ctl.CheckBox14.Checked()) {
    newLine();
    r.Text += "Anzahl der Vergleiche: " + FormatCount(CompareCount, format);
    newLine();
    r.Text += "Anzahl der Verschiebungen: " + FormatCount(MoveCount, format);
    newLine();
    r.Text += "Anzahl der Vertauschungen: " + FormatCount(SwapCount, format);
  }
  if (Ctl.CheckBox18.Active()) {
    newLine();
    r.Text += "Anzahl der Threads: " + FormatCount(ThreadCount, format);
  }
  LastRunOutcome.StabilityShown = false;
  // Counting sorts are left out, since they keep no information about the elements beyond the
  // keys.
  if (Ctl.CheckBox2.Active() && !IsCountingSortIndex(AlgorithmIndex)) {
    newLine();
    LastRunOutcome.StabilityShown = true;
    // The check is not part of the run's work: its counts come after the counter
    // lines, so an observer of the run's primitive calls does not see it either.
    const TraceHook observer = gTraceHook;
    gTraceHook = nullptr;
    LastRunOutcome.Stable = IsStable();
    gTraceHook = observer;
    r.Text += LastRunOutcome.Stable ? "stabil" : "instabil";
  }
  // An abort is announced even when no other line was chosen, unless CheckBox7 is checked: then
  // the text stays empty and ShowRunReport brings back the panel without a box.
  if (Aborted() && !(r.Text.empty() && Ctl.CheckBox7.Checked())) {
    // Without other text no line has been added to the offset yet, so two steps are needed instead
    // of one.
    r.VerticalOffset += layout.LineStep * (r.Text.empty() ? 2 : 1);
    r.Text = std::string(shuffle ? "Mischen abgebrochen\n\n" : "Sortierung abgebrochen\n\n") + r.Text;
  }
  r.HorizontalOffset = Ctl.CheckBox14.Checked() ? layout.HorizontalOffsetWithCounters
                                                : layout.HorizontalOffsetWithoutCounters;
  return r;
}

// Ends a run: stabilise if wanted, stop the clock, record the outcome, show the report, then
// either bring back the panel or mark a new start set as pending. The order matters, because later
// steps use what earlier ones leave in RunTicks, the counters and LastRunOutcome.
void ShowRunReport() {
  Host& host = CurrentHost();
  const Word n = ColumnCount();
  const bool aborted = Aborted();
  // Done before the clock stops and the counters are copied, so time and operations of the
  // stabilising pass are part of the result. An aborted run is left as it is.
  if (Ctl.CheckBox21.Active() && !aborted) {
    if (AlgorithmIndex < kSeparatorIndex) {
      ForceGlobalStability(0, Word(n - 1));
    } else {
      StabilizeRange(0, Word(n - 1));
    }
  }
  Running = false;
  if (host.CurrentCursorShape() == CursorShape::Hidden && Ctl.RadioGroup2.ItemIndex() == 0)
    host.SetCursorPos(SavedCursorPos);
  // RunTicks turns from a start time into a duration here, so this may happen only once per run.
  RunTicks = host.TickCount() - RunTicks;
  if (Ctl.CheckBox1.Checked()) host.Beep(kEndBeepHz, kEndBeepMs);

  LastRunOutcome = RunOutcome{};
  // The counters are copied before ComposeReport, whose stability check makes further counted
  // comparisons.
  LastRunOutcome.Comparisons = CompareCount;
  LastRunOutcome.Moves = MoveCount;
  LastRunOutcome.Swaps = SwapCount;
  LastRunOutcome.Loops = LoopCount;
  LastRunOutcome.Threads = ThreadCount;
  LastRunOutcome.Milliseconds = RunTicks;
  LastRunOutcome.Aborted = Aborted();
  const ReportText report = ComposeReport(RunTicks, host.UserNumberFormat(), host.OsMajorVersion());
  LastRunOutcome.Text = report.Text;

  const bool abortedAtEnd = Aborted();
  if (!report.Text.empty()) {
    const ScreenPoint mouse = host.CursorPos();
    LastRunOutcome.BoxShown = true;
    host.ShowReport(report.Text, {mouse.X - report.HorizontalOffset, mouse.Y - report.VerticalOffset});
  }
  if (LastRunOutcome.BoxShown || (Ctl.CheckBox7.Checked() && abortedAtEnd) ||
      (Ctl.CheckBox8.Checked() && !abortedAtEnd)) {
    PanelVisible = true;
    host.ShowControlPanel(true);
    RequestStartSetRebuild();
  } else {
    // No box and no panel: the start set is not rebuilt now, only flagged.
    RegenPending = true;
  }
}

// Comparing neighbours is enough on a sorted set: equal keys stand side by side, and if StartPos
// never falls from one to the next, it is in order throughout the group. Zero or one column counts
// as stable.
bool IsStable() {
  const Word n = ColumnCount();
  for (int i = 0; i + 1 < n; ++i) {
    if (Equal(Word(i), Word(i + 1)) && StartGreater(Word(i), Word(i + 1))) return false;
  }
  return true;
}

// Exchanges only elements with equal keys, so the sequence of keys stays as it is, sorted or not.
// Equal keys with starts 3, 1, 2 become 1, 3, 2 in the first round and 1, 2, 3 in the second. It
// looks at every pair, so the effort grows with the square of the range.
void StabilizeRange(Word lo, Word hi) {
  // Counted in int, because a Word j could never exceed hi = 65535 and the inner loop would not
  // end.
  for (int i = lo; i < hi; ++i) {
    for (int j = i + 1; j <= hi; ++j) {
      if (Aborted()) return;
      if (Equal(Word(i), Word(j)) && StartGreater(Word(i), Word(j)))
        SwapElements(Word(i), Word(j), kDraw);
    }
  }
}

namespace {

// The choice rule of both merges: left when the keys differ, or when they are equal
// (compared a second time) and the left start position is smaller.
bool TakeLeft(Word p, Word q) {
  // Taking the left record on different keys is right only because the range is already sorted by
  // key, so the left one is then the smaller. Keys 4 and 4 with starts 9 and 2 take the right one.
  if (!AuxKeyEqual(p, q)) return true;
  return AuxKeyEqual(p, q) && AuxElements[p].StartPos < AuxElements[q].StartPos;
}

// Merges lo..mid and mid+1..hi of AuxElements2 in place through AuxElements.
// False when an abort stopped it; AuxElements2 is then of no further use.
bool BufferMerge(Word lo, Word mid, Word hi) {
  for (int k = lo; k <= hi; ++k) CopyRecord(AuxElements2[k], AuxElements[k]);
  int p = lo, q = mid + 1, k = lo;
  while (p <= mid && q <= hi) {
    if (Aborted()) return false;
    if (TakeLeft(Word(p), Word(q))) {
      CopyRecord(AuxElements[p++], AuxElements2[k++]);
    } else {
      CopyRecord(AuxElements[q++], AuxElements2[k++]);
    }
  }
  while (p <= mid) CopyRecord(AuxElements[p++], AuxElements2[k++]);
  // A rest of the right half needs no copying: once the left is used up k equals q, and those
  // records still stand at their places in AuxElements2.
  return true;
}

// The last merge writes into Elements; after an abort the rest of both halves is
// still written, so Elements stays a permutation.
void FinalMerge(Word lo, Word mid, Word hi) {
  for (int k = lo; k <= hi; ++k) CopyRecord(AuxElements2[k], AuxElements[k]);
  int p = lo, q = mid + 1, k = lo;
  // An abort ends only the choosing; the two loops after this one still write out what remains of
  // each half.
  while (p <= mid && q <= hi && !Aborted()) {
    if (TakeLeft(Word(p), Word(q))) {
      WriteElement(Word(k++), AuxElements[p++]);
    } else {
      WriteElement(Word(k++), AuxElements[q++]);
    }
  }
  while (p <= mid) WriteElement(Word(k++), AuxElements[p++]);
  while (q <= hi) WriteElement(Word(k++), AuxElements[q++]);
}

}  // namespace

// Sorts equal keys by StartPos with a merge sort that keeps its pending ranges on an explicit
// stack. The range must already be sorted by key, because TakeLeft relies on it. The work is done
// in AuxElements2 and AuxElements, and only FinalMerge writes to Elements.
void ForceGlobalStability(Word lo, Word hi) {
  if (hi <= lo) return;
  // Stored with each pushed range to say where to resume it: after its left half comes the right
  // one, after its right half the merge.
  enum : Word { kFinished = 0, kLeftDone = 1, kRightDone = 2 };
  for (int i = lo; i <= hi; ++i) ReadElement(Word(i), AuxElements2[i]);
  const Word outerLo = lo, outerHi = hi;
  TStackemulator stack(4);
  Word mid = 0, state = kFinished;
  enum class Step { Descend, Right, Merge, Next } step = Step::Descend;
  for (;;) {
    switch (step) {
      case Step::Descend:
        // The sum is formed in int, so 60000 + 65000 does not wrap before it is halved.
        mid = Word((lo + hi) / 2);
        // A left half of one element is in order already, so control falls through to the right
        // half, and from there in the same way to the merge. For 0..1 mid is 0 and the merge
        // follows at once.
        if (lo < mid) {
          stack.Push4(lo, mid, hi, kLeftDone);
          hi = mid;
          step = Step::Next;
          break;
        }
        [[fallthrough]];
      case Step::Right:
        if (mid + 1 < hi) {
          stack.Push4(lo, mid, hi, kRightDone);
          lo = Word(mid + 1);
          step = Step::Next;
          break;
        }
        [[fallthrough]];
      case Step::Merge:
        // Only the outermost range has both of these bounds, and it is merged last, when both its
        // halves are finished.
        if (lo == outerLo && hi == outerHi) {
          FinalMerge(lo, mid, hi);
        } else if (!BufferMerge(lo, mid, hi)) {
          return;  // Elements was only read so far
        }
        stack.Pop4(lo, mid, hi, state);
        step = state == kLeftDone ? Step::Right : state == kRightDone ? Step::Merge : Step::Next;
        break;
      case Step::Next:
        if (stack.IsEmpty(true)) return;
        step = Step::Descend;
        break;
    }
  }
}

bool RunRefused = false;

// Turns a run down: the message comes first, then the panel and the normal cursor return. Unlike
// ShowRunReport it records no outcome and asks for no new start set; RunRefused is what remains to
// tell the caller.
void RefuseRun(const std::string& message) {
  Host& host = CurrentHost();
  host.ShowMessage(message);
  PanelVisible = true;
  host.ShowControlPanel(true);
  Running = false;
  host.SetCursorShape(CursorShape::Normal);
  RunRefused = true;
}

void SetStartSetRebuildHook(StartSetRebuildHook hook) { gRebuild = hook; }
void RequestStartSetRebuild() {
  if (gRebuild) gRebuild();
}

}  // namespace ord
