#pragma once
// The one entry point that builds the start set the next run sorts or shuffles.

#include "engine/types.h"

namespace ord {

// Generates the values, sorts them, applies the structure of ComboBox2, the mirrorings
// and the pre-sorting, colours the set and has the processing window laid out and
// shown. Safe at any time outside a run; while PanelReady is false it only draws the
// current columns (when the window exists and fits inside the panel).
void BuildStartSet();

// What the panel's rules remember of the set just built (BuildStartSet ends with it):
// whether the number of distinct values is tied to RowCount.
void NoteStartSetShape();

// Applies the pre-sorting or pre-mixing chosen in ComboBox4 to elements
// 0..ColumnCount-1, without drawing; topBit = Log2Floor(RowCount) for the radix passes
// (startset/presort.cpp).
void ApplyPresort(Word topBit);

// The start-set layer's part of the program state: the pre-sorting's loop field armed.
void RegisterStartSetState();

}  // namespace ord
