// The stable quicksorts with a pivot from three random positions (entries 185, 186,
// 187): one driver, three stable partitions.

#include <algorithm>
#include <utility>

#include "engine/controls.h"
#include "engine/host.h"
#include "engine/parameters.h"
#include "engine/primitives.h"
#include "engine/random.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/quick/quicksorts.h"
#include "sorts/quick/stable_pivot_quicksort.h"

namespace ord {

namespace {

constexpr int kUniformIndex = 1;  // RandomIndex mode: every position equally likely

// The pivot key for lo..hi: the median of three random keys, moved off the range's
// largest key so that both parts are non-empty. False when every key of the range is
// the same: the range is sorted.
bool ChoosePivot(Word lo, Word hi, std::int32_t& pivot) {
  std::int32_t k1 = Elements[RandomIndex(lo, hi, kUniformIndex)].Key;
  std::int32_t k2 = Elements[RandomIndex(lo, hi, kUniformIndex)].Key;
  std::int32_t k3 = Elements[RandomIndex(lo, hi, kUniformIndex)].Key;
  if (k1 > k2) std::swap(k1, k2);
  if (k2 > k3) std::swap(k2, k3);
  if (k1 > k2) std::swap(k1, k2);
  if (k2 != k3) {
    pivot = k2;
    return true;
  }
  if (k1 != k2) {
    pivot = k1;
    return true;
  }
  for (int i = lo; i <= hi; ++i) {
    if (KeyNotEqual(Elements[i].Key, k2)) {
      pivot = KeyLess(Elements[i].Key, k2) ? Elements[i].Key : k2;
      return true;
    }
  }
  return false;
}

}  // namespace

void StablePivotQuicksort(Word lo, Word hi, const StablePartition& partition) {
  TStackemulator stack;
  stack.Push2(lo, hi);
  do {
    const Word a = stack.PeekSecond(), b = stack.Peek();
    std::int32_t pivot = 0;
    if (!ChoosePivot(a, b, pivot)) {
      stack.Drop(2, true);
      continue;
    }
    const int count = partition(a, b, pivot);
    if (Aborted()) return;
    stack.Drop(2, true);
    const int mid = a + count;
    const int leftLength = count, rightLength = b - mid + 1;
    if (leftLength > rightLength) {
      stack.Push2(a, Word(mid - 1));
      stack.Push2(Word(mid), b);
    } else {
      stack.Push2(Word(mid), b);
      stack.Push2(a, Word(mid - 1));
    }
  } while (!Aborted() && !stack.IsEmpty(true));
}

namespace {

Word Last() { return Word(ColumnCount() - 1); }

// The run table has at least two rows: with one, a gathering could not free a row.
int RunTableRows() { return std::clamp(params::PivotBufferSize, 2, std::max(2, int(ColumnCount()))); }

void RunRunGatherQuicksort() {
  const int rows = RunTableRows();
  StablePivotQuicksort(0, Last(), [rows](Word lo, Word hi, std::int32_t pivot) {
    return RunGatherPartition(lo, hi, pivot, rows);
  });
}

void RunChunkQuicksort() {
  const int small = std::max(0, params::SmallSegmentSizeCb);
  StablePivotQuicksort(0, Last(), [small](Word lo, Word hi, std::int32_t pivot) {
    return ChunkPartition(lo, hi, pivot, small);
  });
}

void RunHalvingQuicksort() {
  const int small = std::max(0, params::SmallSegmentSizeTb);
  StablePivotQuicksort(0, Last(), [small](Word lo, Word hi, std::int32_t pivot) {
    return HalvingPartition(lo, hi, pivot, small);
  });
  // The caption showed the partitioned ranges; give the window its own back.
  CurrentHost().SetProcessingWindowCaption(Ctl.Button2.CaptionValue);
}

}  // namespace

void RunStablePivotQuicksort(int entry) {
  switch (entry) {
    case 185: RunRunGatherQuicksort(); break;
    case 186: RunChunkQuicksort(); break;
    case 187: RunHalvingQuicksort(); break;
    default: break;
  }
}

}  // namespace ord
