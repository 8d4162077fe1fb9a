#pragma once
// The partitioning relatives of quicksort: catalogue entries 169, 177, 242, 243, 244,
// 246, 250 and 256. Each entry runs on Elements[0 .. ColumnCount-1], sorts ascending
// and returns at once on an abort, leaving the set a permutation of what it was. The
// building blocks other layers share are in partition_passes.h.

#include "engine/types.h"

namespace ord {

void Partitsort();             // 169: windows k .. n-1-k; bedingt stabil (partitsort.cpp)
void ProportionExtendSort();   // 177: growth params::PeSortGrowth (proportion_extend_sort.cpp)
void SplitsortLeftFirst();     // 242: stable (splitsorts.cpp)
void SplitsortRightFirst();    // 243: stable
void SplitsortSmallerFirst();  // 244: stable
void SplitsortInPlace();       // 246: stable, with block exchanges
void SymmetryPartitionSort();  // 250: growth params::SpsSortGrowth (symmetry_partition_sort.cpp)
void VrfSort();                // 256 (vrf_sort.cpp)

}  // namespace ord
