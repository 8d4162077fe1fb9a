#pragma once
// The Qt implementation of the engine's Host: the processing window's surface and its
// throttled showing, the message pump, the brake, the dialogs, the timers, the cursor
// and the end beep. One instance per program, created on the main thread.

#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <map>
#include <string>

#include "engine/host.h"

class QTimer;
class QWidget;

namespace ord {

class TForm1;
class TForm2;

// One brake unit: BrakeFactor 1 already slows a full-screen quicksort visibly, and
// 9999 units (0.15 s) make every drawn step of a run visible on its own.
inline constexpr std::chrono::nanoseconds kBrakeUnit{15'000};
// The program's title: the caption of its message boxes.
inline constexpr const char* kProgramTitle = "Ordnarium";

class QtHost : public QObject, public Host {
  Q_OBJECT

 public:
  using Clock = std::chrono::steady_clock;

  // Dirty columns reach the screen at most this often while a run draws.
  static constexpr std::chrono::milliseconds kFrameInterval{16};
  // Pending window messages are processed at most this often from the drawing
  // primitives, so a key reaches the program within a frame.
  static constexpr std::chrono::milliseconds kPumpInterval{5};
  // ProcessMessages reads the clock only on every kCallsPerClockRead-th call (a power
  // of two): a primitive call costs a few nanoseconds, the clock some 30.
  static constexpr unsigned kCallsPerClockRead = 32;
  // A brake debt below this is carried over to the next brake: shorter sleeps overshoot
  // by more than they last.
  static constexpr std::chrono::microseconds kShortestWait{500};
  // A brake is slept in slices of at most this, with messages processed in between.
  static constexpr std::chrono::microseconds kBrakeSlice{1000};
  // Oversleeping is paid back from later brakes, but never more than this much.
  static constexpr std::chrono::microseconds kMostCredit{2000};

  // Installs itself as the current host (SetHost) and takes the calling thread as the
  // main thread.
  QtHost();
  ~QtHost() override;

  void SetControlPanel(TForm1* panel) { panel_ = panel; }
  void SetProcessingWindow(TForm2* window) { window_ = window; }
  TForm1* ControlPanel() const { return panel_; }
  TForm2* ProcessingWindow() const { return window_; }

  // The program is closing: dialogs are no longer shown (they answer as cancelled) and
  // the windows are not shown again.
  void BeginClosing() { closing_ = true; }
  bool Closing() const { return closing_; }

  // Shows the dirty columns now (and paints them), whatever the frame pacing says.
  void FlushSurface();
  // How often the pump really processed messages and the surface was shown, for the
  // benchmarks.
  struct Counters {
    long long Calls = 0;
    long long Pumps = 0;
    long long Presents = 0;
  };
  Counters PumpCounters() const { return counters_; }
  void ResetPumpCounters() { counters_ = {}; }

  // --- Host ---
  void ProcessMessages() override;
  void Brake(int units) override;
  std::uint32_t TickCount() override;
  int ScreenWidth() override;
  int ScreenHeight() override;
  bool ProcessingWindowExists() override;
  bool ProcessingWindowCentred() override;
  void LayoutProcessingWindow(bool wasCentred) override;
  bool DrawingAreaFitsInPanel() override;
  void RepaintProcessingWindow() override;
  void FocusProcessingWindow() override;
  void SetProcessingWindowCaption(const std::string& caption) override;
  void ShowControlPanel(bool visible) override;
  void ShowReport(const std::string& text, ScreenPoint topLeft) override;
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& preset) override;
  bool ShowNotice(const std::string& text) override;
  void ShowMessage(const std::string& text) override;
  ScreenPoint CursorPos() override;
  void SetCursorPos(ScreenPoint p) override;
  void SetCursorShape(CursorShape shape) override;
  CursorShape CurrentCursorShape() override { return shape_; }
  void Beep(int frequencyHz, int milliseconds) override;
  int OsMajorVersion() override { return kOsMajorVersion; }
  NumberFormat UserNumberFormat() override;
  void StartTimer(int id, int milliseconds) override;
  void StopTimer(int id) override;
  bool ControlHasFocus(const void* control) override;
  void ShowHelpPopup(ScreenPoint at, const std::string& text) override;
  void SetControlPanelHelpFrame(bool withHelpButton) override;

 private:
  // There is no Windows version to ask; a current one is reported, so the report box
  // takes the newer offsets.
  static constexpr int kOsMajorVersion = 10;

  void Pump(Clock::time_point now);
  // Shows the dirty columns when a frame has passed, or at once before a wait long
  // enough to be seen.
  void PresentIfDue(Clock::time_point now, bool beforeLongWait);
  void Present(Clock::time_point now);
  // Keeps the flush timer going while columns may still wait to be shown.
  void ArmFlushTimer();
  void OnFlushTimer();
  // The parent of a modal dialog: the visible one of the two windows.
  QWidget* DialogParent() const;
  // Applies a cursor shape as the application's override cursor.
  void ApplyCursor(CursorShape shape);
  QTimer* TimerFor(int id);

  TForm1* panel_ = nullptr;
  TForm2* window_ = nullptr;
  bool closing_ = false;
  unsigned callCount_ = 0;
  Clock::time_point nextPump_{};
  Clock::time_point lastPresent_{};
  QTimer* flushTimer_ = nullptr;
  std::map<int, QTimer*> timers_;
  QPointer<QWidget> helpPopup_;
  CursorShape shape_ = CursorShape::Normal;
  bool cursorOverridden_ = false;
  Counters counters_;
};

}  // namespace ord
