#pragma once
// Parallel sorts whose workers each settle one pair of positions (vuot_Thread), run
// from the main thread on Elements[0 .. ColumnCount-1]. Each returns on an abort once
// its running workers have ended.

namespace ord {

void OddEvenTranspositionParallel();  // 165
void InsertionSortParallel();         // 72
void PancakeSortParallel();           // 168: exchanges without comparison

}  // namespace ord
