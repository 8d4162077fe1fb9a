#pragma once
// The program-wide pseudo-random generator: one instance, a fixed start state at every
// program start, reseeded from the clock (or a given seed) on request.

#include <cstdint>

#include "engine/types.h"

namespace ord {

std::int32_t RandomInt(std::int64_t m);  // 0..m-1; 0 when m <= 0
double RandomReal();                     // [0, 1)
void ReseedRandom(std::uint64_t seed);
void ReseedRandomFromClock();
void ResetRandomToStartState();
// The generator's whole state, to repeat a stretch of draws (the batch tool gives
// every run of one call the same draws).
std::uint64_t RandomState();
void SetRandomState(std::uint64_t state);

// A random position in lo..hi: mode 1 uniform, mode 0 biased toward hi, any other mode
// biased toward lo. lo >= hi gives hi.
Word RandomIndex(Word lo, Word hi, int mode);

}  // namespace ord
