// Costs of the engine's hot paths, headless: a counted comparison, a drawn exchange,
// entry 178 on the largest set, and the start sets of the largest size (every structure,
// every pre-sorting).
// Run: build/bench/ordnarium-bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include "engine/controls.h"
#include "engine/headless_host.h"
#include "engine/primitives.h"
#include "engine/random.h"
#include "engine/run_state.h"
#include "engine/surface.h"
#include "sorts/common/range_quicksort.h"
#include "startset/start_set.h"

namespace {

using namespace ord;

constexpr int kScreenWidth = 1920;
constexpr int kScreenHeight = 1080;
constexpr int kLargestSet = 65535;

HeadlessHost& Host() {
  static HeadlessHost host;
  return host;
}

// A random set of n keys in 1..rows, drawn into a kept image when pixels is set.
void Prepare(int n, int rows, bool pixels) {
  SetHost(&Host());
  ResetRunState();
  InitConstantTables();
  Ctl.Reset(kLargestSet, kLargestSet);
  Ctl.SpinEdit2.SetValue(n);
  Ctl.SpinEdit3.SetValue(rows);
  SizeElementArrays(Word(n));
  std::mt19937 gen(7);
  for (int i = 0; i < n; ++i) {
    Elements[i].Key = 1 + int(gen() % unsigned(rows));
    Elements[i].StartPos = Word(i);
    Elements[i].Color = 0x3366CC;
  }
  Host().KeepPixels(pixels);
  Host().RepaintProcessingWindow();
}

void BM_CountedComparison(benchmark::State& state) {
  Prepare(2, 2, false);
  std::int32_t a = 1, b = 2;
  for (auto _ : state) {
    benchmark::DoNotOptimize(KeyLess(a, b));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CountedComparison);

void BM_VisibleComparison(benchmark::State& state) {
  Prepare(kScreenWidth, kScreenHeight, true);
  Running = true;
  Word i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Less(i, Word(i + 1)));
    i = Word((i + 1) % (kScreenWidth - 1));
  }
  Running = false;
}
BENCHMARK(BM_VisibleComparison);

// A drawn exchange of two columns of a full-screen set into the kept image.
void BM_SwapElementsDrawnHeadless(benchmark::State& state) {
  Prepare(kScreenWidth, kScreenHeight, state.range(0) != 0);
  Running = true;
  Word i = 0;
  for (auto _ : state) {
    SwapElements(i, Word(kScreenWidth - 1 - i), kDraw);
    i = Word((i + 1) % kScreenWidth);
  }
  Running = false;
}
BENCHMARK(BM_SwapElementsDrawnHeadless)->Arg(0)->Arg(1)->ArgNames({"pixels"});

// Entry 178 (the original quicksort) on 65535 random keys, as a run draws it.
void BM_Entry178Largest(benchmark::State& state) {
  const bool pixels = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    Prepare(kLargestSet, kScreenHeight, pixels);
    Running = true;
    state.ResumeTiming();
    QuicksortRange(0, Word(kLargestSet - 1), QuicksortMode::LeftFirst, kInteractive, kNoStepLimit);
    state.PauseTiming();
    Running = false;
    state.counters["comparisons"] = double(CompareCount.load());
    state.counters["swaps"] = double(SwapCount.load());
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Entry178Largest)->Arg(0)->Arg(1)->ArgNames({"pixels"})->Unit(benchmark::kMillisecond);

// Building a start set of 65535 elements in structure s, for each value distribution;
// reports the slowest distribution of the structure.
void BM_BuildStartSetLargest(benchmark::State& state) {
  constexpr int kDistributions = 21;
  const int structure = int(state.range(0));
  Prepare(kLargestSet, kScreenHeight, false);
  Ctl.SpinEdit7.SetValue(kScreenHeight);
  Ctl.ComboBox2.SetItemIndex(structure);
  PanelReady = true;
  double slowest = 0;
  int slowestDistribution = 0;
  for (auto _ : state) {
    for (int d = 0; d < kDistributions; ++d) {
      Ctl.ComboBox3.SetItemIndex(d);
      const auto start = std::chrono::steady_clock::now();
      BuildStartSet();
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (ms > slowest) {
        slowest = ms;
        slowestDistribution = d;
      }
    }
  }
  PanelReady = false;
  state.counters["slowest_ms"] = slowest;
  state.counters["slowest_distribution"] = slowestDistribution;
}
BENCHMARK(BM_BuildStartSetLargest)->DenseRange(0, 18)->ArgNames({"structure"})->Iterations(1)->Unit(benchmark::kMillisecond);

// Building a start set of 65535 elements with pre-sorting or pre-mixing P, its loops and
// its size at their largest (the slowest case of each entry): it runs on every rebuild.
void BM_PresortLargest(benchmark::State& state) {
  Prepare(kLargestSet, kScreenHeight, false);
  Ctl.SpinEdit7.SetValue(kScreenHeight);
  Ctl.SpinEdit4.SetValue(kLargestSet);
  Ctl.SpinEdit6.SetMax(kLargestSet);
  Ctl.SpinEdit6.SetValue(kLargestSet);
  Ctl.ComboBox4.SetItemIndex(int(state.range(0)));
  PanelReady = true;
  for (auto _ : state) BuildStartSet();
  PanelReady = false;
}
BENCHMARK(BM_PresortLargest)->DenseRange(1, 35)->ArgNames({"presort"})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
