/*
 * Builds the merge family's table, which pairs catalogue indices with argumentless functions.
 * Ranges of mergesort entries are filtered through the merge lookups, while the remaining sorts
 * are added by hand. Entries that share a runner are told apart only when they run, through
 * AlgorithmIndex.
 */
#include "sorts/merge/entries.h"

#include <vector>

#include "engine/run_state.h"
#include "sorts/merge/cut_rotate_mergesort.h"
#include "sorts/merge/grailsort.h"
#include "sorts/merge/merge_drivers.h"
#include "sorts/merge/sqrt_sort.h"
#include "sorts/merge/timsort.h"
#include "sorts/merge/unstable_in_place_mergesort.h"
#include "sorts/merge/work_area_merges.h"

namespace ord {

namespace {

// Both ends of the top-down and natural ranges are inclusive; an index inside them whose lookup
// gives null gets no table row.
constexpr int kFirstTopDown = 75;
constexpr int kLastTopDown = 115;
constexpr int kFirstNatural = 129;
constexpr int kLastNatural = 160;  // 161 runs its merges on worker threads
constexpr int kNaturalPilesLeft = 172;
constexpr int kNaturalPilesRight = 173;
constexpr int kCutRotate = 117;
constexpr int kIterative = 125;
constexpr int kStackedNatural = 163;
constexpr int kUnstableInPlace = 116;

// The table's functions take no argument, so AlgorithmIndex must already hold the chosen entry
// when one of these three is called.
void RunTopDown() { TopDownMergesort(AlgorithmIndex); }
void RunNatural() { NaturalMergesort(AlgorithmIndex); }
void RunGrailsort() { Grailsort(AlgorithmIndex); }

// A runner for every top-down and natural entry whose merge the merge table holds:
// a merge file that joins its table there makes both its entries run.
std::vector<EntryRunner> BuildEntries() {
  std::vector<EntryRunner> entries;
  for (int e = kFirstTopDown; e <= kLastTopDown; ++e)
    if (TopDownMergeFor(e) != nullptr) entries.push_back({Word(e), RunTopDown});
  for (int e = kFirstNatural; e <= kLastNatural; ++e)
    if (NaturalMergeFor(e) != nullptr) entries.push_back({Word(e), RunNatural});
  // These two lie beyond kLastNatural, so the loop above does not add them a second time.
  for (int e : {kNaturalPilesLeft, kNaturalPilesRight})
    if (NaturalMergeFor(e) != nullptr) entries.push_back({Word(e), RunNatural});
  entries.push_back({kCutRotate, CutRotateMergesort});
  entries.push_back({kIterative, IterativeMergesort});
  entries.push_back({kStackedNatural, StackedNaturalMergesort});
  entries.push_back({kUnstableInPlace, UnstableInPlaceMergesort});
  // One runner serves all three; Grailsort picks its last merge from the index, and 51 takes the
  // final else branch.
  for (Word e : {49, 50, 51}) entries.push_back({e, RunGrailsort});
  entries.push_back({247, SqrtSortEntry});
  entries.push_back({251, Timsort});
  entries.push_back({252, GallopingTimsort});
  entries.push_back({119, RunBufferMergesort});
  entries.push_back({120, RunInverseBufferMergesort});
  entries.push_back({121, RunThirdsBufferMergesort});
  entries.push_back({122, RunInverseThirdsBufferMergesort});
  entries.push_back({123, RunStabilisableBufferMergesort});
  entries.push_back({124, RunInverseStabilisableBufferMergesort});
  return entries;
}

}  // namespace

// The family's table of {catalogue index, function}.
std::span<const EntryRunner> MergeEntries() {
  // Built once, on the first call; static storage keeps the returned span valid afterwards.
  static const std::vector<EntryRunner> entries = BuildEntries();
  return entries;
}

}  // namespace ord
