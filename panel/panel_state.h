#pragma once
// The rules of the control panel and of the processing window's input, without any
// widget: the handlers change the live store Ctl (engine/controls.h), rebuild the start
// set where a setting shapes it, and ask the host for the debounce timers.
//
// How a view binds to it:
// - A widget signal that comes from the user calls the handler named after the control
//   and event (SpinEdit2Change, CheckBox16Click, ...) with the new value and, where a
//   rule tests it, whether the widget has the keyboard focus. The handler stores the
//   value in Ctl itself.
// - Program changes reach the view only through Ctl (SetControlChangedHook): the view
//   shows them with its signals blocked and calls no handler for them. Where one rule
//   sets another control that has a handler of its own, PanelState runs that handler as
//   a program change (focused = false) itself.
// - The host runs one-shot timers (Host::StartTimer/StopTimer). When one expires it
//   calls FireTimer(id) (engine/host.h), which reaches the PanelState that is alive:
//   the constructor registers it with SetTimerHandler, the destructor removes it.
// - The processing window passes its keys, clicks and mouse moves to KeyPressed,
//   ProcessingWindowClick and ProcessingWindowMouseMove, and at its creation its client
//   size when sized to the whole screen to SetWindowedMaxSize.
// All members run on the main thread.

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/controls.h"
#include "engine/host.h"
#include "engine/types.h"
#include "panel/settings_file.h"

namespace ord {

// Timer ids for Host::StartTimer: Timer1 is the processing window's cursor timer,
// Timer2..Timer7 debounce SpinEdit2..SpinEdit7.
enum TimerId : int {
  kTimer1 = 1,
  kTimer2 = 2,
  kTimer3 = 3,
  kTimer4 = 4,
  kTimer5 = 5,
  kTimer6 = 6,
  kTimer7 = 7,
};
// A number field rebuilds the start set this long after its last change.
constexpr int kDebounceMilliseconds = 150;
// The run-time cursor is hidden again this long after the mouse stopped.
constexpr int kCursorTimerMilliseconds = 1000;
// What the catalogue list shows while nothing is chosen.
constexpr const char* kCataloguePromptText = "Sortier- bzw. Mischungsalgorithmus wählen";

class PanelState;
// The PanelState that is alive (the last one constructed and not yet destroyed), or null.
PanelState* LivePanelState();

class PanelState {
 public:
  // Starts the run of the chosen entry; run/'s Button2Click, installed from above
  // (panel/ cannot see run/). Returns what the driver returns.
  using RunDriver = std::function<bool()>;

  // Registers this object as the receiver of FireTimer (replacing an earlier one).
  PanelState();
  // Unregisters it, if it is still the receiver.
  ~PanelState();
  PanelState(const PanelState&) = delete;
  PanelState& operator=(const PanelState&) = delete;

  // --- life cycle ---
  // The panel's creation: with an existing settings file, CheckBox9 checked and the file
  // loaded (stored ranges beyond this screen are replaced by the start values);
  // otherwise the start values from the screen size and CentrePanel() true. Then the
  // catalogue prompt, the cyclic-shift count, the rules in their order, a reseed from
  // the clock when CheckBox19 is checked, and PanelReady. Builds no start set (the
  // processing window's creation does). Preset Positions() with the windows' current
  // places first: keys missing in the file keep them.
  void FormCreate(const std::filesystem::path& settingsPath);
  // The same with the file read (load) and the file written (save) apart
  // (LocateSettingsFiles).
  void FormCreate(const std::filesystem::path& load, const std::filesystem::path& save);
  // The panel's closing: AbortRequested; with CheckBox9 checked the settings file is
  // written (Positions() as the view last set them), otherwise it is deleted (and the
  // file it was read from, where that lay elsewhere). False when a file could not be
  // written or removed: SettingsFailure() then says which and why.
  bool FormClose();
  // The German message of the last FormClose that failed; empty after one that did not.
  const std::string& SettingsFailure() const { return settingsFailure_; }
  // True after a FormCreate that found no settings file (or one whose panel position is
  // off the screen): the view centres the panel.
  bool CentrePanel() const { return centrePanel_; }
  // True after a FormCreate that loaded the settings file (the processing window then
  // takes Form2.left/Form2.top from Positions()).
  bool SettingsLoaded() const { return settingsLoaded_; }
  // True after a FormCreate that loaded the settings file with a processing-window
  // position on the screen: the processing window takes Form2.left/Form2.top.
  bool UseStoredProcessingWindowPosition() const { return storedProcessingWindowPosition_; }
  // The window positions read from and written to the settings file.
  WindowPositions& Positions() { return positions_; }
  const std::filesystem::path& SettingsPath() const { return settingsPath_; }

  // The processing window's client size when sized to the whole screen with its border,
  // recorded at its creation. Until it is set, the screen size stands in.
  void SetWindowedMaxSize(Word width, Word height);
  Word WindowedMaxWidth() const;
  Word WindowedMaxHeight() const;

  // The start button: a number field whose rebuild is still pending is rebuilt first
  // (its timer stopped), then the installed run driver runs (nothing without one).
  void SetRunDriver(RunDriver driver) { runDriver_ = std::move(driver); }
  bool Button2Click();

  // --- number fields (value as the user left it; the store clamps it) ---
  void SpinEdit1Change(int value);                // brake: 0..9999, no timer
  void SpinEdit2Change(int value, bool focused);  // ColumnCount
  void SpinEdit3Change(int value, bool focused);  // RowCount
  void SpinEdit4Change(int value);                // pre-sorting loops
  void SpinEdit5Change(int value);                // number of subsets
  void SpinEdit6Change(int value);                // size of the sorted part
  void SpinEdit7Change(int value, bool focused);  // number of distinct values n

  // --- boxes and lists (the new state as the widget shows it) ---
  void CheckBox3Click(bool checked, bool focused);   // "immer Fenstermodus"
  void CheckBox4Click(bool checked, bool focused);   // 1. mirroring
  void CheckBox6Click(bool checked, bool focused);   // 2. mirroring
  void CheckBox10Click(bool checked);                // "Parametereingabe "
  // "Bildschirm ausnutzen": a click always makes the three-state box checked.
  void CheckBox12Click(bool focused);
  void CheckBox13Click(bool checked);                // "Direkthilfe erlauben"
  void CheckBox16Click(bool checked, bool focused);  // "maximaler Wertebereich"
  void ComboBox1Change(int index);  // catalogue; ignored before PanelReady (but stored)
  void ComboBox2Change(int index);  // structure
  void ComboBox3Change(int index);  // value distribution
  void ComboBox4Change(int index);  // pre-sorting
  void RadioGroup1Click(int index);  // background
  void RadioGroup4Click(int index);  // line colours
  void RadioGroup5Click(int index);  // colour gradient
  void RadioGroup6Click(int index);  // subset order

  // A field set by program code (not by the user): its value is stored and clamped,
  // and when it changed its rules run as a program change (derived parameters, the
  // maxima that follow the counts, "Bildschirm ausnutzen"). Rebuilds nothing.
  void ProgramChange(SpinEditControl& edit, int value) { SetSpinValue(edit, value); }

  // --- timers (the host fires them through FireTimer; tests may call them) ---
  // Timer2/3/4/7 rebuild; Timer5/6 only while their field has the focus
  // (Host::ControlHasFocus). Each stops itself first.
  void Timer2Timer();
  void Timer3Timer();
  void Timer4Timer();
  void Timer5Timer();
  void Timer6Timer();
  void Timer7Timer();
  // Dispatches a timer id (kTimer1..kTimer7) to its handler; other ids do nothing.
  void TimerFired(int id);

  // --- the rules ---
  // Clamps the field into its range and restarts its timer (one rebuild 150 ms after
  // the last change).
  void ClampAndDebounce(SpinEditControl& edit, int timerId);
  // Limits ColumnCount and RowCount to the area the window mode and the value
  // distribution allow; rebuilds when a count changed or when force is set.
  void AdjustColumnsAndRows(bool force);
  // Keeps n within RowCount (+1 with maximum range); ties n to RowCount while the last
  // set had n = RowCount, unless SpinEdit7 is the field being edited.
  void ClampDistinctCount(bool spinEdit7Focused);
  // "Bildschirm ausnutzen" shows whether the counts fill their maxima; enabled unless
  // checked.
  void UpdateScreenUseBox();
  void UpdateValueControls();
  void UpdateStructureControls();
  void UpdatePresortControls();
  // The shearsort parameter and the cyclic-shift count from ColumnCount.
  void DeriveColumnParameters();
  // The catalogue rules of panel/catalogue_rules.h.
  void ApplyCatalogueFlags();
  void UpdateStabilityBoxes(bool includeGlobal);
  void UpdateStartButton();
  // True while the catalogue has no selection: the list shows kCataloguePromptText and
  // is still the editable kind of box.
  bool CataloguePromptShown() const;

  // --- the processing window ---
  // "-" doubles the brake (0 gives 1, at most 9999), "+" halves it, V/v toggles
  // CheckBox15, B/b toggles CheckBox24; any other character is ProcessingWindowClick.
  void KeyPressed(char key);
  // During a run: abort. Otherwise a rebuild when "Formularklick" is checked or a
  // rebuild is pending; RegenPending is cleared.
  void ProcessingWindowClick();
  // During a run with the invisible cursor (RadioGroup2 item 0): show the arrow and
  // restart Timer1.
  void ProcessingWindowMouseMove();
  // Only while Running: saves the cursor position, hides the cursor again (item 0),
  // stops Timer1.
  void Timer1Timer();

  // --- context help ---
  // The help number a control carries (0 before CheckBox13 was first clicked, and for
  // every control without help). control is a record of Ctl, e.g. &Ctl.CheckBox7.
  int HelpNumberOf(const void* control) const;
  // HelpText(HelpNumberOf(control)).
  const std::string& HelpTextFor(const void* control) const;
  // The panel's help request on a control at a screen point: shows the popup
  // (Host::ShowHelpPopup).
  void HelpRequested(const void* control, ScreenPoint at);
  // The frame the panel has: true = dialog frame with help button, false = normal frame
  // with minimize button. Follows CheckBox13Click.
  bool HelpFrame() const { return helpFrame_; }

 private:
  // Sets a field by program code and, when its value changed, runs its change handler
  // as a program change.
  void SetSpinValue(SpinEditControl& edit, int value);
  void RunChangeHandler(SpinEditControl& edit);
  void AfterColumnsChanged(bool focused);
  void AfterRowsChanged(bool focused);
  void AttachHelpNumbers();
  bool NaturalNumbersOnce() const;
  // Stored maxima beyond this screen (or beyond the counts they depend on) give way to
  // the start values; every value is clamped into its range.
  void KeepLoadedRangesOnScreen();
  // A debounce timer expired: stop it, and rebuild unless the field lost the focus it
  // needs (needsFocus) or a run is going (then a rebuild is left pending).
  void DebounceExpired(int id, const SpinEditControl* needsFocus);

  RunDriver runDriver_;
  std::filesystem::path settingsPath_;  // where the settings are written
  std::filesystem::path loadedPath_;    // where they were read from
  std::string settingsFailure_;
  WindowPositions positions_;
  bool centrePanel_ = false;
  bool settingsLoaded_ = false;
  bool helpFrame_ = false;
  bool storedProcessingWindowPosition_ = false;
  unsigned pendingDebounce_ = 0;  // bit id set while debounce timer id runs
  Word windowedMaxWidth_ = 0;  // 0: not recorded yet
  Word windowedMaxHeight_ = 0;
  std::map<const void*, int> helpNumbers_;
};

}  // namespace ord
