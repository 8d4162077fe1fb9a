#pragma once
// Everything the engine asks of the platform. The desktop program implements it with
// Qt (gui/), the tests and the batch tool with HeadlessHost (engine/headless_host.h).

#include <cstdint>
#include <functional>
#include <string>

#include "engine/types.h"

namespace ord {

struct ScreenPoint {
  int X = 0;
  int Y = 0;
};

enum class CursorShape { Normal, Hidden, BackgroundWorking };

// Number format of the user's locale, for the report.
struct NumberFormat {
  char DecimalSeparator = '.';
  std::string ThousandsSeparator = ",";
};

class Host {
 public:
  virtual ~Host() = default;

  // --- the surface and the pump ---
  // Lets the platform handle pending window messages. Called from the drawing
  // primitives on every call: the host decides how often it really pumps. Worker
  // threads may call it; only the main thread ever pumps.
  virtual void ProcessMessages() = 0;
  // Waits BrakeFactor brake units; returns early once AbortRequested is set.
  virtual void Brake(int units) = 0;
  // Milliseconds of a free-running clock (wraps modulo 2^32).
  virtual std::uint32_t TickCount() = 0;

  // --- the processing window ---
  virtual int ScreenWidth() = 0;
  virtual int ScreenHeight() = 0;
  virtual bool ProcessingWindowExists() = 0;
  // Layout step 1: the window stands centred on the screen.
  virtual bool ProcessingWindowCentred() = 0;
  // Layout steps 2..6 for a drawing area of ColumnCount x RowCount: resizes the
  // surface (DrawSurface), places and shows the window, repaints it from Elements.
  virtual void LayoutProcessingWindow(bool wasCentred) = 0;
  // Step 7's condition: the drawing area is no larger than the control panel window.
  virtual bool DrawingAreaFitsInPanel() = 0;
  // A repaint of the whole drawing area from Elements (as on an expose).
  virtual void RepaintProcessingWindow() = 0;
  virtual void FocusProcessingWindow() = 0;
  virtual void SetProcessingWindowCaption(const std::string& caption) = 0;
  virtual void ShowControlPanel(bool visible) = 0;

  // --- dialogs (main thread, modal) ---
  // The report box with its top-left corner at the given screen point.
  virtual void ShowReport(const std::string& text, ScreenPoint topLeft) = 0;
  // A text-input box; Cancel returns the preset.
  virtual std::string InputBox(const std::string& caption, const std::string& prompt,
                               const std::string& preset) = 0;
  // A notice with the "Nicht mehr anzeigen!" box; true when it was closed with OK
  // while the box was ticked.
  virtual bool ShowNotice(const std::string& text) = 0;
  virtual void ShowMessage(const std::string& text) = 0;

  // --- the rest ---
  virtual ScreenPoint CursorPos() = 0;
  virtual void SetCursorPos(ScreenPoint p) = 0;
  virtual void SetCursorShape(CursorShape shape) = 0;
  virtual CursorShape CurrentCursorShape() = 0;
  virtual void Beep(int frequencyHz, int milliseconds) = 0;
  // Major version of the operating system, for the layout offsets of the report box.
  virtual int OsMajorVersion() = 0;
  virtual NumberFormat UserNumberFormat() = 0;

  // --- timers and the control panel's view (main thread) ---
  // Starts the one-shot timer id, or restarts it when it runs: milliseconds later the
  // host calls FireTimer(id) once, on the main thread, unless StopTimer(id) came first.
  virtual void StartTimer(int id, int milliseconds) = 0;
  // Cancels the timer id; nothing happens when it does not run.
  virtual void StopTimer(int id) = 0;
  // Whether the widget of a control (a record of Ctl) has the keyboard focus.
  virtual bool ControlHasFocus(const void* control) { (void)control; return false; }
  // The context-help popup with text at a screen point; nothing where the platform has
  // no popup.
  virtual void ShowHelpPopup(ScreenPoint at, const std::string& text) { (void)at; (void)text; }
  // The control panel's frame: with the help button (and no minimize button) or the
  // normal frame with the minimize button.
  virtual void SetControlPanelHelpFrame(bool withHelpButton) { (void)withHelpButton; }
};

// The receiver of expired timers (the control panel's rules register one); FireTimer
// passes an id on to it, and does nothing while none is registered.
using TimerHandler = std::function<void(int id)>;
void SetTimerHandler(TimerHandler handler);
void FireTimer(int id);

// The host of this process; a do-nothing headless host until one is installed.
Host& CurrentHost();
void SetHost(Host* host);  // null restores the default

}  // namespace ord
