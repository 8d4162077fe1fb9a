#pragma once
// The merges and passes of the sorting networks, shared by the sequential entries and
// their parallel twins. Every routine works on Elements[lo..hi] (inclusive ends),
// compares through CompareExchange (plain or stable as the entry offers) and stops at
// once on an abort, leaving the range a permutation of what it held.

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/types.h"

namespace ord {

// CompareExchange(i, j) in the network's direction. "option. tauschen" lets an exchange
// happen only when it puts the element at i after the one at j, which a descending
// comparator never asks for; with the option a descending pair is therefore handed
// over mirrored, CompareExchange(j, i, ascending), which orders it the same way.
bool NetworkCompareExchange(Word i, Word j, bool ascending, bool visual);

// A merge of a bitonic range lo..hi into the given direction.
using BitonicMerge = void (*)(Word lo, Word hi, bool ascending);

// Merges lo..hi through AuxElements (same indices): an ascending run followed by a
// descending one (any lengths) ends sorted in the given direction. Not stable. Once the
// write-back has begun an abort still writes the remaining held elements, uncompared.
void SimpleBitonicMerge(Word lo, Word hi, bool ascending);

// The write-back of SimpleBitonicMerge from records held outside the array, held[p - lo]
// being what stood at p (lo..hi): takes from both ends, the smaller first (equal keys
// from the left end when ascending), and hands each record to put(position, record),
// from lo upward when ascending and from hi downward otherwise. An abort before the
// first put puts nothing; once putting has begun every held record is put.
template <typename Put>
void MergeHeldBitonic(const TSortElement* held, Word lo, Word hi, bool ascending, Put put) {
  const auto at = [held, lo](int p) -> const TSortElement& { return held[p - lo]; };
  int i = lo;
  int j = hi;
  const int start = ascending ? lo : hi;
  const int step = ascending ? 1 : -1;
  int out = start;
  while (j >= i) {
    if (Aborted()) {
      if (out == start) return;  // nothing put yet: the range is still whole
      // The write-back has begun: the held elements i..j fill the open positions.
      for (; i <= j; ++i, out += step) put(Word(out), at(i));
      return;
    }
    if (KeyLess(at(i).Key, at(j).Key) || (ascending && KeyEqual(at(i).Key, at(j).Key))) {
      put(Word(out), at(i));
      ++i;
    } else {
      put(Word(out), at(j));
      --j;
    }
    out += step;
  }
}

// Who performs the compare-exchanges of one half-cleaner stage. The sequential entries
// pass none (each pair is done at once); a parallel twin hands every pair to a worker
// and waits for all of them at the end of the stage.
// Within a stage the pairs come offset by offset (offset t: lo + t, lo + t + 2e, ...);
// OffsetEnd follows each offset's pairs, for workers that wait offset by offset.
class PairWorkers {
 public:
  virtual ~PairWorkers() = default;
  virtual void Pair(Word i, Word j, bool ascending) = 0;
  virtual void OffsetEnd() {}
  virtual void StageEnd() = 0;
};

// Iterative bitonic merge of lo..hi, whose length is a power of two: stages of
// half-cleaners with distances len/2, len/4, ..., 1; (len/2)·log2(len) comparators.
// workers = nullptr does every pair at once, in order.
void HalfCleanerMerge(Word lo, Word hi, bool ascending, PairWorkers* workers);
// The serial form, as a BitonicMerge.
void HalfCleanerMergeSerial(Word lo, Word hi, bool ascending);

// In which order RecursiveHalfCleanerMerge visits the two halves after a split.
enum class HalfOrder : Word {
  FirstHalfFirst = 0,
  SecondHalfFirst = 1,
  Random = 2,  // one RandomInt(2) per split: 0 takes the first half first
};
// Recursive bitonic merge of the power-of-two range lo..hi: half-cleaner on lo..hi,
// then both halves (those of two or more elements) in the given order. The same
// comparators as HalfCleanerMerge, in another sequence.
void RecursiveHalfCleanerMerge(Word lo, Word hi, bool ascending, HalfOrder order);

// Batcher's merge of the two sorted halves of the power-of-two range lo..hi, looking
// at every stride-th element from lo on; called with stride 1.
void OddEvenMerge(Word lo, Word hi, Word stride);

// CompareExchange(f, f + stride) for f = first, first + 2·stride, ... while
// f <= last - stride (nothing when last < first + stride); stops on abort.
void StridePass(Word first, Word last, Word stride, bool ascending, bool visual);

}  // namespace ord
