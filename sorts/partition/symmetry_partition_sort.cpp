// Symmetry Partition Sort (250): like Proportion Extend Sort, but the prefix's upper
// half moves behind all new elements by one block exchange, the new elements are
// partitioned between the two halves, and a right sub-problem keeps its sorted part at
// its back until its first step brings it forward.

#include "engine/parameters.h"
#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/common/block_swap.h"
#include "sorts/partition/growth_extent.h"
#include "sorts/common/partition_passes.h"
#include "sorts/partition/partition_sorts.h"
#include "sorts/common/range_quicksort.h"

namespace ord {

namespace {
// Where a popped frame (S, W, state, X, H, T, F, U, V) resumes.
constexpr Word kLeftDone = 1;   // the right sub-problem
constexpr Word kRightDone = 2;  // the rest of the segment
constexpr Word kRestDone = 3;   // nothing left: pop again
constexpr Word kPrefixAtFront = 1;
constexpr Word kPrefixAtBack = 0;
}  // namespace

void SymmetryPartitionSort() {
  const int n = ColumnCount();
  if (n < 2) return;
  const double growth = params::SpsSortGrowth;
  TStackemulator stack(9);  // bottom frame of zeros
  int S = 0;
  int W = SortedRunEnd(0, Word(n - 1));
  int V = W + 1;
  int U = n - 1;
  Word F = kPrefixAtFront;
  int T = 0;
  int X = 0;
  int H = 0;
  Word resume = 0;
  auto push = [&](Word state) {
    stack.Push9(Word(S), Word(W), state, Word(X), Word(H), Word(T), F, Word(U), Word(V));
  };
  for (;;) {
    if (resume == 0) {
      if (F == kPrefixAtBack) {
        const int a = W - S;
        const int b = U - V;
        BlockSwap(Word(S), Word(V), Word(U));
        W = S + b;
        V = U - a;
        if (Aborted()) return;
      }
      const GrowthExtent extent = ExtendSortedPrefix(S, W, V, U, growth);
      T = extent.T;
      if (S == W) {
        // A prefix of one element: settle S..T directly.
        if (extent.E == 2)
          CompareExchange(Word(S), Word(T), kAscending, kInteractive);
        else
          QuicksortRange(Word(S), Word(T), QuicksortMode::SmallerFirst, kDraw, kNoStepLimit);
        resume = kRightDone;
      } else {
        const int O = (S + W) / 2;
        H = (W - S + 1) / 2 - 1;
        BlockSwap(Word(O + 1), Word(V), Word(T));
        if (Aborted()) return;
        // The first element of the moved half bounds both scans.
        const std::int32_t pivot = Elements[std::size_t(T - H)].Key;
        X = O + 1;
        int Y = T - H - 1;
        while (X <= Y) {
          while (KeyLess(Elements[std::size_t(X)].Key, pivot)) ++X;
          while (KeyGreater(Elements[std::size_t(Y)].Key, pivot)) --Y;
          if (Aborted()) return;
          if (X < Y) CompareExchange(Word(X), Word(Y), kAscending, kInteractive);
          if (X <= Y) {
            ++X;
            --Y;
          }
        }
        if (O + 1 <= Y) {
          push(kLeftDone);
          W = O;
          V = O + 1;
          U = Y;
          F = kPrefixAtFront;
          continue;
        }
        resume = kLeftDone;
      }
    }
    if (resume == kLeftDone) {
      if (T - H - 1 >= X) {
        push(kRightDone);
        S = X;
        W = T - H - 1;
        V = T - H;
        U = T;
        F = kPrefixAtBack;
        resume = 0;
        continue;
      }
      resume = kRightDone;
    }
    if (resume == kRightDone && T + 1 <= U) {
      push(kRestDone);
      W = T;
      V = T + 1;
      F = kPrefixAtFront;
      resume = 0;
      continue;
    }
    do {
      Word s, w, x, h, t, f, u, v;
      stack.Pop9(s, w, resume, x, h, t, f, u, v);
      if (stack.IsEmpty(true)) return;
      S = s, W = w, X = x, H = h, T = t, F = f, U = u, V = v;
    } while (resume == kRestDone);
    if (Aborted()) return;
  }
}

}  // namespace ord
