/*
 * Decides which options the panel offers for the chosen catalogue entry. ChooseCatalogueEntry
 * stores the choice first, because the functions it then calls read it from AlgorithmIndex and the
 * combo box. ApplyCatalogueFlags enables controls by flag and index and ends with the stability
 * boxes; UpdateStartButton sets the button and the captions.
 */
#include "panel/catalogue_rules.h"

#include <algorithm>
#include <initializer_list>

#include "engine/catalogue.h"
#include "engine/controls.h"
#include "engine/host.h"
#include "engine/run_state.h"

namespace ord {

namespace {

constexpr int kVrfSort = 256;  // the one entry that offers every option

bool HasSelection() { return Ctl.ComboBox1.ItemIndex() >= 0; }

bool OneOf(int index, std::initializer_list<int> set) {
  return std::find(set.begin(), set.end(), index) != set.end();
}

}  // namespace

void ChooseCatalogueEntry(int index) {
  Ctl.ComboBox1.SetItemIndex(index);
  if (!PanelReady) return;
  // No selection (-1) is stored as 0, so code that must tell it from entry 0 asks the combo box.
  AlgorithmIndex = Word(std::max(index, 0));
  ApplyCatalogueFlags();
  UpdateStartButton();
}

void ApplyCatalogueFlags() {
  const int index = AlgorithmIndex;
  const auto flag = [&](CatalogueFlag f) {
    // The range check comes first; an index past the catalogue counts as having no flags.
    return index < kCatalogueSize && HasFlag(Word(index), f);
  };
  Ctl.RadioGroup7.SetEnabled(flag(kFlagBlockSwap));
  Ctl.CheckBox23.SetEnabled(flag(kFlagBlockSwap));
  if (HasSelection())
    Ctl.CheckBox5.SetEnabled((index >= 27 && index <= 35) || index >= 260);
  Ctl.RadioGroup8.SetEnabled(flag(kFlagSimultaneous));
  Ctl.CheckBox10.SetEnabled(flag(kFlagParameters));
  const bool colouring = flag(kFlagColouring) || index == kVrfSort;
  Ctl.CheckBox15.SetEnabled(colouring);
  Ctl.CheckBox17.SetEnabled(colouring);
  Ctl.CheckBox18.SetEnabled(flag(kFlagThreadCount) || index == kVrfSort);
  Ctl.CheckBox22.SetEnabled(flag(kFlagStableCompare) || index == kVrfSort);
  Ctl.CheckBox24.SetEnabled(flag(kFlagCorrectMoving) ||
                            OneOf(index, {kVrfSort, 258, 259, 260, 261, 264, 265, 266, 267,
                                          268, 274, 275}));
  UpdateStabilityBoxes(false);
}

void UpdateStabilityBoxes(bool includeGlobal) {
  if (HasSelection()) {
    const int index = AlgorithmIndex;
    const bool show = index < kSeparatorIndex && !IsCountingSortIndex(index) &&
                      Ctl.ComboBox3.ItemIndex() != kNaturalNumbersOnce;
    Ctl.CheckBox2.SetEnabled(show);
  }
  // Reads CheckBox2 after it was updated above, so the order matters; without a selection its
  // earlier state counts.
  const bool local = Ctl.CheckBox2.Enabled() && AlgorithmIndex < kCatalogueSize &&
                     HasFlag(AlgorithmIndex, kFlagLocalStability);
  Ctl.CheckBox20.SetEnabled(local);
  if (includeGlobal) Ctl.CheckBox21.SetEnabled(Ctl.CheckBox2.Enabled());
}

void UpdateStartButton() {
  const int index = Ctl.ComboBox1.ItemIndex();
  Ctl.Button2.SetEnabled(index >= 0 && index != kSeparatorIndex);
  // Stays for the separator or no selection, which are neither sort nor shuffle.
  const char* caption = "Sortieren / Mischen";
  if (IsSortIndex(index)) caption = "Sortieren";
  if (IsShuffleIndex(index)) caption = "Mischen";
  Ctl.Button2.SetCaption(caption);
  if (PanelReady) CurrentHost().SetProcessingWindowCaption(caption);
}

}  // namespace ord
