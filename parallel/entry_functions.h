/*
 * Declares the parallel sorts as functions without arguments or results, so each can stand in one
 * table and takes its input from shared state. Several reset the shared worker count or slot
 * table, so one run must have ended before the next begins.
 */
#pragma once
// The entry functions of the parallel sorts, each on Elements[0 .. ColumnCount-1].
// The entries whose last worker makes the report return once their workers run; the
// others return when every worker has ended.

namespace ord {

void QuicksortParallel();                // 183
// Repeats whole sweeps until IsSorted holds, an abort is seen or the root worker cannot be
// started.
void CircleSortParallel();               // 44
void SelectionSortParallel();            // 211
void OddEvenTranspositionParallel();     // 165
void InsertionSortParallel();            // 72
void PancakeSortParallel();              // 168: exchanges without comparison
void BitonicSortIterativeParallel();     // 9
void BitonicSortRecursiveParallel();     // 15
void BitonicNaturalMergesortParallel();          // 7
void BitonicSortIterativeRecursiveParallel();    // 13
void BitonicSortRecursiveRecursiveParallel();    // 19
void BitonicTreeBreadthFirstSimpleMerge();       // 21
void BitonicTreeBreadthFirstPairMerge();         // 22
void BitonicTreeBreadthFirstRecursiveMerge();    // 23
void BitonicTreeDepthFirstSimpleMerge();         // 24
void BitonicTreeDepthFirstPairMerge();           // 25
void BitonicTreeDepthFirstRecursiveMerge();      // 26
void PartitsortParallel();               // 170
void PartitsortWithStartThread();        // 171
void SplitsortParallel();                // 245
void MergesortBreadthFirstParallel();    // 126
void MergesortDepthFirstParallel();      // 127
void NaturalMergesortParallel();         // 161
void NaturalMergesortWithStartThread();  // 162
// Each gap takes two half-passes, with blocks starting at 0 and then at gap, so workers running
// together share no position. For 100 elements the gap goes 76, 58, 44.
void CombSortParallel();                 // 46
// The gap starts at the largest power of two below the element count, 64 for 100 elements, and
// halves down to 1.
void ShellsortParallel();                // 227
// Runs the same gaps as ShellsortParallel, but without the optional stabilising after each gap.
void ShellsortWithStartThread();         // 228
void RadixSortMsdIterativeParallel();         // 198, 199
void RadixSortMsdIterativeWithStartThread();  // 200, 201
void RadixSortMsdRecursiveParallel();         // 204, 205
void ShakerSortParallel();                    // 213
void ShakerSortWithStartThread();             // 214
void Shearsort1Parallel();                    // 216
void Shearsort1WithStartThread();             // 217
void Shearsort2Parallel();                    // 219
void Shearsort2WithStartThread();             // 220

}  // namespace ord
