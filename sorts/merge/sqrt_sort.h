#pragma once
// Sqrt-Sort (entry 247): a stable block merge sort in the manner of Grailsort that keeps
// a copy of the first lblock elements of a range behind its end (sorted the same way,
// with its own copy behind it in turn) and merges by moves into the freed lblock
// positions in front of the data. The set needs records beyond ⌈1.5n⌉ and positions
// beyond 65535 for that, so the sort enlarges Elements for the run and holds positions
// in int.

namespace ord {

// The number of records SqrtSort(a, L) reaches: the range, its copy, the copy's copy...
int SqrtSortReach(int a, int L);

// Sorts a..a+L-1, stably; Elements must hold SqrtSortReach(a, L) records. Every merge
// phase runs to its end, so the data stands in its place between phases; on an abort
// the copy is written back over the freed front, and the range holds what it held.
void SqrtSort(int a, int L);

// Entry 247 on 0..ColumnCount-1.
void SqrtSortEntry();

}  // namespace ord
