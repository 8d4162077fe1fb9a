#pragma once
// The desktop program as one object: the Qt host, the panel's rules and the two
// windows, created in the order of a program start. The program entry and the GUI
// tests build it the same way.

#include <filesystem>
#include <memory>

namespace ord {

class PanelState;
struct SettingsFiles;
class QtHost;
class TForm1;
class TForm2;

class DesktopProgram {
 public:
  // Needs a QApplication. Resets the engine to a fresh program start and installs the
  // host; creates no window yet.
  DesktopProgram();
  ~DesktopProgram();
  DesktopProgram(const DesktopProgram&) = delete;
  DesktopProgram& operator=(const DesktopProgram&) = delete;

  // The start-up: the control panel first (settings from settingsPath when that file
  // exists), then the processing window with the first start set.
  void Start(const std::filesystem::path& settingsPath);
  // The same with the file read and the file written apart (LocateSettingsFiles).
  void Start(const SettingsFiles& settings);

  QtHost& Host() { return *host_; }
  PanelState& Panel() { return *panel_; }
  TForm1& ControlPanel() { return *form1_; }
  TForm2& ProcessingWindow() { return *form2_; }

 private:
  std::unique_ptr<QtHost> host_;
  std::unique_ptr<PanelState> panel_;
  std::unique_ptr<TForm1> form1_;
  std::unique_ptr<TForm2> form2_;
};

}  // namespace ord
