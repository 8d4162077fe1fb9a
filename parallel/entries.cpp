/*
 * Binds catalogue indices to the functions that run the parallel sorts, in one constant table.
 * ParallelEntries hands the table out as a view and IsParallelEntry searches the same rows, so the
 * two cannot disagree. Nothing here starts a thread or changes at run time, so neither call needs
 * a lock.
 */
#include "parallel/entries.h"

#include <algorithm>
#include <array>

#include "parallel/entry_functions.h"

namespace ord {

namespace {

// The length is deduced, so a new entry takes one row and no count. Indices may share a function:
// 198 and 199 both run RadixSortMsdIterativeParallel, which takes no argument and so is not told
// which was chosen.
constexpr std::array kEntries = {
    EntryRunner{7, BitonicNaturalMergesortParallel},
    EntryRunner{9, BitonicSortIterativeParallel},
    EntryRunner{13, BitonicSortIterativeRecursiveParallel},
    EntryRunner{15, BitonicSortRecursiveParallel},
    EntryRunner{19, BitonicSortRecursiveRecursiveParallel},
    EntryRunner{21, BitonicTreeBreadthFirstSimpleMerge},
    EntryRunner{22, BitonicTreeBreadthFirstPairMerge},
    EntryRunner{23, BitonicTreeBreadthFirstRecursiveMerge},
    EntryRunner{24, BitonicTreeDepthFirstSimpleMerge},
    EntryRunner{25, BitonicTreeDepthFirstPairMerge},
    EntryRunner{26, BitonicTreeDepthFirstRecursiveMerge},
    EntryRunner{44, CircleSortParallel},
    EntryRunner{46, CombSortParallel},
    EntryRunner{72, InsertionSortParallel},
    EntryRunner{126, MergesortBreadthFirstParallel},
    EntryRunner{127, MergesortDepthFirstParallel},
    EntryRunner{161, NaturalMergesortParallel},
    EntryRunner{162, NaturalMergesortWithStartThread},
    EntryRunner{165, OddEvenTranspositionParallel},
    EntryRunner{168, PancakeSortParallel},
    EntryRunner{170, PartitsortParallel},
    EntryRunner{171, PartitsortWithStartThread},
    EntryRunner{183, QuicksortParallel},
    EntryRunner{198, RadixSortMsdIterativeParallel},
    EntryRunner{199, RadixSortMsdIterativeParallel},
    EntryRunner{200, RadixSortMsdIterativeWithStartThread},
    EntryRunner{201, RadixSortMsdIterativeWithStartThread},
    EntryRunner{204, RadixSortMsdRecursiveParallel},
    EntryRunner{205, RadixSortMsdRecursiveParallel},
    EntryRunner{211, SelectionSortParallel},
    EntryRunner{213, ShakerSortParallel},
    EntryRunner{214, ShakerSortWithStartThread},
    EntryRunner{216, Shearsort1Parallel},
    EntryRunner{217, Shearsort1WithStartThread},
    EntryRunner{219, Shearsort2Parallel},
    EntryRunner{220, Shearsort2WithStartThread},
    EntryRunner{227, ShellsortParallel},
    EntryRunner{228, ShellsortWithStartThread},
    EntryRunner{245, SplitsortParallel},
};

}  // namespace

// The span points into kEntries, which lives as long as the program, so a caller may keep it.
std::span<const EntryRunner> ParallelEntries() { return kEntries; }

// A linear scan, so row order does not matter: 9 matches the second row, 8 matches none and gives
// false.
bool IsParallelEntry(int index) {
  return std::any_of(kEntries.begin(), kEntries.end(),
                     [index](const EntryRunner& e) { return e.Index == index; });
}

}  // namespace ord
