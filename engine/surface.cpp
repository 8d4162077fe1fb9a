#include "engine/surface.h"

#include <algorithm>

namespace ord {

Surface DrawSurface;

void Surface::FillColumn(int x, int top, int bottom, std::uint32_t rgb) {
  if (x < 0 || x >= Width) return;
  top = std::max(top, 0);
  bottom = std::min(bottom, Height - 1);
  if (top > bottom) return;
  std::uint32_t* p = Bits + top * Stride + x;
  for (int y = top; y <= bottom; ++y, p += Stride) *p = rgb;
  MarkDirty(x);
}

void Surface::MarkDirty(int x) {
  int lo = DirtyLo.load(std::memory_order_relaxed);
  while (x < lo && !DirtyLo.compare_exchange_weak(lo, x, std::memory_order_relaxed)) {
  }
  int hi = DirtyHi.load(std::memory_order_relaxed);
  while (x > hi && !DirtyHi.compare_exchange_weak(hi, x, std::memory_order_relaxed)) {
  }
}

bool Surface::TakeDirty(int& lo, int& hi) {
  lo = DirtyLo.exchange(1 << 30, std::memory_order_relaxed);
  hi = DirtyHi.exchange(-1, std::memory_order_relaxed);
  return lo <= hi;
}

}  // namespace ord
