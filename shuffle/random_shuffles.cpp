// The random shuffles that repeat one small step: 272 to 275. Each step is a round.

#include "engine/primitives.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "shuffle/shuffle_family.h"

namespace ord {

namespace {

// Takes element `from` out, shifts the places between it and `to` one step toward
// `from`, and puts it down at `to`. The shift walks the gap from `from` to `to`; on an
// abort the held element goes into the gap where it stands. False on an abort.
bool CarryElement(int from, int to) {
  TSortElement held;
  ReadElement(Word(from), held);
  const int step = to > from ? 1 : -1;
  for (int gap = from; gap != to; gap += step) {
    if (Aborted()) {
      WriteElement(Word(gap), held);
      return false;
    }
    MoveElement(Word(gap), Word(gap + step));
  }
  WriteElement(Word(to), held);
  return true;
}

}  // namespace

// 272: two positions drawn uniformly, exchanged (not at all when they coincide).
void RandomPairsShuffle() {
  const ShuffleRange r = CurrentShuffleRange();
  for (;;) {
    if (Aborted()) return;
    ++LoopCount;
    const Word i = Word(RandomInt(r.C));
    const Word j = Word(RandomInt(r.C));
    SwapElements(j, i, kDraw);
    ShuffleRoundEnded();
  }
}

// 273: a random pair of neighbours exchanged; no element moves farther than one place.
void RandomNeighboursShuffle() {
  const ShuffleRange r = CurrentShuffleRange();
  for (;;) {
    if (Aborted()) return;
    ++LoopCount;
    const Word p = Word(RandomInt(r.N));
    SwapElements(p, Word(p + 1), kDraw);
    ShuffleRoundEnded();
  }
}

// 274: a random element of 0..N-1 to the end, then a random element of 1..N to the front.
void RandomToEndsShuffle() {
  const ShuffleRange r = CurrentShuffleRange();
  for (;;) {
    ++LoopCount;
    if (!CarryElement(RandomInt(r.N), r.N)) return;
    if (!CarryElement(RandomInt(r.N) + 1, 0)) return;
    ShuffleRoundEnded();
    if (Aborted()) return;
  }
}

// 275: the last element to a random place of 0..N-1, then the first to one of 1..N.
void EndsToRandomShuffle() {
  const ShuffleRange r = CurrentShuffleRange();
  for (;;) {
    ++LoopCount;
    if (!CarryElement(r.N, RandomInt(r.N))) return;
    if (!CarryElement(0, RandomInt(r.N) + 1)) return;
    ShuffleRoundEnded();
    if (Aborted()) return;
  }
}

}  // namespace ord
