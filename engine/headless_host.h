#pragma once
// A host without a window, for the tests and the batch tool: it can keep the drawn
// pixels in memory, answers dialogs from a script and records what was shown.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/host.h"
#include "engine/run_state.h"

namespace ord {

class HeadlessHost : public Host {
 public:
  struct Prompt {
    std::string Caption, PromptLine, Preset, Answer;
  };
  struct Report {
    std::string Text;
    ScreenPoint TopLeft;
  };

  HeadlessHost();
  ~HeadlessHost() override;

  // --- set-up ---
  // Keep a pixel image of the drawing area (laid out as the window would be).
  void KeepPixels(bool keep);
  void SetScreenSize(int width, int height) { screenWidth_ = width; screenHeight_ = height; }
  // Fixes the tick counter at a value (nullopt: the real steady clock).
  void SetTicks(std::optional<std::uint32_t> ticks) { ticks_ = ticks; }
  void AdvanceTicks(std::uint32_t ms) { if (ticks_) *ticks_ += ms; }
  // Answers to the next input boxes, in order; nullopt is Cancel. Without a scripted
  // answer the box is cancelled.
  void ScriptInput(std::optional<std::string> answer) { inputs_.push_back(std::move(answer)); }
  // Answers to the next notices: true = "Nicht mehr anzeigen!" ticked and OK.
  void ScriptNotice(bool dontShowAgain) { notices_.push_back(dontShowAgain); }
  void SetNumberFormat(NumberFormat f) { format_ = std::move(f); }
  void SetCursor(ScreenPoint p) { cursor_ = p; }
  // Called on every ProcessMessages from the main thread (a test's "user").
  std::function<void()> OnProcessMessages;

  // --- what happened ---
  std::vector<Prompt> Prompts;
  std::vector<std::string> NoticesShown;
  std::vector<std::string> Messages;
  std::vector<Report> Reports;
  std::vector<std::pair<int, int>> Beeps;
  // Workers brake too: counted like the run's counters (plain in a sequential run,
  // atomic while workers count), so the records stay exact without a lock per step.
  RunCounter<long long> BrakeCalls;
  RunCounter<long long> BrakeUnits;
  long long PumpCalls = 0;
  int Layouts = 0;
  bool ControlPanelVisible = true;
  std::string WindowCaption;
  // Timer starts per id since the last ClearRecords (restarts included).
  std::map<int, int> TimerStarts;
  std::vector<std::pair<ScreenPoint, std::string>> HelpPopups;
  bool PanelHelpFrame = false;
  void ClearRecords();

  // --- timers, by hand ---
  bool TimerRunning(int id) const { return runningTimers_.count(id) != 0; }
  // The interval the running timer id was started with; 0 when it does not run.
  int TimerInterval(int id) const;
  // Lets the running timer id expire now: it stops, then FireTimer(id). False (and
  // nothing fired) when it does not run.
  bool ElapseTimer(int id);
  // The control whose widget a test treats as focused (ControlHasFocus).
  const void* FocusedControl = nullptr;

  // --- Host ---
  void ProcessMessages() override;
  void Brake(int units) override;
  std::uint32_t TickCount() override;
  int ScreenWidth() override { return screenWidth_; }
  int ScreenHeight() override { return screenHeight_; }
  bool ProcessingWindowExists() override { return true; }
  bool ProcessingWindowCentred() override { return true; }
  void LayoutProcessingWindow(bool wasCentred) override;
  bool DrawingAreaFitsInPanel() override { return drawingAreaFitsInPanel_; }
  void SetDrawingAreaFitsInPanel(bool fits) { drawingAreaFitsInPanel_ = fits; }
  void RepaintProcessingWindow() override;
  void FocusProcessingWindow() override {}
  void SetProcessingWindowCaption(const std::string& caption) override { WindowCaption = caption; }
  void ShowControlPanel(bool visible) override { ControlPanelVisible = visible; }
  void ShowReport(const std::string& text, ScreenPoint topLeft) override;
  std::string InputBox(const std::string& caption, const std::string& prompt,
                       const std::string& preset) override;
  bool ShowNotice(const std::string& text) override;
  void ShowMessage(const std::string& text) override { Messages.push_back(text); }
  ScreenPoint CursorPos() override { return cursor_; }
  void SetCursorPos(ScreenPoint p) override { cursor_ = p; }
  void SetCursorShape(CursorShape shape) override { shape_ = shape; }
  CursorShape CurrentCursorShape() override { return shape_; }
  void Beep(int frequencyHz, int milliseconds) override { Beeps.emplace_back(frequencyHz, milliseconds); }
  int OsMajorVersion() override { return kOsMajorVersion; }
  NumberFormat UserNumberFormat() override { return format_; }
  void StartTimer(int id, int milliseconds) override;
  void StopTimer(int id) override { runningTimers_.erase(id); }
  bool ControlHasFocus(const void* control) override {
    return control != nullptr && control == FocusedControl;
  }
  void ShowHelpPopup(ScreenPoint at, const std::string& text) override {
    HelpPopups.emplace_back(at, text);
  }
  void SetControlPanelHelpFrame(bool withHelpButton) override { PanelHelpFrame = withHelpButton; }

  // Pixel of the kept image as 0x00BBGGRR (the element colour format).
  std::uint32_t PixelBgr(int x, int y) const;
  int SurfaceWidth() const { return surfaceWidth_; }

 private:
  // We report a current system, so the report box takes the newer offsets.
  static constexpr int kOsMajorVersion = 10;
  void ResizeSurface();
  bool keepPixels_ = false;
  bool drawingAreaFitsInPanel_ = false;
  int screenWidth_ = 1920;
  int screenHeight_ = 1080;
  int surfaceWidth_ = 0;
  std::vector<std::uint32_t> pixels_;
  std::optional<std::uint32_t> ticks_;
  std::deque<std::optional<std::string>> inputs_;
  std::deque<bool> notices_;
  NumberFormat format_;
  ScreenPoint cursor_{400, 300};
  CursorShape shape_ = CursorShape::Normal;
  std::map<int, int> runningTimers_;  // id -> interval
};

// The number format of the process's locale (LC_NUMERIC from the environment); a
// locale without grouping gets the separator that is not its decimal point.
NumberFormat EnvironmentNumberFormat();

}  // namespace ord
