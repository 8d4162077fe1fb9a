#pragma once
// Smoothsorts and heap-list sorts: catalogue entries 62 and 237 to 240. They keep the
// unsorted part as a sequence of heaps instead of one heap. Each entry runs on
// Elements[0 .. ColumnCount-1], sorts ascending, leaves LoopCount alone and returns at
// once on an abort, leaving the set a permutation of what it was.

#include "engine/types.h"

namespace ord {

// Smoothsort over a forest of Leonardo heaps on Elements[0 .. count] (n = ColumnCount
// decides which trees are final): count add steps, then one extraction step for each
// q = count down to stopAt (none when stopAt > count; stopAt 0 acts as 1). After k
// extraction steps the k + 1 largest keys stand at count - k .. count in order.
// visual = false is the silent pre-sorting form: nothing is drawn and no messages are
// processed; moves and write-backs copy only keys and are not counted, exchanges stay
// whole and counted. Tests AbortRequested after every step.
void Smoothsort(Word count, Word stopAt, bool visual);

// Heap-list sorts (heap_list_sorts.cpp): a list of pre-order min-heaps; the smallest
// element is taken at the left end.
void StableHeapsort();              // 62: keeps equal keys in start order
void SmoothsortHeapList();          // 240

// Smoothsorts (smoothsorts.cpp): the largest element is taken at the right end.
void SmoothsortFirstFormulation();  // 237: Smoothsort(HI, 2, true)
void SmoothsortTreeBits();          // 238: the forest as a bit vector of tree orders
void SmoothsortSequences();         // 239: the forest as objects carrying tree sizes

}  // namespace ord
