// Proportion Extend Sort (177): a sorted prefix is extended by a proportion of new
// elements, which are partitioned around the prefix's median; the prefix's upper half
// moves behind the lesser new elements, and both sides are sorted the same way.

#include "engine/parameters.h"
#include "engine/primitives.h"
#include "engine/run_state.h"
#include "engine/stack_emulator.h"
#include "sorts/partition/growth_extent.h"
#include "sorts/common/partition_passes.h"
#include "sorts/partition/partition_sorts.h"

namespace ord {

namespace {
// Where a popped frame (S, W, V, U, T, X, state) resumes.
constexpr Word kLeftDone = 1;   // step 6: the right sub-problem
constexpr Word kRightDone = 2;  // step 7: the rest of the segment
constexpr Word kRestDone = 3;   // nothing left: pop again
}  // namespace

void ProportionExtendSort() {
  const int n = ColumnCount();
  if (n < 2) return;
  const double growth = params::PeSortGrowth;
  TStackemulator stack(7);  // bottom frame of zeros
  int S = 0;
  int W = SortedRunEnd(0, Word(n - 1));
  int V = W + 1;
  int U = n - 1;
  int T = 0;
  int X = 0;
  int Pp = 0;  // of the most recent split; not part of a frame
  Word resume = 0;
  auto push = [&](Word state) {
    stack.Push7(Word(S), Word(W), Word(V), Word(U), Word(T), Word(X), state);
  };
  for (;;) {
    if (resume == 0) {
      T = ExtendSortedPrefix(S, W, V, U, growth).T;
      const Word O = Word((S + W) / 2);
      // Partition the new elements W+1..T around the element at O.
      X = W + 1;
      int Y = T;
      while (X <= Y) {
        while (X <= Y && Less(Word(X), O)) ++X;
        while (X <= Y && Greater(Word(Y), O)) --Y;
        if (X >= Y) break;
        SwapElements(Word(X), Word(Y), kDraw);
        ++X;
        --Y;
      }
      // The prefix's upper half O..W trades places with the lesser new elements.
      for (int h = 0; h <= W - O; ++h) {
        if (Aborted()) break;
        SwapElementsAlways(Word(W - h), Word(X - h - 1), kDraw);
      }
      Pp = X - (W - O);
      const int Z = Pp < 2 ? 0 : Pp - 2;
      const int k = SortedRunEnd(Word(O == 0 ? 0 : O - 1), Word(Z));
      if (k < Z) {
        push(kLeftDone);
        W = k;
        V = k + 1;
        U = Z;
        if (Aborted()) return;
        continue;
      }
      resume = kLeftDone;
    }
    if (resume == kLeftDone) {
      const int k = SortedRunEnd(Word(X - 1), Word(T));
      if (k < T) {
        push(kRightDone);
        S = Pp;
        W = k;
        V = k + 1;
        U = T;
        resume = 0;
        if (Aborted()) return;
        continue;
      }
      resume = kRightDone;
    }
    if (resume == kRightDone) {
      const int k = SortedRunEnd(Word(T), Word(U));
      if (k < U) {
        push(kRestDone);
        W = k;
        V = k + 1;
        resume = 0;
        if (Aborted()) return;
        continue;
      }
    }
    do {
      Word s, w, v, u, t, x;
      stack.Pop7(s, w, v, u, t, x, resume);
      if (stack.IsEmpty(true)) return;
      S = s, W = w, V = v, U = u, T = t, X = x;
    } while (resume == kRestDone);
    if (Aborted()) return;
  }
}

}  // namespace ord
