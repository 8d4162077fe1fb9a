// The perfect (faro) shuffles: through a copy (263, 264) and in place (265-268).

#include "engine/primitives.h"
#include "engine/trace.h"
#include "shuffle/shuffle_family.h"
#include "sorts/common/perfect_shuffle.h"

namespace ord {

namespace {

// The copied shuffles test for an abort only at the end of a round: once the set is
// being written from the copy, a stop would leave some elements twice and others not
// at all. (After an abort the brake no longer waits, so the rest of the round is quick.)

// 263's round: the second half takes the even places; with an odd C the last element
// keeps its place.
void OuterCopiedRound(const ShuffleRange& r) {
  ++LoopCount;
  for (int p = 0; p <= r.N; ++p) ReadElement(Word(p), AuxElements2[std::size_t(p)]);
  for (int i = 0; i < r.h; ++i) {
    WriteElement(Word(2 * i), AuxElements2[std::size_t(r.h + i)]);
    WriteElement(Word(2 * i + 1), AuxElements2[std::size_t(i)]);
  }
}

// 264's round: the first half, copied out, takes the even places; the second half
// moves down to the odd places in place (place 2i + 1 <= h + i, so no element is
// overwritten before it moved).
void InnerCopiedRound(const ShuffleRange& r) {
  ++LoopCount;
  for (int p = 0; p < r.h; ++p) ReadElement(Word(p), AuxElements2[std::size_t(p)]);
  for (int i = 0; i < r.h; ++i) {
    WriteElement(Word(2 * i), AuxElements2[std::size_t(i)]);
    MoveElement(Word(2 * i + 1), Word(r.h + i));
  }
}

template <typename Round>
void RepeatRounds(Round round) {
  const ShuffleRange r = CurrentShuffleRange();
  SizeShuffleCopy();
  for (;;) {
    round(r);
    if (Aborted()) return;
    ShuffleRoundEnded();
    if (Aborted()) return;
  }
}

}  // namespace

void PerfectShuffleOuterCopied() { RepeatRounds(OuterCopiedRound); }
void PerfectShuffleInnerCopied() { RepeatRounds(InnerCopiedRound); }

// The range is the whole set (inner: without its first and last element), less the
// last element when its length would be odd. A range of fewer than two elements has
// nothing to mix: the run ends at once instead of repeating empty rounds.
void PerfectShuffleRounds(bool inner, bool inShuffle) {
  const ShuffleRange r = CurrentShuffleRange();
  const int lo = inner ? 1 : 0;
  int hi = inner ? r.N - 1 : r.N;
  if ((hi - lo + 1) % 2 != 0) --hi;
  if (hi - lo + 1 < 2) return;
  for (;;) {
    PerfectShuffleInPlace(Word(lo), Word(hi), inShuffle, kDraw);
    if (Aborted()) return;
    ShuffleRoundEnded();
    if (Aborted()) return;
  }
}

}  // namespace ord
