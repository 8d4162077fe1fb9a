#pragma once
// The extension step that Proportion Extend Sort and Symmetry Partition Sort share.

#include <cmath>

namespace ord {

// How far a segment S..U with the sorted prefix S..W (and the unsorted rest V..U)
// grows: e = Round(len · growth + 0.5) (ties to even) with len = W - S + 1, at least
// len + 1 so that every step takes a new element. e is held wide: in 16 bits a large
// prefix or factor wrapped it to 0 and sent the end position outside the array.
struct GrowthExtent {
  double E;  // the extent as computed
  int T;     // last position of the new elements: U, or S + e - 1 when it fits
};

inline GrowthExtent ExtendSortedPrefix(int s, int w, int v, int u, double growth) {
  const int len = w - s + 1;
  double e = std::nearbyint(double(len) * growth + 0.5);
  if (!(e >= len + 1)) e = len + 1;  // a factor just above 1, or not a number
  const bool allFit = double((w - s + 1) + (u - v + 1)) < e;
  return {e, allFit ? u : s + int(e) - 1};
}

}  // namespace ord
