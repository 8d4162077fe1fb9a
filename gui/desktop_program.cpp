// DesktopProgram: the start-up order of the desktop program.

#include "gui/desktop_program.h"

#include "engine/program_state.h"
#include "gui/control_panel.h"
#include "gui/processing_window.h"
#include "gui/qt_host.h"
#include "panel/panel_state.h"
#include "panel/settings_file.h"
#include "run/program_start.h"
#include "run/run_driver.h"

namespace ord {

DesktopProgram::DesktopProgram() : host_(std::make_unique<QtHost>()) {
  // The Qt host is the current host: its screen gives the count fields' defaults.
  InstallProgramState();
  ResetProgramState();
  panel_ = std::make_unique<PanelState>();
  panel_->SetRunDriver([] { return Button2Click(); });
}

DesktopProgram::~DesktopProgram() {
  // Windows go first: both hold plain references to the panel and the host, and TForm2's
  // destructor still calls SetProcessingWindow(nullptr) on the host.
  form2_.reset();
  form1_.reset();
  panel_.reset();
  host_.reset();
}

void DesktopProgram::Start(const std::filesystem::path& settingsPath) {
  // One path fills both roles, the file read and the file written.
  Start(SettingsFiles{settingsPath, settingsPath});
}

void DesktopProgram::Start(const SettingsFiles& settings) {
  form1_ = std::make_unique<TForm1>(*panel_, *host_);
  // Must precede form2_->FormCreate(), which takes its zoom, stored position and the choice to
  // centre from the panel.
  form1_->FormCreate(settings);
  form2_ = std::make_unique<TForm2>(*panel_, *host_);
  form2_->FormCreate();
}

}  // namespace ord
