#pragma once
// The binary and n-ary heap sorts: catalogue entries 52 to 61 and 63. Each entry runs
// on Elements[0 .. ColumnCount-1], sorts ascending and returns at once on an abort,
// leaving the set a permutation of what it was. None of them changes LoopCount.

#include "engine/types.h"

namespace ord {

// The max-heap sort of entry 52 (children of c are 2c and 2c+1; node 0 has the one
// child 1), built over 0..HI, then extracting the maximum to last = HI down to keep
// (no extraction when keep > HI). visual = false is the pre-sorting's form: the sift
// copies only keys, uncounted and undrawn; the exchanges still swap whole records
// (counted, not drawn) and the comparisons stay counted.
void Heapsort52(Word keep, bool visual);
// The mirrored min-heap sort of entry 63 (root at HI; children of b are 2b-HI-1 and
// 2b-HI), built over 0..HI, then count + 1 extraction steps i = 0 .. count placing the
// smallest remaining key at i (none when count = 0; a count above HI acts as HI).
// visual = false exchanges only keys, uncounted and undrawn (the read of the carried
// element still counts one move); other fields stay where they are.
void InverseHeapsort(Word count, bool visual);

// Binary heap sorts (heap_sorts.cpp, heap_sorts_recursive.cpp).
void HeapsortOriginal();          // 52: Heapsort52(1, true); not stable
void HeapsortHoleToLeaf();        // 53: hole sifted to a leaf, then climbs; bedingt stabil
void HeapsortExchangeToLeaf();    // 54: exchanges down to a leaf, then up; not stable
void HeapsortStackedSift();       // 55: sift with a stack of pending subtrees; bedingt stabil
void HeapsortHeapifyBoth();       // 56: heapifies both subtrees recursively; bedingt stabil
void HeapsortLargestOfThree();    // 57: one descent with a return stack; not stable
void HeapsortBottomUp();          // 58: leaf search, climb, rotation; bedingt stabil
void HeapsortBottomUpHole();      // 59: hole to a leaf, sift up by exchanges; not stable
void HeapsortInverse();           // 63: InverseHeapsort(HI, true); bedingt stabil

// Parameterised heap sorts (nary_heap_sorts.cpp).
void NaryHeapsort();              // 60: arity params::HeapNSort; bedingt stabil
void HeapFactorSort();            // 61: min-heap of arity params::HeapFSort per suffix

// The text shown when the arity of entry 60 overflows its index arithmetic.
inline constexpr const char* kParameterTooLargeText = "Der Parameter ist zu groß!";

}  // namespace ord
