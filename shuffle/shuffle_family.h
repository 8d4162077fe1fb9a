#pragma once
// The shuffles of catalogue entries 258 to 275, each on Elements[0 .. ColumnCount-1]
// through the drawn, counted primitives. 258 and 259 end by themselves; the others
// repeat their round until AbortRequested is set and call ShuffleRoundEnded at the end
// of every round. After an abort at any primitive call the set is a permutation of
// what it was: an element taken out of the set is always put back first.

#include "engine/run_state.h"
#include "engine/types.h"

namespace ord {

// The bounds every shuffle works in: C = ColumnCount, N = C - 1, h = C div 2.
struct ShuffleRange {
  int C, N, h;
};
inline ShuffleRange CurrentShuffleRange() {
  const int c = ColumnCount();
  return {c, c - 1, c / 2};
}
// AuxElements2 holds the copy the ex-situ shuffles take their elements from.
void SizeShuffleCopy();

// Packet sizes of the card-style shuffles, as RandomIndex's mode: long, uniform, short.
enum PacketMode : int { kCoarsePackets = 0, kMediumPackets = 1, kFinePackets = 2 };

// self_ending_shuffles.cpp
void BinaryShuffle();       // 258: bit passes from the top bit down to bit 0
void FisherYatesShuffle();  // 259: N random exchanges, each position with one at or after it

// card_shuffles.cpp
void RiffleShuffle(int mode);    // 260-262: packets of the two halves in turn
void OverhandShuffle(int mode);  // 269-271: packets off the front, stacked from the end

// perfect_shuffles.cpp
void PerfectShuffleOuterCopied();  // 263: second half to the even places, via a copy
void PerfectShuffleInnerCopied();  // 264: first half to the even places, via a copy
// 265-268: PerfectShuffleInPlace rounds; inner leaves the first and last element out.
void PerfectShuffleRounds(bool inner, bool inShuffle);

// random_shuffles.cpp
void RandomPairsShuffle();       // 272
void RandomNeighboursShuffle();  // 273
void RandomToEndsShuffle();      // 274: a random element to the end, one to the front
void EndsToRandomShuffle();      // 275: the last element to a random place, the first too

}  // namespace ord
