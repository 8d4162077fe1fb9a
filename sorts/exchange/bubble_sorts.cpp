// Bubble and sinking sorts: with a carried element (36, 38), with exchanges in full
// passes (37, 39), and with interrupted scans resumed from a stack (40).

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/exchange/exchange_sorts.h"

namespace ord {

// Carries the smallest remaining element leftwards in a record; larger elements are
// shifted one place right. Pass i settles position i; stops after a pass without moves.
// Equal keys never pass each other. An abort puts the carried element back first.
void SinkingSortCarried() {
  const int hi = ColumnCount() - 1;
  TSortElement carried;
  for (int i = 0; i < hi; ++i) {
    if (Aborted()) return;
    bool sorted = true;
    bool holding = false;  // `carried` is out of the array; position j is its hole
    ReadElement(Word(hi), carried);
    for (int j = hi; j > i; --j) {
      if (Aborted()) {
        if (holding) WriteElement(Word(j), carried);
        return;
      }
      if (KeyGreater(Elements[j - 1].Key, carried.Key)) {
        MoveElement(Word(j), Word(j - 1));
        sorted = false;
        holding = true;
      } else {
        if (!sorted) WriteElement(Word(j), carried);
        ReadElement(Word(j - 1), carried);
        holding = false;
      }
    }
    if (sorted) return;
    WriteElement(Word(i), carried);
  }
}

// Right-to-left passes of neighbour exchanges over the whole set, repeated until a
// pass exchanges nothing.
void SinkingSortExchanging() {
  const int n = ColumnCount();
  bool exchanged;
  do {
    exchanged = false;
    for (int j = n - 2; j >= 0; --j) {
      if (Aborted()) return;
      if (CompareExchange(Word(j), Word(j + 1), kAscending, kInteractive)) exchanged = true;
    }
  } while (exchanged);
}

// The mirror of SinkingSortCarried: carries the largest remaining element rightwards;
// pass k settles position k. An abort puts the carried element back first.
void BubbleSortCarried() {
  const int hi = ColumnCount() - 1;
  TSortElement carried;
  for (int k = hi; k > 0; --k) {
    if (Aborted()) return;
    bool sorted = true;
    bool holding = false;  // `carried` is out of the array; position j is its hole
    ReadElement(0, carried);
    for (int j = 0; j < k; ++j) {
      if (Aborted()) {
        if (holding) WriteElement(Word(j), carried);
        return;
      }
      if (KeyLess(Elements[j + 1].Key, carried.Key)) {
        MoveElement(Word(j), Word(j + 1));
        sorted = false;
        holding = true;
      } else {
        if (!sorted) WriteElement(Word(j), carried);
        ReadElement(Word(j + 1), carried);
        holding = false;
      }
    }
    if (sorted) return;
    WriteElement(Word(k), carried);
  }
}

// Left-to-right passes of neighbour exchanges over the whole set, repeated until a
// pass exchanges nothing.
void BubbleSortExchanging() {
  const int n = ColumnCount();
  bool exchanged;
  do {
    exchanged = false;
    for (int j = 0; j + 1 < n; ++j) {
      if (Aborted()) return;
      if (CompareExchange(Word(j), Word(j + 1), kAscending, kInteractive)) exchanged = true;
    }
  } while (exchanged);
}

// A scan carries the maximum rightwards from lo; where a pair is already in order the
// scan is pushed as (lo, i) and a new one starts at i+1. A scan reaching hi settles hi;
// then the last interrupted scan resumes at the pair where it stopped. The bottom frame
// (0, 0) ends a round. Ends when hi reaches 0.
void BubbleSortResumedScans() {
  TStackemulator stack(2);
  Word lo = 0;
  Word i = 0;
  int hi = ColumnCount() - 1;
  while (!Aborted() && hi > 0) {
    i = lo;
    bool resumed;
    do {
      while (i < hi) {
        if (Aborted()) return;
        if (CompareExchange(i, Word(i + 1), kAscending, kInteractive)) {
          ++i;
        } else {
          stack.Push2(lo, i);
          lo = Word(i + 1);
          i = lo;
        }
      }
      if (hi > 0) --hi;
      stack.Pop2(lo, i);
      resumed = !stack.IsEmpty();
    } while (resumed);
    stack.Push2(0, 0);
  }
}

}  // namespace ord
