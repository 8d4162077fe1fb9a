#pragma once
// The live store of every control of the control panel. The engine, the start-set
// preparation and the algorithms read these values at the moment they need them, so
// a change made during a run (the processing window's keys) is seen at the next
// primitive call. The panel's rules (panel/) change them; the widgets only show them.

#include <atomic>
#include <span>
#include <string>

#include "engine/types.h"

namespace ord {

// Called after a control's value, range or enabled state changed, so that a view can
// follow; null while no view is attached.
using ControlChangedHook = void (*)(const void* control);
void SetControlChangedHook(ControlChangedHook hook);
void NotifyControlChanged(const void* control);

struct CheckBoxControl {
  const char* Caption;
  bool DefaultChecked;
  bool DefaultEnabled;
  std::atomic<bool> CheckedValue;
  std::atomic<bool> EnabledValue;

  CheckBoxControl(const char* caption, bool checked, bool enabled = true)
      : Caption(caption), DefaultChecked(checked), DefaultEnabled(enabled),
        CheckedValue(checked), EnabledValue(enabled) {}
  bool Checked() const { return CheckedValue.load(std::memory_order_relaxed); }
  bool Enabled() const { return EnabledValue.load(std::memory_order_relaxed); }
  // Checked and enabled: what the engine means by "the box is on".
  bool Active() const { return Checked() && Enabled(); }
  void SetChecked(bool on);
  void SetEnabled(bool on);
  void Reset();
};

// The three-state box "Bildschirm ausnutzen".
enum class CheckState { Unchecked, Checked, Grayed };
struct ThreeStateBoxControl {
  const char* Caption;
  std::atomic<CheckState> StateValue{CheckState::Checked};
  std::atomic<bool> EnabledValue{false};

  explicit ThreeStateBoxControl(const char* caption) : Caption(caption) {}
  CheckState State() const { return StateValue.load(std::memory_order_relaxed); }
  bool Enabled() const { return EnabledValue.load(std::memory_order_relaxed); }
  void SetState(CheckState s);
  void SetEnabled(bool on);
  void Reset();
};

// A spin edit keeps its value within Min..Max whenever value or maximum is set.
struct SpinEditControl {
  const char* Caption;
  int Min;
  int DefaultMax;
  int DefaultValue;
  bool DefaultEnabled;
  std::atomic<int> MaxValue;
  std::atomic<int> ValueValue;
  std::atomic<bool> EnabledValue;

  SpinEditControl(const char* caption, int min, int max, int value, bool enabled = true)
      : Caption(caption), Min(min), DefaultMax(max), DefaultValue(value),
        DefaultEnabled(enabled), MaxValue(max), ValueValue(value), EnabledValue(enabled) {}
  int Value() const { return ValueValue.load(std::memory_order_relaxed); }
  int Max() const { return MaxValue.load(std::memory_order_relaxed); }
  bool Enabled() const { return EnabledValue.load(std::memory_order_relaxed); }
  void SetValue(int v);       // clamped into Min..Max
  void SetMax(int max);       // the value is not touched (a later SetValue clamps)
  void SetEnabled(bool on);
  void Reset();
};

// Radio groups and drop-down lists: an item index, -1 for no selection.
struct ChoiceControl {
  const char* Caption;
  std::span<const char* const> Items;
  int DefaultIndex;
  bool DefaultEnabled;
  std::atomic<int> IndexValue;
  std::atomic<bool> EnabledValue;

  ChoiceControl(const char* caption, std::span<const char* const> items, int index,
                bool enabled = true)
      : Caption(caption), Items(items), DefaultIndex(index), DefaultEnabled(enabled),
        IndexValue(index), EnabledValue(enabled) {}
  int ItemIndex() const { return IndexValue.load(std::memory_order_relaxed); }
  bool Enabled() const { return EnabledValue.load(std::memory_order_relaxed); }
  int Count() const { return static_cast<int>(Items.size()); }
  void SetItemIndex(int index);  // anything outside -1..Count()-1 is stored as given
  void SetEnabled(bool on);
  void Reset();
};

struct ButtonControl {
  const char* DefaultCaption;
  std::string CaptionValue;
  std::atomic<bool> EnabledValue{false};
  explicit ButtonControl(const char* caption) : DefaultCaption(caption), CaptionValue(caption) {}
  bool Enabled() const { return EnabledValue.load(std::memory_order_relaxed); }
  void SetEnabled(bool on);
  void SetCaption(const std::string& caption);  // main thread only
  void Reset();
};

// Item lists of the drop-down lists and radio groups.
extern const char* const kValueDistributionItems[21];   // ComboBox3
extern const char* const kStructureItems[19];           // ComboBox2
extern const char* const kPresortItems[36];             // ComboBox4
extern const char* const kBlockSwapItems[16];           // RadioGroup7
std::span<const char* const> CatalogueItems();          // ComboBox1, 276 items

struct Controls {
  // Band 1: input.
  ChoiceControl ComboBox3;   // value distribution
  ChoiceControl ComboBox2;   // structure
  SpinEditControl SpinEdit2; // ColumnCount
  SpinEditControl SpinEdit3; // RowCount
  SpinEditControl SpinEdit7; // number of distinct values n
  CheckBoxControl CheckBox3;
  ThreeStateBoxControl CheckBox12;
  CheckBoxControl CheckBox16;
  CheckBoxControl CheckBox4;
  CheckBoxControl CheckBox6;
  CheckBoxControl CheckBox19;
  CheckBoxControl CheckBox25;
  ChoiceControl ComboBox4;   // pre-sorting
  SpinEditControl SpinEdit4; // pre-sorting loops
  SpinEditControl SpinEdit6; // size of the sorted part
  SpinEditControl SpinEdit5; // number of subsets
  ChoiceControl RadioGroup6;
  // Band 2: processing.
  ChoiceControl ComboBox1;   // catalogue
  ChoiceControl RadioGroup7; // block-swap option
  CheckBoxControl CheckBox17;
  CheckBoxControl CheckBox22;
  ButtonControl Button2;
  SpinEditControl SpinEdit1; // BrakeFactor
  ChoiceControl RadioGroup8;
  CheckBoxControl CheckBox20;
  CheckBoxControl CheckBox21;
  CheckBoxControl CheckBox23;
  // Band 3: output.
  CheckBoxControl CheckBox1;
  CheckBoxControl CheckBox5;
  CheckBoxControl CheckBox2;
  CheckBoxControl CheckBox14;
  CheckBoxControl CheckBox18;
  CheckBoxControl CheckBox11;
  // Band 4: display.
  CheckBoxControl CheckBox24;
  CheckBoxControl CheckBox15;
  ChoiceControl RadioGroup1;
  ChoiceControl RadioGroup5;
  ChoiceControl RadioGroup4;
  ChoiceControl RadioGroup2;
  // Band 5: miscellaneous.
  CheckBoxControl CheckBox13;
  CheckBoxControl CheckBox7;
  CheckBoxControl CheckBox8;
  CheckBoxControl CheckBox10;
  CheckBoxControl CheckBox9;

  Controls();
  // Every control to its default; the screen size gives the column and row defaults.
  void Reset(int screenWidth, int screenHeight);
};

extern Controls Ctl;

// The last item of ComboBox3, "natürliche Zahlen (je einmal)".
constexpr int kNaturalNumbersOnce = 20;

}  // namespace ord
