// The insertion merges. Positions are computed in int (lo may be 0).

#include "sorts/merge/insertion_merges.h"

#include "engine/primitives.h"
#include "engine/run_state.h"

namespace ord {

namespace {

// The steps of the pairwise repair merge; they leave most ranges merged, some not.
class PairwiseFix {
 public:
  PairwiseFix(int lo, int mid, int hi) : lo_(lo), mid_(mid), hi_(hi), mark_(mid + 1) {}

  void Run() {
    int a = lo_;
    const int b = mid_ + 1;
    int j = mid_ + 1;
    while (!Aborted() && a < b && j <= hi_) {
      bool swapped = CompareExchange(Word(a), Word(j), kAscending, kInteractive);
      if (j != b && Greater(Word(a), Word(b))) {
        SwapElements(Word(a), Word(b), kDraw);
        swapped = true;
      }
      if (swapped && b + 1 <= hi_ && Less(Word(b + 1), Word(b))) RepairHead(b);
      ++a;
      if (j < hi_) ++j;
    }
  }

 private:
  void RepairHead(int start) {
    int cur = start;
    int i = start;
    for (int step = 0; step <= hi_ - start; ++step, ++i) {
      if (Aborted()) return;
      if (cur < mark_) {
        CompareExchange(Word(cur), Word(cur + 1), kAscending, kInteractive);
        ++cur;
      } else if (Less(Word(i), Word(cur))) {
        SwapElements(Word(i), Word(cur), kDraw);
        ++cur;
      } else if (cur != i && Greater(Word(i), Word(cur))) {
        break;
      }
    }
    mark_ = cur;
  }

  int lo_, mid_, hi_;
  int mark_;
};

// Sorts lo..hi by inserting each element with exchanges of neighbours; one comparison
// per element on a sorted range.
void InsertionPass(int lo, int hi) {
  for (int i = lo + 1; i <= hi && !Aborted(); ++i)
    for (int j = i; j > lo && Less(Word(j), Word(j - 1)) && !Aborted(); --j)
      SwapElements(Word(j - 1), Word(j), kDraw);
}

void Merge82(Word lo, Word mid, Word hi) { ShiftInsertMerge(lo, mid, hi); }
void Merge83(Word lo, Word mid, Word hi) { PairwiseFixMerge(lo, mid, hi); }
void Merge84(Word lo, Word mid, Word hi) { InsertionMerge(lo, mid, Word(mid + 1), hi); }

constexpr MergeRunner kMerges[] = {
    {82, &Merge82},
    {83, &Merge83},
    {84, &Merge84},
};

}  // namespace

void ShiftInsertMerge(Word lo, Word mid, Word hi) {
  const int head = mid + 1;  // the right run's head
  for (int e = lo; e <= mid && !Aborted(); ++e) {
    if (!Greater(Word(e), Word(head))) continue;
    TSortElement held;
    ReadElement(Word(head), held);
    int d = head + 1;
    for (; d <= hi; ++d) {
      if (Greater(Word(d), Word(e))) break;
      MoveElement(Word(d - 1), Word(d));
    }
    --d;  // the gap the shift left, hi when it ran through
    MoveElement(Word(d), Word(e));
    WriteElement(Word(e), held);
  }
}

void PairwiseFixMerge(Word lo, Word mid, Word hi) {
  PairwiseFix(lo, mid, hi).Run();
  InsertionPass(lo, hi);
}

void InsertionMerge(Word lo, Word mid, Word mid1, Word hi) {
  int i = lo;
  int j = mid;
  int k = mid1;
  while (i <= j && k <= hi && !Aborted()) {
    if (!LessEqualStable(Word(i), Word(k))) {
      TSortElement held;
      ReadElement(Word(k), held);
      for (int s = k - 1; s >= i; --s) MoveElement(Word(s + 1), Word(s));
      WriteElement(Word(i), held);
      ++j;
      ++k;
    }
    ++i;
  }
}

std::span<const MergeRunner> InsertionMerges() { return kMerges; }

}  // namespace ord
