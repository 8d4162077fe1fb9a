// The control panel's rules on Ctl, the processing window's input and the context help.

#include "panel/panel_state.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <iterator>
#include <system_error>

#include "engine/parameters.h"
#include "engine/random.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "panel/catalogue_rules.h"
#include "panel/help_texts.h"
#include "panel/parameter_prompts.h"
#include "startset/presort.h"
#include "startset/start_set.h"

namespace ord {

namespace {

// The object that receives the host's expired timers.
PanelState* gTimerReceiver = nullptr;

constexpr int kBrakeKeyFactor = 2;  // "-" doubles the brake, "+" halves it
// Structures whose number of subsets is chosen in SpinEdit5, and those of them whose
// subsets can be arranged at random (RadioGroup6).
constexpr int kFirstSubsetStructure = 2;
constexpr int kLastSubsetStructure = 7;
// Index 3 of ComboBox2 thus enables both SpinEdit5 and RadioGroup6, index 6 enables SpinEdit5
// alone, and index 1 neither.
constexpr int kLastArrangedSubsetStructure = 4;
// RadioGroup2 "Laufzeitmauscursor": the invisible cursor.
constexpr int kInvisibleCursor = 0;
// RadioGroup4 "Linienmenge": the one-colour lines need no gradient.
constexpr int kOneColourLines = 0;

bool InRange(int value, int lo, int hi) { return value >= lo && value <= hi; }

// Gives each timer its own bit in pendingDebounce_, id 3 for example the value 8, so several
// waiting fields can be recorded in one number.
unsigned TimerBit(int id) { return 1u << id; }

// A window whose top-left corner lies on the screen can be found by the user.
// A stored place on the screen; an axis the file did not give keeps the window's
// current place and counts as on the screen.
bool OnScreen(int left, int top) {
  Host& host = CurrentHost();
  // Each axis is judged alone. On a screen 1920 wide, left = 1919 passes and 1920 fails. A place
  // with both axes unset passes as well, so FormCreate then does not ask for centring.
  return (left == kPositionUnset || InRange(left, 0, host.ScreenWidth() - 1)) &&
         (top == kPositionUnset || InRange(top, 0, host.ScreenHeight() - 1));
}

}  // namespace

// Null before the first PanelState is constructed and after the current receiver has been
// destroyed.
PanelState* LivePanelState() { return gTimerReceiver; }

// The object constructed last takes over the timers. The handler captures nothing and looks up
// gTimerReceiver at each expiry, so it holds no pointer to an object that may be gone.
PanelState::PanelState() {
  gTimerReceiver = this;
  SetTimerHandler([](int id) {
    if (gTimerReceiver != nullptr) gTimerReceiver->TimerFired(id);
  });
}

PanelState::~PanelState() {
  // When a newer object has already taken over, the older one must leave the receiver and the
  // handler alone, or the newer one would get no more timers.
  if (gTimerReceiver != this) return;
  gTimerReceiver = nullptr;
  SetTimerHandler(nullptr);
}

// ---------------------------------------------------------------------------------
// Life cycle

void PanelState::FormCreate(const std::filesystem::path& settingsPath) {
  FormCreate(settingsPath, settingsPath);
}

// Reads from one path and remembers another for FormClose to write to. The order matters: first
// the values come from the file or the defaults, then the derived parameters, then the enabled
// states that depend on both, and PanelReady is raised last because choosing a catalogue entry
// takes effect only from then on.
void PanelState::FormCreate(const std::filesystem::path& load, const std::filesystem::path& save) {
  const std::filesystem::path& settingsPath = load;
  Host& host = CurrentHost();
  const int screenWidth = host.ScreenWidth();
  const int screenHeight = host.ScreenHeight();
  settingsPath_ = save;
  loadedPath_ = load;
  settingsFailure_.clear();
  settingsLoaded_ = false;
  centrePanel_ = false;
  storedProcessingWindowPosition_ = false;
  pendingDebounce_ = 0;

  std::error_code error;
  // Kept because the parameter is zeroed before loading; the branch without loaded settings puts
  // it back.
  const int shearsortBefore = params::Shearsort;
  if (!settingsPath.empty() && std::filesystem::is_regular_file(settingsPath, error)) {
    // An existing file by itself sets this box before loading is tried. FormClose reads the box to
    // decide between saving the settings and deleting them.
    Ctl.CheckBox9.SetChecked(true);
    params::Shearsort = 0;  // no valid value: tells whether the file held one
    settingsLoaded_ = LoadSettings(settingsPath, positions_);
  }
  if (settingsLoaded_) {
    // Runs before the parameters are derived, because it can still lower the column count they are
    // derived from.
    KeepLoadedRangesOnScreen();
    // Without a usable stored value the parameter follows the loaded column count.
    if (params::Shearsort < 1) DeriveColumnParameters();
    // The two windows are judged separately: a panel place off the screen leads to centring,
    // whereas for the processing window it is only recorded whether the stored place can be used.
    centrePanel_ = !OnScreen(positions_.Form1Left, positions_.Form1Top);
    storedProcessingWindowPosition_ = OnScreen(positions_.Form2Left, positions_.Form2Top);
    // The box switches the frame when the file checks it, as a click would.
    if (Ctl.CheckBox13.Checked()) CheckBox13Click(true);
  } else {
    params::Shearsort = shearsortBefore;
    centrePanel_ = true;
    Ctl.ComboBox2.SetItemIndex(0);
    Ctl.ComboBox3.SetItemIndex(0);
    Ctl.ComboBox4.SetItemIndex(0);
    // The maxima are set before the values, so that each value is stored against the range of this
    // screen. A width of 1920 gives SpinEdit5 a maximum of 640 and SpinEdit6 a value of 960.
    Ctl.SpinEdit2.SetMax(screenWidth);
    Ctl.SpinEdit6.SetMax(screenWidth);
    Ctl.SpinEdit3.SetMax(screenHeight);
    Ctl.SpinEdit7.SetMax(screenHeight);
    Ctl.SpinEdit5.SetMax(screenWidth / 3);
    Ctl.SpinEdit5.SetValue(Ctl.SpinEdit5.Value());
    Ctl.SpinEdit2.SetValue(screenWidth);
    Ctl.SpinEdit3.SetValue(screenHeight);
    Ctl.SpinEdit7.SetValue(screenHeight);
    Ctl.SpinEdit6.SetValue(screenWidth / 2);
    // SetValue on a control runs none of this class's change rules, so the parameters that follow
    // the column count have to be derived here by hand.
    DeriveColumnParameters();
  }

  params::CyclicShiftCount = ColumnCount() / 2;
  // With nothing chosen the list index is negative; it is raised to 0 before the cast to Word.
  AlgorithmIndex = Word(std::max(Ctl.ComboBox1.ItemIndex(), 0));

  // Needs AlgorithmIndex from the line above, since the flags are looked up by it.
  ApplyCatalogueFlags();
  UpdateScreenUseBox();
  UpdatePresortControls();
  UpdateValueControls();
  UpdateStructureControls();
  UpdateStartButton();
  Ctl.RadioGroup5.SetEnabled(Ctl.RadioGroup4.ItemIndex() != kOneColourLines);

  if (Ctl.CheckBox19.Checked()) ReseedRandomFromClock();
  PanelReady = true;
}

// Loaded maxima may come from a larger screen. Columns and rows are limited first, because the
// limits of the other three fields are computed from the resulting counts.
void PanelState::KeepLoadedRangesOnScreen() {
  Host& host = CurrentHost();
  // The limit that triggers the change and the new maximum are separate arguments because they
  // differ for SpinEdit5 and SpinEdit7. A maximum within the limit stays as loaded. The value is
  // stored again in either case, so that it passes through SetValue under the maximum now in
  // force.
  const auto limitMax = [](SpinEditControl& edit, int highest, int replacement) {
    if (edit.Max() > highest) edit.SetMax(replacement);
    edit.SetValue(edit.Value());
  };
  limitMax(Ctl.SpinEdit2, host.ScreenWidth(), host.ScreenWidth());
  limitMax(Ctl.SpinEdit3, host.ScreenHeight(), host.ScreenHeight());
  const int columns = ColumnCount();
  const int rows = RowCount();
  // With 1920 columns a loaded maximum of 1000 becomes 640, and one of 500 stays. With 2 columns
  // the limit is 1 but the replacement is 0.
  limitMax(Ctl.SpinEdit5, std::max(1, columns / 3), columns / 3);
  limitMax(Ctl.SpinEdit6, columns, columns);
  // With 1080 rows a maximum of 1081 is accepted whether or not CheckBox16 is checked; 1500
  // becomes 1081 with the box and 1080 without it.
  limitMax(Ctl.SpinEdit7, rows + 1, Ctl.CheckBox16.Checked() ? rows + 1 : rows);
  Ctl.SpinEdit1.SetValue(Ctl.SpinEdit1.Value());
  Ctl.SpinEdit4.SetValue(Ctl.SpinEdit4.Value());
}

// True means the settings were saved or deleted as CheckBox9 asks. False with an empty
// settingsFailure_ means there was no path to save to; otherwise the message tells what failed.
bool PanelState::FormClose() {
  AbortRequested = true;
  // Counts through the ids, so kTimer1 to kTimer7 must stay consecutive. The timers are stopped
  // before anything else so that none rebuilds a set while the panel closes.
  for (int id = kTimer1; id <= kTimer7; ++id) CurrentHost().StopTimer(id);
  pendingDebounce_ = 0;
  settingsFailure_.clear();
  if (settingsPath_.empty()) return false;
  std::error_code error;
  if (Ctl.CheckBox9.Checked()) {
    if (SaveSettings(settingsPath_, positions_, &error)) return true;
    settingsFailure_ = SettingsFailureMessage(settingsPath_, error, /*saving=*/true);
    return false;
  }
  // The file that was loaded has to go too, or its settings could come back at the next start.
  // When both paths are equal the same path is passed twice, so the loop relies on DeleteSettings
  // succeeding for a file that is already gone.
  for (const std::filesystem::path& path : {settingsPath_, loadedPath_}) {
    if (path.empty() || DeleteSettings(path, &error)) continue;
    settingsFailure_ = SettingsFailureMessage(path, error, /*saving=*/false);
    return false;
  }
  return true;
}

// A 0 in either measure stands for "not set" and makes the matching getter answer with the
// screen's measure.
void PanelState::SetWindowedMaxSize(Word width, Word height) {
  windowedMaxWidth_ = width;
  windowedMaxHeight_ = height;
}

Word PanelState::WindowedMaxWidth() const {
  return windowedMaxWidth_ != 0 ? windowedMaxWidth_ : Word(CurrentHost().ScreenWidth());
}

Word PanelState::WindowedMaxHeight() const {
  return windowedMaxHeight_ != 0 ? windowedMaxHeight_ : Word(CurrentHost().ScreenHeight());
}

// Returns the run driver's answer, or false when no driver is set.
bool PanelState::Button2Click() {
  // A number field still waiting for its rebuild is taken into this run's set.
  if (pendingDebounce_ != 0) {
    // Starts at kTimer2 because kTimer1 belongs to the cursor and not to a field. Stopping the
    // timers before building keeps a late expiry from asking for a second rebuild.
    for (int id = kTimer2; id <= kTimer7; ++id) CurrentHost().StopTimer(id);
    pendingDebounce_ = 0;
    BuildStartSet();
  }
  return runDriver_ ? runDriver_() : false;
}

// ---------------------------------------------------------------------------------
// Number fields

void PanelState::SpinEdit1Change(int value) { Ctl.SpinEdit1.SetValue(value); }

void PanelState::SpinEdit2Change(int value, bool focused) {
  Ctl.SpinEdit2.SetValue(value);
  AfterColumnsChanged(focused);
}

void PanelState::SpinEdit3Change(int value, bool focused) {
  Ctl.SpinEdit3.SetValue(value);
  AfterRowsChanged(focused);
}

void PanelState::SpinEdit4Change(int value) {
  Ctl.SpinEdit4.SetValue(value);
  // The binary pre-mixing lowers the field itself while it builds a set: no rebuild.
  if (LoopFieldArmed) ClampAndDebounce(Ctl.SpinEdit4, kTimer4);
}

void PanelState::SpinEdit5Change(int value) {
  Ctl.SpinEdit5.SetValue(value);
  ClampAndDebounce(Ctl.SpinEdit5, kTimer5);
}

void PanelState::SpinEdit6Change(int value) {
  Ctl.SpinEdit6.SetValue(value);
  ClampAndDebounce(Ctl.SpinEdit6, kTimer6);
}

void PanelState::SpinEdit7Change(int value, bool focused) {
  Ctl.SpinEdit7.SetValue(value);
  // Without focus the number is just stored. With focus, true is passed on so that the user's own
  // number is limited but not replaced by the row count when DistinctTiedToRows is set.
  if (!focused) return;
  ClampDistinctCount(true);
  ClampAndDebounce(Ctl.SpinEdit7, kTimer7);
}

// Shared by the user's edits (focused) and changes made by other rules. Only an edit carries the
// count over to the rows and starts the timer; the dependent parameters and limits are updated in
// both cases.
void PanelState::AfterColumnsChanged(bool focused) {
  DeriveColumnParameters();
  if (focused) {
    if (NaturalNumbersOnce()) {
      // Runs AfterRowsChanged(false), which does not write the columns back, so the two fields
      // cannot call each other without end. The row count is read again afterwards because the
      // field may not have taken the full number.
      SetSpinValue(Ctl.SpinEdit3, ColumnCount());
      Ctl.SpinEdit7.SetMax(RowCount());
      SetSpinValue(Ctl.SpinEdit7, RowCount());
    }
    ClampAndDebounce(Ctl.SpinEdit2, kTimer2);
  }
  UpdateScreenUseBox();
  const int columns = ColumnCount();
  // For 100 columns SpinEdit5 may go up to 33 and SpinEdit6 up to 100. SpinEdit6 is set to 50 on
  // each column change, replacing a number entered there before.
  Ctl.SpinEdit5.SetMax(columns / 3);
  if (Ctl.SpinEdit5.Value() > Ctl.SpinEdit5.Max()) SetSpinValue(Ctl.SpinEdit5, Ctl.SpinEdit5.Max());
  Ctl.SpinEdit6.SetMax(columns);
  SetSpinValue(Ctl.SpinEdit6, columns / 2);
}

// Mirrors AfterColumnsChanged: with natural numbers the columns follow the edited rows, and their
// own rules then run through SetSpinValue. Otherwise the distinct count is brought back into
// range.
void PanelState::AfterRowsChanged(bool focused) {
  if (focused) {
    if (NaturalNumbersOnce()) {
      SetSpinValue(Ctl.SpinEdit2, RowCount());
      Ctl.SpinEdit7.SetMax(RowCount());
      SetSpinValue(Ctl.SpinEdit7, RowCount());
    } else {
      ClampDistinctCount(false);
    }
    ClampAndDebounce(Ctl.SpinEdit3, kTimer3);
  }
  UpdateScreenUseBox();
}

void PanelState::SetSpinValue(SpinEditControl& edit, int value) {
  const int before = edit.Value();
  edit.SetValue(value);
  // Compares what the control really holds, not what was asked for. If the value did not move, no
  // rules run, which also ends a chain of mutual updates.
  if (edit.Value() != before) RunChangeHandler(edit);
}

void PanelState::RunChangeHandler(SpinEditControl& edit) {
  // Only the column and row fields have rules for program changes. The other fields'
  // timers are started by the user's edits alone: a timer started by program code
  // would rebuild a second time for one change.
  if (&edit == &Ctl.SpinEdit2) AfterColumnsChanged(false);
  if (&edit == &Ctl.SpinEdit3) AfterRowsChanged(false);
}

// ---------------------------------------------------------------------------------
// Boxes and lists

void PanelState::CheckBox3Click(bool checked, bool focused) {
  Ctl.CheckBox3.SetChecked(checked);
  // With false the set is rebuilt only if the new limits really move a count.
  if (focused) AdjustColumnsAndRows(false);
}

void PanelState::CheckBox4Click(bool checked, bool focused) {
  Ctl.CheckBox4.SetChecked(checked);
  if (focused) BuildStartSet();
}

void PanelState::CheckBox6Click(bool checked, bool focused) {
  Ctl.CheckBox6.SetChecked(checked);
  if (focused) BuildStartSet();
}

void PanelState::CheckBox10Click(bool checked) {
  Ctl.CheckBox10.SetChecked(checked);
  DeriveColumnParameters();
}

// Takes no checked state, because a click by the user can only mean "fill": the box is disabled
// while it is checked. The state must be set before AdjustColumnsAndRows, which reads it;
// UpdateScreenUseBox frees the box again once a count leaves its maximum.
void PanelState::CheckBox12Click(bool focused) {
  if (!focused) return;
  Ctl.CheckBox12.SetState(CheckState::Checked);
  Ctl.CheckBox12.SetEnabled(false);
  AdjustColumnsAndRows(false);
}

// The choices of the four lists are noted before the host changes the frame and put back
// afterwards, directly on the controls, so that no change rule runs and no set is rebuilt. The
// help numbers are attached here, so before the first call each control answers with help text 0.
void PanelState::CheckBox13Click(bool checked) {
  Ctl.CheckBox13.SetChecked(checked);
  ChoiceControl* const lists[] = {&Ctl.ComboBox1, &Ctl.ComboBox2, &Ctl.ComboBox3, &Ctl.ComboBox4};
  int kept[std::size(lists)];
  for (std::size_t i = 0; i < std::size(lists); ++i) kept[i] = lists[i]->ItemIndex();
  helpFrame_ = checked;
  CurrentHost().SetControlPanelHelpFrame(checked);
  for (std::size_t i = 0; i < std::size(lists); ++i) lists[i]->SetItemIndex(kept[i]);
  AttachHelpNumbers();
}

void PanelState::CheckBox16Click(bool checked, bool focused) {
  Ctl.CheckBox16.SetChecked(checked);
  if (!focused) return;
  // Remembers the user's own wish. UpdateValueControls may uncheck the box later and uses this to
  // check it again.
  MaxRangePreference = checked;
  const int rows = RowCount();
  // Raising sets the maximum first and lowering sets the value first, so the value never lies
  // above the maximum in between. With 100 rows, 100 becomes 101 on checking and returns to 100 on
  // unchecking; a value of 40 is left alone.
  if (Ctl.SpinEdit7.Value() >= rows) {
    if (checked) {
      Ctl.SpinEdit7.SetMax(rows + 1);
      SetSpinValue(Ctl.SpinEdit7, rows + 1);
    } else {
      SetSpinValue(Ctl.SpinEdit7, rows);
      Ctl.SpinEdit7.SetMax(rows);
    }
  }
  BuildStartSet();
}

void PanelState::ComboBox1Change(int index) { ChooseCatalogueEntry(index); }

void PanelState::ComboBox2Change(int index) {
  Ctl.ComboBox2.SetItemIndex(index);
  UpdateStructureControls();
  // Forced, because a different structure needs a new set even when both counts stay the same.
  AdjustColumnsAndRows(true);
}

void PanelState::ComboBox3Change(int index) {
  Ctl.ComboBox3.SetItemIndex(index);
  // Comes before the adjustment, which ends by building the set from these controls.
  UpdateValueControls();
  AdjustColumnsAndRows(true);
}

void PanelState::ComboBox4Change(int index) {
  Ctl.ComboBox4.SetItemIndex(index);
  UpdatePresortControls();
  BuildStartSet();
}

void PanelState::RadioGroup1Click(int index) {
  Ctl.RadioGroup1.SetItemIndex(index);
  BuildStartSet();
}

void PanelState::RadioGroup4Click(int index) {
  Ctl.RadioGroup4.SetItemIndex(index);
  Ctl.RadioGroup5.SetEnabled(index != kOneColourLines);
  BuildStartSet();
}

void PanelState::RadioGroup5Click(int index) {
  Ctl.RadioGroup5.SetItemIndex(index);
  BuildStartSet();
}

void PanelState::RadioGroup6Click(int index) {
  Ctl.RadioGroup6.SetItemIndex(index);
  BuildStartSet();
}

// ---------------------------------------------------------------------------------
// Timers

void PanelState::DebounceExpired(int id, const SpinEditControl* needsFocus) {
  CurrentHost().StopTimer(id);
  pendingDebounce_ &= ~TimerBit(id);
  if (needsFocus != nullptr && !CurrentHost().ControlHasFocus(needsFocus)) return;
  if (IsRunning()) {
    RegenPending = true;  // the set of a run is not rebuilt under it
    return;
  }
  BuildStartSet();
}

void PanelState::Timer2Timer() { DebounceExpired(kTimer2, nullptr); }
void PanelState::Timer3Timer() { DebounceExpired(kTimer3, nullptr); }
void PanelState::Timer4Timer() { DebounceExpired(kTimer4, nullptr); }
// Timers 5 and 6 name their field: if it has lost the focus by the time of expiry, no set is
// built.
void PanelState::Timer5Timer() { DebounceExpired(kTimer5, &Ctl.SpinEdit5); }
void PanelState::Timer6Timer() { DebounceExpired(kTimer6, &Ctl.SpinEdit6); }
void PanelState::Timer7Timer() { DebounceExpired(kTimer7, nullptr); }

void PanelState::TimerFired(int id) {
  switch (id) {
    case kTimer1: Timer1Timer(); return;
    case kTimer2: Timer2Timer(); return;
    case kTimer3: Timer3Timer(); return;
    case kTimer4: Timer4Timer(); return;
    case kTimer5: Timer5Timer(); return;
    case kTimer6: Timer6Timer(); return;
    case kTimer7: Timer7Timer(); return;
    default: return;
  }
}

// ---------------------------------------------------------------------------------
// Rules

void PanelState::ClampAndDebounce(SpinEditControl& edit, int timerId) {
  edit.SetValue(edit.Value());
  Host& host = CurrentHost();
  host.StopTimer(timerId);
  host.StartTimer(timerId, kDebounceMilliseconds);
  pendingDebounce_ |= TimerBit(timerId);
}

// Sets new maxima, fits the counts to them according to CheckBox12, and builds at most one set at
// the end, since SetSpinValue starts no timers.
void PanelState::AdjustColumnsAndRows(bool force) {
  const int columnsBefore = ColumnCount();
  const int rowsBefore = RowCount();
  Host& host = CurrentHost();
  const bool natural = NaturalNumbersOnce();
  const bool windowed = Ctl.CheckBox3.Checked();
  const Word widthLimit = windowed ? WindowedMaxWidth() : Word(host.ScreenWidth());
  const Word heightLimit = windowed ? WindowedMaxHeight() : Word(host.ScreenHeight());
  // Natural numbers need as many rows as columns, so both maxima become the shorter side: 1080 on
  // a screen of 1920 by 1080.
  const Word square = MinWord(widthLimit, heightLimit);
  const Word maxC = natural ? square : widthLimit;
  const Word maxR = natural ? square : heightLimit;
  Ctl.SpinEdit2.SetMax(maxC);
  Ctl.SpinEdit3.SetMax(maxR);

  // Must be read before the first SetSpinValue: the column and row rules call UpdateScreenUseBox,
  // which may change this state halfway through.
  const CheckState screenUse = Ctl.CheckBox12.State();
  if (screenUse == CheckState::Checked) {
    SetSpinValue(Ctl.SpinEdit2, maxC);
    SetSpinValue(Ctl.SpinEdit3, maxR);
  } else if (screenUse == CheckState::Grayed && !natural) {
    // A count that filled the window stays filling: it grows to the new maximum.
    const auto fill = [](int count, int windowMax, int max) {
      count = std::min(count, windowMax);
      return count == windowMax ? max : count;
    };
    // With a window maximum of 800 by 600 and a screen of 1920 by 1080, leaving the window turns
    // 800 columns into 1920, while 300 rows stay 300. A count above the window maximum is treated
    // as filling it.
    SetSpinValue(Ctl.SpinEdit2, fill(ColumnCount(), WindowedMaxWidth(), maxC));
    SetSpinValue(Ctl.SpinEdit3, fill(RowCount(), WindowedMaxHeight(), maxR));
  } else {
    if (ColumnCount() > maxC) SetSpinValue(Ctl.SpinEdit2, maxC);
    if (RowCount() > maxR) SetSpinValue(Ctl.SpinEdit3, maxR);
    if (natural) {
      // The larger count wins, so 300 columns and 200 rows become 300 by 300.
      const Word side = MaxWord(ColumnCount(), RowCount());
      Ctl.SpinEdit2.SetMax(MaxWord(maxC, maxR));
      Ctl.SpinEdit3.SetMax(MaxWord(maxC, maxR));
      SetSpinValue(Ctl.SpinEdit2, side);
      SetSpinValue(Ctl.SpinEdit3, side);
    }
  }

  if (DistinctTiedToRows) {
    Ctl.SpinEdit7.SetMax(Ctl.SpinEdit3.Max());
    SetSpinValue(Ctl.SpinEdit7, RowCount());
  }
  // The maxima may have moved while the counts stayed.
  UpdateScreenUseBox();
  // The comparison uses the counts from entry, so a count that moved and came back causes no
  // rebuild unless force is set.
  if (ColumnCount() != columnsBefore || RowCount() != rowsBefore || force) BuildStartSet();
}

// With 100 rows the highest number is 101 when CheckBox16 is checked and 100 otherwise. When the
// change did not come from SpinEdit7 itself, DistinctTiedToRows then sets the field to the row
// count.
void PanelState::ClampDistinctCount(bool spinEdit7Focused) {
  const int rows = RowCount();
  const int n = Ctl.SpinEdit7.Value();
  if (Ctl.CheckBox16.Checked() && n > rows + 1) SetSpinValue(Ctl.SpinEdit7, rows + 1);
  if (!Ctl.CheckBox16.Checked() && n > rows) SetSpinValue(Ctl.SpinEdit7, rows);
  if (!spinEdit7Focused && DistinctTiedToRows) SetSpinValue(Ctl.SpinEdit7, rows);
}

// On 1920 by 1080, full columns with 700 rows give the grayed state, and both full give checked.
// With natural numbers the row field alone decides, as the two counts go together.
void PanelState::UpdateScreenUseBox() {
  const bool columnsFull = Ctl.SpinEdit2.Value() == Ctl.SpinEdit2.Max();
  const bool rowsFull = Ctl.SpinEdit3.Value() == Ctl.SpinEdit3.Max();
  CheckState state = CheckState::Unchecked;
  if (NaturalNumbersOnce()) {
    if (rowsFull) state = CheckState::Checked;
  } else if (columnsFull && rowsFull) {
    state = CheckState::Checked;
  } else if (columnsFull || rowsFull) {
    state = CheckState::Grayed;
  }
  Ctl.CheckBox12.SetState(state);
  Ctl.CheckBox12.SetEnabled(state != CheckState::Checked);
}

void PanelState::UpdateValueControls() {
  // Comes first because the enabled state of CheckBox2 is read right after it.
  UpdateStabilityBoxes(true);
  const int rows = RowCount();
  if (!Ctl.CheckBox2.Enabled()) {
    // MaxRangePreference is left as it is, so the box returns once CheckBox2 is enabled again. The
    // value is lowered before the maximum.
    Ctl.CheckBox16.SetChecked(false);
    if (Ctl.SpinEdit7.Value() > rows) SetSpinValue(Ctl.SpinEdit7, rows);
    if (Ctl.SpinEdit7.Max() > rows) Ctl.SpinEdit7.SetMax(rows);
  } else if (MaxRangePreference) {
    Ctl.CheckBox16.SetChecked(true);
    Ctl.SpinEdit7.SetMax(rows + 1);
  }
  const bool distinctChosen = !NaturalNumbersOnce();
  Ctl.SpinEdit7.SetEnabled(distinctChosen);
  Ctl.CheckBox16.SetEnabled(distinctChosen);
  Ctl.CheckBox17.SetEnabled(Ctl.CheckBox16.Enabled());
}

void PanelState::UpdateStructureControls() {
  const int structure = Ctl.ComboBox2.ItemIndex();
  Ctl.SpinEdit5.SetEnabled(InRange(structure, kFirstSubsetStructure, kLastSubsetStructure));
  Ctl.RadioGroup6.SetEnabled(
      InRange(structure, kFirstSubsetStructure, kLastArrangedSubsetStructure));
}

void PanelState::UpdatePresortControls() {
  const int presort = Ctl.ComboBox4.ItemIndex();
  Ctl.SpinEdit4.SetEnabled(PresortTakesLoops(presort));
  // Reads the state set one line above, so at most one of the two fields is enabled; index 0 or no
  // choice leaves SpinEdit6 disabled.
  Ctl.SpinEdit6.SetEnabled(presort > 0 && !Ctl.SpinEdit4.Enabled());
}

// The ord:: is essential: without it the name would find this member, which would call itself
// forever. The same holds for the three wrappers below.
void PanelState::DeriveColumnParameters() { ord::DeriveColumnParameters(); }
void PanelState::ApplyCatalogueFlags() { ord::ApplyCatalogueFlags(); }
void PanelState::UpdateStabilityBoxes(bool includeGlobal) {
  ord::UpdateStabilityBoxes(includeGlobal);
}
void PanelState::UpdateStartButton() { ord::UpdateStartButton(); }

bool PanelState::CataloguePromptShown() const { return Ctl.ComboBox1.ItemIndex() < 0; }

bool PanelState::NaturalNumbersOnce() const {
  return Ctl.ComboBox3.ItemIndex() == kNaturalNumbersOnce;
}

// ---------------------------------------------------------------------------------
// The processing window

void PanelState::KeyPressed(char key) {
  const int brake = BrakeFactor();
  // The cast matters because std::toupper is undefined for negative values, which a plain char
  // outside ASCII can have.
  switch (std::toupper(static_cast<unsigned char>(key))) {
    // Doubling 0 would stay at 0, so the brake starts at 1: 0, 1, 2, 4. Halving drops the
    // remainder, so 5 becomes 2 and 1 becomes 0.
    case '-': SpinEdit1Change(brake == 0 ? 1 : brake * kBrakeKeyFactor); return;
    case '+': SpinEdit1Change(brake / kBrakeKeyFactor); return;
    case 'V': Ctl.CheckBox15.SetChecked(!Ctl.CheckBox15.Checked()); return;
    case 'B': Ctl.CheckBox24.SetChecked(!Ctl.CheckBox24.Checked()); return;
    // Any other key acts like a click: it requests the end of a run or, between runs, may build a
    // new set.
    default: ProcessingWindowClick(); return;
  }
}

void PanelState::ProcessingWindowClick() {
  if (IsRunning()) {
    AbortRequested = true;
    return;
  }
  // RegenPending brings in a field change that expired during a run, even when CheckBox25 is off.
  if (Ctl.CheckBox25.Checked() || RegenPending) BuildStartSet();
  RegenPending = false;
}

// Each movement shows the cursor and restarts the timer, so Timer1Timer hides it again only after
// the mouse has rested for the whole delay.
void PanelState::ProcessingWindowMouseMove() {
  if (!IsRunning() || Ctl.RadioGroup2.ItemIndex() != kInvisibleCursor) return;
  Host& host = CurrentHost();
  host.StopTimer(kTimer1);
  host.StartTimer(kTimer1, kCursorTimerMilliseconds);
  host.SetCursorShape(CursorShape::Normal);
}

void PanelState::Timer1Timer() {
  Host& host = CurrentHost();
  host.StopTimer(kTimer1);
  if (!IsRunning()) return;
  // The position is saved even when the cursor stays visible, but only during a run.
  SavedCursorPos = host.CursorPos();
  if (Ctl.RadioGroup2.ItemIndex() == kInvisibleCursor) host.SetCursorShape(CursorShape::Hidden);
}

// ---------------------------------------------------------------------------------
// Context help

void PanelState::AttachHelpNumbers() {
  for (const auto& [control, number] : HelpNumberAssignments()) helpNumbers_[control] = number;
}

int PanelState::HelpNumberOf(const void* control) const {
  const auto it = helpNumbers_.find(control);
  // A control without an entry gets 0, which HelpText turns into the text for missing help, so
  // callers need no check of their own.
  return it == helpNumbers_.end() ? 0 : it->second;
}

const std::string& PanelState::HelpTextFor(const void* control) const {
  return HelpText(HelpNumberOf(control));
}

void PanelState::HelpRequested(const void* control, ScreenPoint at) {
  CurrentHost().ShowHelpPopup(at, HelpTextFor(control));
}

}  // namespace ord
