// PCG32 (O'Neill's permuted congruential generator): small, fast, good enough to
// shuffle sets of 65535 elements.

#include "engine/random.h"

#include <chrono>

#include "engine/trace.h"

namespace ord {

namespace {

// Produces pseudo-random numbers from one 64-bit state. Next32 steps it, RandomInt and RandomReal
// join two 32-bit outputs into each value, and RandomIndex builds positions on both. Setting the
// state fixes the draws that follow, so the number of steps a call takes matters for repeatable
// runs.
constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
constexpr std::uint64_t kStartState = 0x853c49e6748fea9bULL;

std::uint64_t gState = kStartState;

std::uint32_t Next32() {
  const std::uint64_t old = gState;
  gState = old * kMultiplier + kIncrement;
  const auto xorshifted = std::uint32_t(((old >> 18u) ^ old) >> 27u);
  const auto rot = std::uint32_t(old >> 59u);
  // The mask turns the left shift into 0 when rot is 0; a shift by 32 would be undefined.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

}  // namespace

std::int32_t RandomInt(std::int64_t m) {
  if (m <= 0) return 0;
  const std::uint64_t wide = (std::uint64_t(Next32()) << 32) | Next32();
  const auto r = std::int32_t(wide % std::uint64_t(m));
  if (gRandomTraceHook) [[unlikely]]
    gRandomTraceHook(RandomDraw{false, m, r, 0.0});
  return r;
}

double RandomReal() {
  // 53 random bits: every value is exactly representable and below 1.
  const std::uint64_t wide = (std::uint64_t(Next32()) << 32) | Next32();
  const double x = double(wide >> 11) * (1.0 / 9007199254740992.0);
  if (gRandomTraceHook) [[unlikely]]
    gRandomTraceHook(RandomDraw{true, 0, 0, x});
  return x;
}

void ReseedRandom(std::uint64_t seed) {
  gState = 0;
  // Steps before and after adding the seed, so the seed passes through the multiplication; the
  // earlier state has no influence.
  Next32();
  gState += seed;
  Next32();
}

void ReseedRandomFromClock() {
  ReseedRandom(std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) ^
               std::uint64_t(std::chrono::system_clock::now().time_since_epoch().count()));
}

void ResetRandomToStartState() { gState = kStartState; }
std::uint64_t RandomState() { return gState; }
void SetRandomState(std::uint64_t state) { gState = state; }

Word RandomIndex(Word lo, Word hi, int mode) {
  if (lo >= hi) return hi;
  const int m = hi - lo + 1;
  // Both reals are drawn in every mode: mode 1 takes six steps of the state, the others four.
  const double r1 = RandomReal();
  const double r2 = RandomReal();
  int offset;
  if (mode == 1) {
    offset = RandomInt(m);
  } else if (mode == 0) {
    // With m = 10 and r1 = r2 = 0.5 this gives offset 7, the last branch 2.
    offset = int(m * (1.0 - r1 * r2));
    // r1 * r2 = 0 would give hi + 1; the bias toward hi ends at hi.
    if (offset >= m) offset = m - 1;
  } else {
    offset = int(r1 * r2 * m);
  }
  return Word(lo + offset);
}

}  // namespace ord
