#pragma once
// The control panel's rules that follow the chosen catalogue entry: which option
// controls are enabled, the start button's caption and state.

#include "engine/types.h"

namespace ord {

// Chooses a catalogue entry as a change of ComboBox1 does (only once PanelReady):
// AlgorithmIndex, the enabled options, the start button.
void ChooseCatalogueEntry(int index);
// Enables the option controls from the flags of AlgorithmIndex.
void ApplyCatalogueFlags();
// "Stabilität anzeigen" and "lokal" (and, on a change of the value distribution,
// "global") follow the entry and the value distribution.
void UpdateStabilityBoxes(bool includeGlobal);
// Button2 enabled iff an entry other than the separator is chosen; its caption.
void UpdateStartButton();

}  // namespace ord
