// The Partitsort pass and the split sorts: out of place through two buffers and in
// place with block exchanges. Both split sorts split at the last element of the range
// and keep equal keys in start order.

#include "sorts/common/partition_passes.h"

#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/common/block_swap.h"

namespace ord {

Word SortedRunEnd(Word i, Word limit) {
  while (i < limit && LessEqualStable(i, Word(i + 1))) ++i;
  return i;
}

Word PartitsortPass(Word lo, Word hi, PartitsortMode mode, bool visual, PartitsortPairStep pairStep) {
  TStackemulator stack(3);  // bottom frame (lo, hi, mode) of zeros
  Word result = 0;
  int l = lo;
  int h = hi;
  Word m = Word(mode);
  do {
    const int half = h >= l ? (h - l + 1) / 2 : 0;
    for (int i = l + half; i <= h; ++i) {
      if (Aborted()) return 0;
      if (pairStep) {
        pairStep(Word(i - half), Word(i));
      } else {
        CompareExchange(Word(i - half), Word(i), kAscending, visual);
      }
    }
    if (m == Word(PartitsortMode::MinimumToLo) && l < h - half)
      stack.Push3(Word(l), Word(h - half), m);
    if (m == Word(PartitsortMode::MaximumToHi) && h - half + 1 < h)
      stack.Push3(Word(h - half + 1), Word(h), m);
    result = m == Word(PartitsortMode::Split) ? Word(h - half) : Word(0);
    Word nl, nh;
    stack.Pop3(nl, nh, m);
    l = nl;
    h = nh;
  } while (!Aborted() && !stack.IsEmpty(true));
  return result;
}

namespace {

// Writes count records of buffer from index 0 on to Elements from position `at` on.
void WriteBack(int at, const TSortElement* buffer, int count, SplitWrite write) {
  for (int q = 0; q < count; ++q) {
    if (write) {
      write(Word(at + q), buffer[q]);
    } else {
      WriteElement(Word(at + q), buffer[q]);
    }
  }
}

// A deferred part: two elements are settled at once, a longer one waits on the stack.
void DeferPart(TStackemulator& stack, int lo, int hi) {
  if (hi - lo + 1 == 2)
    CompareExchange(Word(lo), Word(hi), kAscending, kInteractive);
  else if (hi - lo + 1 > 2)
    stack.Push2(Word(lo), Word(hi));
}

}  // namespace

int SplitsortSplit(int l, int h, TSortElement* lower, TSortElement* upper, SplitWrite write) {
  // Elements not above the pivot (the last one) go to lower, in order; the pivot, read
  // last, joins them whatever a comparison of it with itself says.
  const int length = h - l + 1;
  int k = 0;
  int greater = 0;
  for (int i = l; i <= h; ++i) {
    const bool notAbove = LessEqualStable(Word(i), Word(h)) || i == h;
    TSortElement record;
    ReadElement(Word(i), record);
    if (notAbove)
      lower[k++] = record;
    else
      upper[greater++] = record;
  }
  if (k == length) return length - 1;  // the pivot is the maximum and already last
  if (Aborted()) return k;             // nothing written yet: the range is still whole
  // Once begun, the write-back is finished even on an abort.
  WriteBack(l, lower, k, write);
  WriteBack(l + k, upper, greater, write);
  return k;
}

void SplitsortExSitu(Word lo, Word hi, SplitsortOrder order) {
  TStackemulator stack(2);  // bottom frame (0, 0)
  int l = lo;
  int h = hi;
  for (;;) {
    if (l >= h) {
      Word pl, ph;
      stack.Pop2(pl, ph);
      l = pl;
      h = ph;
      if (stack.IsEmpty(true) || Aborted()) return;
      continue;
    }
    const int k = SplitsortSplit(l, h, AuxElements.data(), AuxElements2.data());
    if (Aborted()) return;  // the range is whole: before the write-back, or after all of it
    const int leftHi = l + k - 1;
    const int rightLo = l + k;
    bool continueLeft = order == SplitsortOrder::LeftFirst;
    if (order == SplitsortOrder::SmallerFirst) continueLeft = k <= h - l - k + 1;
    if (continueLeft) {
      DeferPart(stack, rightLo, h);
      h = leftHi;
    } else {
      DeferPart(stack, l, leftHi);
      l = rightLo;
    }
    if (Aborted()) return;
  }
}

void SplitsortInSitu(Word lo, Word hi) {
  TStackemulator stack(2);  // bottom frame (0, 0)
  int l = lo;
  int h = hi;
  do {
    // Runs of greater elements [n, b-1] and of not-greater ones [b, s-1] trade places
    // until the scan reaches the pivot at h; a scan that meets the pivot right after
    // a greater run brings the pivot forward.
    int n = l;
    int s;
    do {
      int b = n;
      while (!Aborted() && Greater(Word(b), Word(h)) && b < h) ++b;
      s = b;
      while (!Aborted() && LessEqualStable(Word(s), Word(h)) && s < h) ++s;
      if (b != 0) {
        if (b < s)
          BlockSwap(Word(n), Word(b), Word(s - 1));
        else
          BlockSwap(Word(n), Word(b), Word(s));
      }
      n += s - b;
    } while (!Aborted() && s < h);
    if (n < h) stack.Push2(Word(n), Word(h));
    int m = n <= 1 ? 0 : n - 1;
    if (m > h - 1) m = h - 1;
    if (m > l) {
      h = m;
    } else {
      Word pl, ph;
      stack.Pop2(pl, ph);
      l = pl;
      h = ph;
    }
  } while (!Aborted() && !stack.IsEmpty(true));
}

}  // namespace ord
