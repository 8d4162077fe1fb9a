// The sound's cost: one second of a run's sound at a million sounding calls a second
// (every call a comparison, two keys), rendered as the output does it, in pieces of
// 5 ms. The time per iteration is the share of one core the sound takes at that rate.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "run/sonification.h"

namespace {

constexpr int kCallsPerSecond = 1000000;
constexpr int kRows = 1000;
constexpr int kPiece = ord::kSoundRate / 200;  // 5 ms

void BM_SoundSecondAtAMillionCalls(benchmark::State& state) {
  const int voices = int(state.range(0));
  std::vector<ord::SoundMixer::VoiceSetup> setup;
  for (int v = 0; v < voices; ++v) setup.push_back({voices == 1 ? 0.0f : (v % 2 ? 1.0f : -1.0f), kRows});
  std::vector<float> piece(std::size_t(kPiece) * ord::kSoundChannels);
  std::uint32_t seed = 1;
  for (auto _ : state) {
    ord::SoundMixer mixer(setup);
    const std::int64_t start = mixer.Rendered();
    std::int64_t call = 0;
    for (int p = 0; p < ord::kSoundRate / kPiece; ++p) {
      // The calls of the next piece, spread over it.
      const std::int64_t pieceEnd = start + std::int64_t(p + 1) * kPiece;
      for (; call * ord::kSoundRate < (pieceEnd - start) * kCallsPerSecond; ++call) {
        seed = seed * 1664525u + 1013904223u;
        ord::SoundEvent e;
        e.Sample = start + call * ord::kSoundRate / kCallsPerSecond;
        e.Voice = int(call % voices);
        e.KeyCount = 2;
        e.Keys[0] = int(seed % kRows);
        e.Keys[1] = int((seed >> 12) % kRows);
        mixer.Add(e);
      }
      mixer.Render(piece.data(), kPiece);
    }
    benchmark::DoNotOptimize(piece.data());
  }
  state.counters["calls_per_second"] = kCallsPerSecond;
}
BENCHMARK(BM_SoundSecondAtAMillionCalls)->Arg(1)->Arg(2)->Arg(4)->ArgNames({"voices"})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
