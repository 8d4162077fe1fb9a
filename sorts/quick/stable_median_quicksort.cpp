// Stable quicksort around the median of a sample (entry 188).

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "sorts/common/binary_insertion_sort.h"
#include "sorts/common/block_swap.h"
#include "sorts/quick/quicksorts.h"

namespace ord {

namespace {

// Sample sizes grow with the range: 6 log10(range) records.
constexpr double kSamplePerDecade = 6.0;

void AuxSwap(int i, int j) {
  if (i == j) return;
  std::swap(AuxElements[std::size_t(i)], AuxElements[std::size_t(j)]);
  SwapCount.fetch_add(1, std::memory_order_relaxed);
}

// The record of rank want (0-based) among AuxElements[0..count-1]: partitions around
// the middle record (keys compared uncounted, exchanges counted) and goes on with the
// side that holds the rank.
void AuxQuickselect(int count, int want, TSortElement& found) {
  int l = 0, r = count - 1;
  while (l < r) {
    AuxSwap((l + r) / 2, r);
    const std::int32_t key = AuxElements[std::size_t(r)].Key;
    int s = l;
    for (int j = l; j < r; ++j) {
      if (AuxElements[std::size_t(j)].Key < key) AuxSwap(s++, j);
    }
    AuxSwap(s, r);
    if (want == s) break;
    if (want < s) {
      r = s - 1;
    } else {
      l = s + 1;
    }
  }
  CopyRecord(AuxElements[std::size_t(want)], found);
}

// The median of an evenly spaced sample of lo..hi-1 (the (e div 2)-th smallest of the
// first e copies). Positions are ints: pos + step passes 65535 at the end of a full set.
TSortElement SampleMedianPivot(int lo, int hi, int bufferLimit) {
  const int diff = hi - lo;
  const int e = std::min(int(kSamplePerDecade * std::log10(double(diff))), bufferLimit);
  const int step = diff / e;
  int copies = 0;
  for (int pos = lo; pos < hi; pos += step) ReadElement(Word(pos), AuxElements[std::size_t(copies++)]);
  TSortElement pivot;
  AuxQuickselect(e, e / 2 - 1, pivot);
  return pivot;
}

// Elements that go left (RecordLessEqualStable to the pivot, or RecordLess for the
// strict form) stay in front, written up only once an element of the greater part has
// been met; the others wait in AuxElements and are written back behind them. No abort
// test: the buffer is always written back. Returns the first index of the greater part.
template <bool kStrict>
int BufferedPartition(int lo, int hi, const TSortElement& pivot) {
  int front = lo, buffered = 0;
  for (int i = lo; i <= hi; ++i) {
    const bool left = kStrict ? RecordLess(Elements[std::size_t(i)], pivot)
                              : RecordLessEqualStable(Elements[std::size_t(i)], pivot);
    if (left) {
      if (buffered > 0) {
        const TSortElement record = Elements[std::size_t(i)];
        WriteElement(Word(front), record);
      }
      ++front;
    } else {
      MoveToBuffer(Word(buffered++), Word(i));
    }
  }
  for (int k = 0; k < buffered; ++k) WriteElement(Word(front + k), AuxElements[std::size_t(k)]);
  return front;
}

// Ranges of bufferLimit or more are halved at (lo + hi + 1) div 2 (in int), both
// halves partitioned and joined by one BlockSwap.
template <bool kStrict>
int RecursiveStablePartition(int lo, int hi, const TSortElement& pivot, int bufferLimit) {
  if (hi - lo + 1 < bufferLimit) return BufferedPartition<kStrict>(lo, hi, pivot);
  const int mid = (lo + hi + 1) / 2;
  const int left = RecursiveStablePartition<kStrict>(lo, mid - 1, pivot, bufferLimit);
  const int right = RecursiveStablePartition<kStrict>(mid, hi, pivot, bufferLimit);
  if (left < mid && right > mid) BlockSwap(Word(left), Word(mid), Word(right - 1));
  return left + (right - mid);
}

}  // namespace

void StableMedianQuicksort(Word lo, Word hi, int bufferLimit) {
  int low = lo, high = hi;
  while (!Aborted()) {
    if (high - low <= 2) {
      BinaryInsertionSort(Word(low), Word(high), Word(low + 1), kWithMoves);
      return;
    }
    TSortElement pivot = SampleMedianPivot(low, high, bufferLimit);
    int c = RecursiveStablePartition<false>(low, high, pivot, bufferLimit);
    if (c > high) {
      // No key is greater than the sample's median: sample again, then try the last
      // element itself.
      SampleMedianPivot(low, high, bufferLimit);
      pivot = Elements[std::size_t(high)];
      c = RecursiveStablePartition<false>(low, high, pivot, bufferLimit);
      if (c > high) {
        // The last key is the largest. Put every copy of it behind the smaller keys in
        // one more pass; they are then in place. (Taking only the last element as the
        // right part costs a pass and a level of recursion per copy: a set of equal
        // keys ran quadratic and overflowed the call stack.)
        c = RecursiveStablePartition<true>(low, high, pivot, bufferLimit);
        if (Aborted() || c == low) return;
        high = c - 1;
        continue;
      }
    }
    if (Aborted()) return;
    if (low < c - 1) StableMedianQuicksort(Word(low), Word(c - 1), bufferLimit);
    low = c;
  }
}

}  // namespace ord
