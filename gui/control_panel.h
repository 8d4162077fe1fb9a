#pragma once
// TForm1, the control panel: a thin view of the live store Ctl. A widget signal from
// the user calls PanelState's handler for that control (or, for a control without a
// handler, stores the value in Ctl); every change of Ctl, whoever made it, is shown
// by the widget with its signals blocked.

#include <QWidget>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QToolButton;

namespace ord {

class PanelState;
class QtHost;
struct CheckBoxControl;
struct ChoiceControl;
struct SpinEditControl;
struct SettingsFiles;

// A window position the settings file did not give.
// The caption of the control panel window.
inline constexpr const char* kControlPanelCaption =
    "Ordnarium - Animation verschiedener Sortier- und Mischungsalgorithmen";

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kClientWidth = 632;
  static constexpr int kClientHeight = 453;

  TForm1(PanelState& panel, QtHost& host);
  ~TForm1() override;

  // Creation: the panel's rules (PanelState::FormCreate with the settings files), all
  // widgets shown from Ctl, the window placed (centred without a settings file) and
  // shown.
  void FormCreate(const SettingsFiles& settings);

  // The widget that shows a control of Ctl (e.g. &Ctl.CheckBox7); null when none.
  QWidget* WidgetFor(const void* control) const;
  bool ControlHasFocus(const void* control) const;
  // The frame with the help control ("?", shown) or the normal one with the minimize
  // button.
  void SetHelpFrame(bool withHelpButton);
  QAbstractButton* HelpButton() const;
  // Help mode: the next click on a control of the panel shows its help text.
  void EnterHelpMode();
  bool InHelpMode() const { return helpMode_; }

  // Shows the current state of a control (of every control) from Ctl.
  void Refresh(const void* control);
  void RefreshAll();

 protected:
  void closeEvent(QCloseEvent* event) override;
  // The panel stays where it is put; a processing window it now covers moves aside.
  void moveEvent(QMoveEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Binding {
    QWidget* Widget = nullptr;
    std::function<void()> Show;  // from Ctl to the widget, signals blocked
  };

  void BuildBands();
  void BuildInputBand();
  void BuildProcessingBand();
  void BuildOutputBand();
  void BuildDisplayBand();
  void BuildMiscBand();

  QLabel* AddLabel(const QString& text, int x, int y, bool bold = false);
  QCheckBox* AddCheckBox(CheckBoxControl& control, int x, int y,
                         std::function<void(bool checked)> onClick = {});
  void AddThreeStateBox(int x, int y);
  void AddSpinEdit(SpinEditControl& control, int x, int y, QLabel* label,
                   std::function<void(int value)> onChange);
  void AddComboBox(ChoiceControl& control, int x, int y, int width, int lines,
                   std::function<void(int index)> onChange);
  void AddRadioGroup(ChoiceControl& control, int x, int y, int width, int height, int columns,
                     std::function<void(int index)> onClick = {});
  void AddStartButton();
  void Bind(const void* control, QWidget* widget, std::function<void()> show);
  void LeaveHelpMode();
  // The control a widget of the panel belongs to; null for labels, bands and the rest.
  const void* ControlAt(QWidget* widget) const;
  void UpdateWindowFlags();

  PanelState& panel_;
  QtHost& host_;
  std::unordered_map<const void*, Binding> bindings_;
  std::unordered_map<const QWidget*, const void*> controlOf_;
  QToolButton* helpButton_ = nullptr;
  bool helpFrame_ = false;
  bool helpMode_ = false;
};

}  // namespace ord
