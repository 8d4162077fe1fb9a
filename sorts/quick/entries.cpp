// The quick family's table: catalogue entries 178 to 182 and 184 to 193 on the whole set.

#include "sorts/quick/entries.h"

#include <algorithm>
#include <cmath>

#include "engine/run_state.h"
#include "sorts/common/range_quicksort.h"
#include "sorts/quick/quicksorts.h"
#include "sorts/quick/stable_pivot_quicksort.h"

namespace ord {

namespace {

Word Last() { return Word(ColumnCount() - 1); }

void RunQuicksortOriginal() { QuicksortRange(0, Last(), QuicksortMode::LeftFirst, kInteractive, kNoStepLimit); }
void RunQuicksortInverse() { QuicksortRange(0, Last(), QuicksortMode::RightFirst, kInteractive, kNoStepLimit); }
void RunQuicksortStackOptimised() {
  QuicksortRange(0, Last(), QuicksortMode::SmallerFirst, kInteractive, kNoStepLimit);
}

void RunThreeWayQuicksort() { ThreeWayQuicksort(0, Last()); }

// The keys are summed in the thread counter, which this entry does not show; the mean
// travels as a word.
void RunMeansort() {
  const Word n = ColumnCount();
  ThreadCount = 0;
  for (Word i = 0; i < n; ++i) ThreadCount += std::uint32_t(Elements[i].Key);
  Meansort(0, Last(), Word(ThreadCount / n));
}

void RunHalfStableLomutoQuicksort() { HalfStableLomutoQuicksort(0, Last()); }
void RunStablePivotQuicksort185() { RunStablePivotQuicksort(185); }
void RunStablePivotQuicksort186() { RunStablePivotQuicksort(186); }
void RunStablePivotQuicksort187() { RunStablePivotQuicksort(187); }

// The partition buffer holds at most min(n, 100 ln n) records; AuxElements itself keeps
// its n + 1, which the block swaps need for their buffered block.
void RunStableMedianQuicksort() {
  const Word n = ColumnCount();
  constexpr double kBufferPerLn = 100.0;
  const int limit = std::min(int(n), int(kBufferPerLn * std::log(double(n))));
  if (AuxElements.size() < std::size_t(n) + 1) AuxElements.resize(std::size_t(n) + 1);
  StableMedianQuicksort(0, Last(), limit);
}

void RunTrisort() { Trisort(0, Last()); }
void RunRotationQuicksort() { RotationQuicksort(0, Last()); }
void RunIQSort() { IQSort(0, Last()); }
void RunOSort() { OSort(0, Last()); }
void RunGOSort() { GOSort(0, Last()); }

constexpr EntryRunner kEntries[] = {
    {178, RunQuicksortOriginal},
    {179, RunQuicksortInverse},
    {180, RunQuicksortStackOptimised},
    {181, RunThreeWayQuicksort},
    {182, RunMeansort},
    {184, RunHalfStableLomutoQuicksort},
    {185, RunStablePivotQuicksort185},
    {186, RunStablePivotQuicksort186},
    {187, RunStablePivotQuicksort187},
    {188, RunStableMedianQuicksort},
    {189, RunTrisort},
    {190, RunRotationQuicksort},
    {191, RunIQSort},
    {192, RunOSort},
    {193, RunGOSort},
};

}  // namespace

std::span<const EntryRunner> QuickEntries() { return kEntries; }

}  // namespace ord
