// The natural mergesort of entries 129..160, 172 and 173: passes over the ascending
// runs of the set, merging neighbours with the merge of the entry's top-down twin;
// the scratch merge of 131 and the patience pile layouts of 172 and 173.

#include <cassert>

#include "engine/controls.h"
#include "engine/primitives.h"
#include "engine/report.h"
#include "engine/run_state.h"
#include "sorts/common/block_swap.h"
#include "sorts/merge/merge_drivers.h"

namespace ord {

namespace {

constexpr int kReversesDescending = 130;
constexpr int kScratch = 131;
constexpr int kPilesLeft = 172;
constexpr int kPilesRight = 173;

struct NaturalTwinRow {
  Word Natural;
  Word TopDown;
};

// The natural entries and the top-down entry whose merge they use. 131 and 161 have
// merges of their own; 83, 87, 102 and 105 have no natural twin.
constexpr NaturalTwinRow kNaturalTwins[] = {
    {129, 75},  {130, 75},  {132, 77},  {133, 78},  {134, 79},  {135, 80},  {136, 81},
    {137, 82},  {138, 84},  {139, 85},  {140, 86},  {141, 88},  {142, 89},  {143, 90},
    {144, 91},  {145, 92},  {146, 93},  {147, 94},  {148, 95},  {149, 96},  {150, 97},
    {151, 98},  {152, 99},  {153, 100}, {154, 101}, {155, 103}, {156, 104}, {157, 106},
    {158, 107}, {159, 108}, {160, 109}, {172, 75},  {173, 75},
};

void MergeThroughScratch(Word lo, Word mid, Word hi) { ScratchMerge(lo, mid, hi); }

bool KeysAscendAt(int p) { return KeyLessEqual(Elements[p].Key, Elements[p + 1].Key); }

}  // namespace

int NaturalTwin(int naturalEntry) {
  for (const NaturalTwinRow& row : kNaturalTwins)
    if (row.Natural == naturalEntry) return row.TopDown;
  return 0;
}

MergeFunction NaturalMergeFor(int naturalEntry) {
  if (naturalEntry == kScratch) return MergeThroughScratch;
  const int twin = NaturalTwin(naturalEntry);
  return twin == 0 ? nullptr : MergeFor(twin);
}

namespace {

void NaturalPasses(MergeFunction merge, bool reverses, void (*settle)());

}  // namespace

void NaturalMergesort(int entry) {
  const MergeFunction merge = NaturalMergeFor(entry);
  if (merge == nullptr) return;
  if (entry == kPilesLeft) BuildPilesLeft();
  if (entry == kPilesRight) BuildPilesRight();
  if (Aborted()) return;
  NaturalPasses(merge, entry == kReversesDescending, nullptr);
}

void NaturalMergesortWith(MergeFunction merge, void (*settle)()) {
  NaturalPasses(merge, /*reverses=*/false, settle);
}

namespace {

void NaturalPasses(MergeFunction merge, bool reverses, void (*settle)()) {
  const int last = ColumnCount() - 1;

  int hi = last;
  for (;;) {
    // A pass. s: how far the set is sorted from the start.
    int lo = 0;
    int s = 0;
    while (s < hi && LessEqualStable(Word(s), Word(s + 1))) ++s;
    if (s >= hi) return;
    int mid = 0;
    for (;;) {
      mid = lo;
      hi = lo;
      while (mid < last && KeysAscendAt(mid)) ++mid;
      if (reverses && mid == lo) {
        while (mid < last && Greater(Word(mid), Word(mid + 1))) ++mid;
        ReverseRange(Word(lo), Word(mid), kDraw);
        if (Aborted()) return;
      }
      if (mid >= last) break;  // the first run has no partner
      hi = mid + 1;
      while (hi < last && KeysAscendAt(hi)) ++hi;
      if (reverses && hi == mid + 1) {
        while (hi < last && Greater(Word(hi), Word(hi + 1))) ++hi;
        ReverseRange(Word(mid + 1), Word(hi), kDraw);
        if (Aborted()) return;
      }
      merge(Word(lo), Word(mid), Word(hi));
      if (Aborted()) break;
      if (Ctl.CheckBox20.Active()) {
        if (settle) settle();
        StabilizeRange(Word(lo), Word(hi));
        if (Aborted()) break;
      }
      lo = hi + 1;
      if (hi == last) break;
    }
    if (settle) settle();
    if (Aborted() || s == hi) return;
  }
}

}  // namespace

void ScratchMerge(int lo, int mid, int hi) {
  // The working room is read from ColumnCount at each use; positions beyond 65535
  // exist for sets above 43690 elements, so they are held in int.
  const auto C = [] { return int(ColumnCount()); };
  if (mid - lo <= hi - (mid + 1)) {
    const int leftLength = mid - lo + 1;
    for (int k = 0; k < leftLength; ++k) {
      if (Aborted()) return;
      MoveElementAt(C() + k, lo + k);
    }
    // Once the placing has begun it runs to its end: the hole it leaves behind is
    // filled only by the scratch elements still waiting.
    int j = mid + 1;
    int t = C();
    for (int p = lo; t <= C() + (mid - lo); ++p) {
      if (j <= hi) {
        if (LessEqualStableAt(t, j)) {
          MoveElementAt(p, t++);
        } else {
          MoveElementAt(p, j++);
        }
      } else {
        LessEqualStableAt(t, j);  // made although the right run is used up
        MoveElementAt(p, t++);
      }
    }
  } else {
    const int rightLength = hi - mid;
    for (int k = 0; k < rightLength; ++k) {
      if (Aborted()) return;
      MoveElementAt(C() + k, mid + 1 + k);
    }
    int i = mid;
    int t = C() + rightLength - 1;
    for (int p = hi; t >= C(); --p) {
      if (i >= lo) {
        if (LessEqualStableAt(i, t)) {
          MoveElementAt(p, t--);
        } else {
          MoveElementAt(p, i--);
        }
      } else {
        if (lo > 0) LessEqualStableAt(lo - 1, t);  // made although the left run is used up
        MoveElementAt(p, t--);
      }
    }
  }
}

void BuildPilesLeft() {
  const int n = ColumnCount();
  if (n <= 0) return;
  Elements[0].Mark = true;
  for (int k = 1; k < n && !Aborted(); ++k) {
    bool placed = false;
    for (int j = 0; j < k; ++j) {
      if (Elements[j].Mark && Less(Word(j), Word(k))) {
        Elements[j].Mark = false;
        RotateRightByOne(Word(j + 1), Word(k));
        Elements[j + 1].Mark = true;
        placed = true;
        break;
      }
    }
    if (!placed) Elements[k].Mark = true;
  }
}

void BuildPilesRight() {
  const int n = ColumnCount();
  if (n <= 0) return;
  Elements[n - 1].Mark = true;
  for (int k = n - 2; k >= 0 && !Aborted(); --k) {
    bool placed = false;
    for (int j = n - 1; j > k; --j) {
      if (Elements[j].Mark && Less(Word(k), Word(j))) {
        Elements[j].Mark = false;
        RotateLeftByOne(Word(k), Word(j - 1));
        Elements[j - 1].Mark = true;
        placed = true;
        break;
      }
    }
    if (!placed) Elements[k].Mark = true;
  }
}

}  // namespace ord
