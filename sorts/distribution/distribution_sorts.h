#pragma once
// The distribution sorts: the binary radix sorts 194 to 197, 202 and 203, the counting
// sorts 4 and 48 and rlx-Sort 207. Each runs on Elements[0 .. ColumnCount-1], sorts
// ascending and returns on an abort, leaving the set a permutation (for 4 and 48: the
// same keys). The radix and counting sorts expect keys in 0..RowCount.


namespace ord {

// Radix sorts (radix_sorts.cpp); the passes they share are in radix_passes.h.
void RadixSortLsdIterative();            // 194: RadixBitPass for bits 0..top; stable
void RadixSortLsdRecursive();            // 195: the passes driven by (start, bit) frames; stable
void RadixSortMsdIterativeInPlace();     // 196: groups split by exchanges; not stable
void RadixSortMsdIterativeOutOfPlace();  // 197: groups split through AuxElements; stable
void RadixSortMsdRecursiveInPlace();     // 202: (lo, hi, bit) frames, exchanges; not stable
void RadixSortMsdRecursiveOutOfPlace();  // 203: (lo, hi, bit) frames, buffer; stable

// Counting sorts (counting_sorts.cpp): they write keys only.
void BeadSort();              // 4
void DistributionCounting();  // 48

void RlxSort();  // 207 (rlx_sort.cpp): out-of-place selection; stable

}  // namespace ord
