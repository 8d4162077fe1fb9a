#pragma once
// The sortedness test shared by the circle sort and the joke sorts.

namespace ord {

// True when Elements[0 .. ColumnCount-1] stand in ascending key order. Visible
// comparisons of neighbours, stopping at the first pair out of order.
bool IsSorted();

}  // namespace ord
