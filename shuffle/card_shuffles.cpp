// The card-style shuffles: the riffle (260-262) and the overhand shuffle (269-271).
// Both write the set from a copy in AuxElements2; an abort in the middle of a round
// puts the copied elements not yet placed into the places still open, so no element
// is lost or doubled.

#include "engine/primitives.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "shuffle/shuffle_family.h"

namespace ord {

namespace {

// Copies positions 0..last into AuxElements2 with counted reads.
void CopyOut(int last) {
  for (int p = 0; p <= last; ++p) ReadElement(Word(p), AuxElements2[std::size_t(p)]);
}

// One riffle round. The left half 0..h-1 is copied out; the right half h..N stays in
// place and its packets move down. Output place d never passes the right half's next
// unread element b (d - b = a - h <= 0), so moving in place is safe. Returns false on
// an abort, after the rest of the left half has filled the places d..b-1 left open.
bool RiffleRound(const ShuffleRange& r, int mode) {
  ++LoopCount;
  CopyOut(r.h - 1);
  if (Aborted()) return false;  // nothing written yet
  int a = 0, b = r.h, d = 0;
  const auto finishLeft = [&] {
    for (int q = a; q < r.h; ++q) WriteElement(Word(d + q - a), AuxElements2[std::size_t(q)]);
  };
  while (d != r.C) {
    // Right packet b..e; an exhausted right half gives e < b, an empty packet.
    const int e = b > r.N ? r.N : RandomIndex(Word(b + 1), Word(r.N), mode);
    for (int q = b; q <= e; ++q) {
      if (Aborted()) {
        d += q - b;
        b = q;
        finishLeft();
        return false;
      }
      MoveElement(Word(d + q - b), Word(q));
    }
    if (e >= b) {
      d += e - b + 1;
      b = e + 1;
    }
    // Left packet a..f from the copy; an exhausted left half gives f = h - 1 < a.
    const int f = RandomIndex(Word(a + 1), Word(r.h - 1), mode);
    for (int q = a; q <= f; ++q) {
      if (Aborted()) {
        d += q - a;
        a = q;
        finishLeft();
        return false;
      }
      WriteElement(Word(d + q - a), AuxElements2[std::size_t(q)]);
    }
    if (f >= a) {
      d += f - a + 1;
      a = f + 1;
    }
  }
  return true;
}

// One overhand round: the whole set is copied out; packets leave the copy's front and
// fill the set from its end toward its beginning, each packet in copy order. A packet
// is the k + 1 copy elements t..t+k for k = RandomIndex(1, rest, mode), so it has two
// elements or more while two places or more are open, and the last open place takes
// one. After an abort the current packet is finished and the rest of the copy fills
// the open places 0..rest as one last packet.
bool OverhandRound(const ShuffleRange& r, int mode) {
  ++LoopCount;
  CopyOut(r.N);
  if (Aborted()) return false;  // nothing written yet
  int t = 0;          // next element of the copy
  int rest = r.N;     // last open place
  bool finishing = false;
  while (rest >= 0) {
    const int k = finishing ? rest : RandomIndex(1, Word(rest), mode);
    for (int q = 0; q <= k; ++q) {
      WriteElement(Word(rest - k + q), AuxElements2[std::size_t(t + q)]);
      if (Aborted()) finishing = true;
    }
    t += k + 1;
    rest -= k + 1;
  }
  return !finishing;
}

}  // namespace

void RiffleShuffle(int mode) {
  const ShuffleRange r = CurrentShuffleRange();
  SizeShuffleCopy();
  for (;;) {
    if (!RiffleRound(r, mode)) return;
    ShuffleRoundEnded();
    if (Aborted()) return;
  }
}

void OverhandShuffle(int mode) {
  const ShuffleRange r = CurrentShuffleRange();
  SizeShuffleCopy();
  for (;;) {
    if (!OverhandRound(r, mode)) return;
    ShuffleRoundEnded();
    if (Aborted()) return;
  }
}

}  // namespace ord
