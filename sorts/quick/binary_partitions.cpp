// The block-swap partitions of the stable quicksorts 186 and 187: both gather the keys
// <= pivot at the front of lo..hi and the greater ones behind them, each group in its
// old order, and return how many keys are <= pivot.

#include <string>

#include "engine/controls.h"
#include "engine/host.h"
#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/common/block_swap.h"
#include "sorts/quick/quicksorts.h"

namespace ord {

namespace {

// The pre-pass needs chunks of more than this many elements to pay off.
constexpr int kSmallestPrePassChunk = 4;

inline bool IsGreater(int i, std::int32_t pivot) { return KeyGreater(Elements[i].Key, pivot); }
inline bool IsLesser(int i, std::int32_t pivot) { return KeyLessEqual(Elements[i].Key, pivot); }

// The end of the run of greater keys starting at `from`, whose key is known greater.
int EndOfGreaterRun(int from, int hi, std::int32_t pivot) {
  int d = from;
  while (d + 1 <= hi && IsGreater(d + 1, pivot)) ++d;
  return d;
}

// The end of the run of lesser or equal keys starting at `from`, whose key is known
// lesser or equal.
int EndOfLesserRun(int from, int hi, std::int32_t pivot) {
  int e = from;
  while (e + 1 <= hi && IsLesser(e + 1, pivot)) ++e;
  return e;
}

}  // namespace

// r is the first greater key and m the last lesser-or-equal one; everything before r
// and everything after m is in place. With S > 4 a pre-pass partitions chunks of S
// elements through the buffer (lesser first, then alternately greater first), so that
// neighbouring chunks meet with like keys; then sweeps exchange each greater run with
// the lesser run behind it and skip the next pair, halving the runs per sweep.
int ChunkPartition(Word lo, Word hi, std::int32_t pivot, int smallSegment) {
  const int S = smallSegment;
  if (hi - lo + 1 <= S) return CopyPartitionLow(lo, hi, pivot);
  int r = lo;
  while (r <= hi && IsLesser(r, pivot)) ++r;
  int m = hi;
  while (m >= lo && IsGreater(m, pivot)) --m;

  if (r < m && S > kSmallestPrePassChunk) {
    int c = r;
    int b = std::min(m - c + 1, S);
    r += CopyPartitionLow(Word(c), Word(c + b - 1), pivot);
    c += b;
    while (c < m) {
      if (Aborted()) return r - lo;
      b = std::min(m - c + 1, S);
      CopyPartitionLow(Word(c), Word(c + b - 1), pivot);
      c += b;
      if (c < m) {
        if (Aborted()) return r - lo;
        b = std::min(m - c + 1, S);
        CopyPartitionHigh(Word(c), Word(c + b - 1), pivot);
        c += b;
      }
    }
    while (m >= lo && IsGreater(m, pivot)) --m;
  }

  while (r < m && !Aborted()) {
    int c = r;
    while (c < m) {
      const int d = EndOfGreaterRun(c, hi, pivot);
      const int e = EndOfLesserRun(d + 1, hi, pivot);
      BlockSwap(Word(c), Word(d + 1), Word(e));
      if (Aborted()) return r - lo;
      if (c == r) r += e - d;
      if (e == m) m -= d - c + 1;
      if (e < m) {
        // The next pair stays as it is: its greater run joins the one just moved, its
        // lesser run the next exchange's.
        const int skippedGreater = EndOfGreaterRun(e + 1, hi, pivot);
        c = EndOfLesserRun(skippedGreater + 1, hi, pivot) + 1;
      } else {
        c = e + 1;
      }
    }
  }
  return r - lo;
}

namespace {

// The frames of HalvingPartition: (lo, hi, state, left count, second length, first
// length). A range is entered, then resumed once its first half and once its second
// half has been partitioned.
enum HalvingState : Word { kEnter = 0, kFirstHalfDone = 1, kSecondHalfDone = 2 };

}  // namespace

// Splits each range of three or more elements into a first half of size div 2 and the
// rest, partitions both and brings the lesser block of the second half in front of the
// greater block of the first by one BlockSwap. Ranges of at most S elements go through
// the buffer. The window caption shows the range while it is partitioned.
int HalvingPartition(Word lo, Word hi, std::int32_t pivot, int smallSegment) {
  CurrentHost().SetProcessingWindowCaption(std::to_string(lo) + " " + std::to_string(hi));
  TStackemulator stack;
  stack.Push6(lo, hi, kEnter, 0, 0, 0);
  int count = 0;  // the count of the range finished last
  while (!stack.IsEmpty(true)) {
    if (Aborted()) return count;
    Word a, b, state, leftCount, secondLength, firstLength;
    stack.Pop6(a, b, state, leftCount, secondLength, firstLength);
    const int length = b - a + 1;
    switch (state) {
      case kEnter:
        if (length <= smallSegment) {
          count = CopyPartitionLow(a, b, pivot);
        } else if (length >= 3) {
          const int first = length / 2;
          stack.Push6(a, b, kFirstHalfDone, 0, Word(length - first), Word(first));
          stack.Push6(a, Word(a + first - 1), kEnter, 0, 0, 0);
        } else if (length == 2) {
          const bool firstLesser = IsLesser(a, pivot);
          const bool secondLesser = IsLesser(b, pivot);
          if (!firstLesser && secondLesser) SwapElements(a, b, kDraw);
          count = int(firstLesser) + int(secondLesser);
        } else {
          count = IsLesser(a, pivot) ? 1 : 0;
        }
        break;
      case kFirstHalfDone:
        stack.Push6(a, b, kSecondHalfDone, Word(count), secondLength, firstLength);
        stack.Push6(Word(a + firstLength), b, kEnter, 0, 0, 0);
        break;
      case kSecondHalfDone: {
        const int greaterStart = a + leftCount;
        const int secondStart = a + firstLength;
        if (greaterStart < secondStart && count > 0)
          BlockSwap(Word(greaterStart), Word(secondStart), Word(secondStart + count - 1));
        count += leftCount;
        break;
      }
    }
  }
  return count;
}

}  // namespace ord
