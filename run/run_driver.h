#pragma once
// The run driver: the handler of the start button, from the press to the report.

namespace ord {

// Installs the start-set rebuild of the report's return rules.
void InitRunLayer();

// The run layer's part of the program state: the report's rebuild is BuildStartSet
// (InitRunLayer) and no run-start observer is set.
void RegisterRunState();

// Runs the chosen catalogue entry (AlgorithmIndex) on the current start set: power-of-
// two rounding, parameters, reset, initial drawing, the algorithm, the report.
// False (and nothing done) when the chosen entry is not built yet.
bool Button2Click();

// Called right before the algorithm starts, with the start set it will work on
// (the batch tool records it there).
using RunStartObserver = void (*)();
void SetRunStartObserver(RunStartObserver observer);

// The entries that need a power-of-two column count.
bool NeedsPowerOfTwo(int index);
// The driver's step for those entries: ColumnCount rounded up to a power of two (down
// when up passes the field's maximum; with "natürliche Zahlen (je einmal)" RowCount
// follows), set through the panel's rules, the start set rebuilt and the notice shown.
// A power of two already: nothing.
void RoundColumnsToPowerOfTwo();

}  // namespace ord
