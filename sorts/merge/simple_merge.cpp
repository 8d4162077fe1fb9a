// SimpleMerge and the top-down entries that use it.

#include "sorts/merge/simple_merge.h"

#include <cassert>

#include "engine/primitives.h"
#include "engine/run_state.h"

namespace ord {

void SimpleMerge(int lo, int mid, int hi) {
  assert(lo >= 0 && lo - 1 <= mid && mid <= hi && hi < int(AuxElements.size()));
  int i = lo;
  int j = mid + 1;
  // The exhausted-run tests come first, so no comparison is made once a run is used up.
  for (int p = lo; p <= hi; ++p) {
    if (i == mid + 1) {
      MoveToBuffer(Word(p), Word(j++));
    } else if (j == hi + 1) {
      MoveToBuffer(Word(p), Word(i++));
    } else if (LessEqualStable(Word(i), Word(j))) {
      MoveToBuffer(Word(p), Word(i++));
    } else {
      MoveToBuffer(Word(p), Word(j++));
    }
  }
  for (int p = lo; p <= hi; ++p) WriteElement(Word(p), AuxElements[std::size_t(p)]);
}

namespace {

void MergeOutOfPlace(Word lo, Word mid, Word hi) { SimpleMerge(lo, mid, hi); }

constexpr MergeRunner kSimpleMergeEntries[] = {
    {75, MergeOutOfPlace},  {76, MergeOutOfPlace},  {110, MergeOutOfPlace},
    {111, MergeOutOfPlace}, {112, MergeOutOfPlace}, {113, MergeOutOfPlace},
    {114, MergeOutOfPlace}, {115, MergeOutOfPlace},
};

}  // namespace

std::span<const MergeRunner> SimpleMergeTable() { return kSimpleMergeEntries; }

}  // namespace ord
