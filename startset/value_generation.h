#pragma once
// The values of a start set and, once it is arranged, its start positions and colours.
// Plain computations over Elements: they read the controls, draw and count nothing.

namespace ord {

// Fills Key of elements 0..ColumnCount-1 by the distribution of ComboBox3 and keeps
// the low 16 bits of every key in StartPos (the value copy the structures read).
// Keys lie in 0..RowCount, except for "natürliche Zahlen (je einmal)" (1..ColumnCount).
void GenerateValues();

// Sets StartPos = position, clears Mark and colours elements 0..ColumnCount-1 by
// RadioGroup4 (line colouring), scaled by position or by value as RadioGroup5 says.
void AssignColours();

}  // namespace ord
