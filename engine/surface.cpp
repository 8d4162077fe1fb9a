/*
 * Draws element columns into pixel memory owned by the host and remembers for each column what it
 * last showed. DrawLine and BlankAboveBottomRow use that memory to write fewer pixels, while
 * FillColumn discards it. The drawing calls widen a shared dirty range through MarkDirty, and the
 * host collects and resets it with TakeDirty.
 */
#include "engine/surface.h"

#include <algorithm>

namespace ord {

Surface DrawSurface;

void Surface::Attach(std::uint32_t* bits, int stride, int width, int height) {
  Bits = bits;
  Stride = stride;
  Width = width;
  Height = height;
  // Without pixel memory there are no pictures either; Detach also sets Width to 0, so the drawing
  // calls return at their range check.
  Pictures.assign(bits ? std::size_t(width) : 0, ColumnPicture{});
}

namespace {
void Fill(std::uint32_t* column, int stride, int top, int bottom, std::uint32_t rgb) {
  std::uint32_t* p = column + top * stride;
  for (int y = top; y <= bottom; ++y, p += stride) *p = rgb;
}
}  // namespace

void Surface::FillColumn(int x, int top, int bottom, std::uint32_t rgb) {
  if (x < 0 || x >= Width) return;
  // A free fill may leave a pattern that a ColumnPicture cannot describe.
  if (std::size_t(x) < Pictures.size()) Pictures[x].Top = -1;
  top = std::max(top, 0);
  bottom = std::min(bottom, Height - 1);
  if (top > bottom) return;
  Fill(Bits + x, Stride, top, bottom, rgb);
  MarkDirty(x);
}

void Surface::DrawLine(int x, int top, std::uint32_t rgb, bool blank, std::uint32_t background) {
  if (x < 0 || x >= Width) return;
  top = std::clamp(top, 0, Height);
  std::uint32_t* column = Bits + x;
  const int last = Height - 1;
  if (std::size_t(x) >= Pictures.size()) {
    Fill(column, Stride, top, last, rgb);
    if (blank) Fill(column, Stride, 0, top - 1, background);
    MarkDirty(x);
    return;
  }
  ColumnPicture& was = Pictures[x];
  const bool known = was.Top >= 0 && was.Background == background;
  if (known && was.Rgb == rgb) {
    // Same colour: only the rows between the old and the new top change.
    if (top < was.Top) {
      Fill(column, Stride, top, was.Top - 1, rgb);
    } else if (blank && top > was.Top) {
      Fill(column, Stride, was.Top, top - 1, background);
    }
    // Without blank, a lower new line leaves the taller old one standing, so the remembered top
    // must stay where it is.
    if (blank || top < was.Top) was.Top = top;
  } else {
    Fill(column, Stride, top, last, rgb);
    if (blank) {
      // Above the line only what the old picture had in line colour needs blanking.
      Fill(column, Stride, known ? std::min(was.Top, top) : 0, top - 1, background);
      was = ColumnPicture{top, rgb, background};
    } else if (known && top <= was.Top) {
      // The new line covers the whole old one, so the column is again background above one single
      // colour.
      was = ColumnPicture{top, rgb, background};
    } else {
      // A shorter line in a new colour leaves part of the old colour above it. One top and one
      // colour cannot describe that, so the next draw must repaint fully.
      was.Top = -1;
    }
  }
  MarkDirty(x);
}

void Surface::BlankAboveBottomRow(int x, std::uint32_t background) {
  if (x < 0 || x >= Width) return;
  const int last = Height - 1;
  if (std::size_t(x) < Pictures.size()) {
    ColumnPicture& was = Pictures[x];
    if (was.Top >= 0 && was.Background == background) {
      Fill(Bits + x, Stride, was.Top, last - 1, background);
      // The line shrinks to the bottom row. A picture whose top was already Height, an empty line,
      // stays empty.
      was.Top = std::max(was.Top, last);
      MarkDirty(x);
      return;
    }
  }
  FillColumn(x, 0, last - 1, background);
}

void Surface::MarkDirty(int x) {
  int lo = DirtyLo.load(std::memory_order_relaxed);
  // A failed exchange reloads lo, so the loop ends as soon as another thread has stored a bound at
  // least as low as x.
  while (x < lo && !DirtyLo.compare_exchange_weak(lo, x, std::memory_order_relaxed)) {
  }
  int hi = DirtyHi.load(std::memory_order_relaxed);
  while (x > hi && !DirtyHi.compare_exchange_weak(hi, x, std::memory_order_relaxed)) {
  }
}

bool Surface::TakeDirty(int& lo, int& hi) {
  // The swapped-in bounds form an empty range, which the next MarkDirty narrows to its own column.
  lo = DirtyLo.exchange(1 << 30, std::memory_order_relaxed);
  hi = DirtyHi.exchange(-1, std::memory_order_relaxed);
  return lo <= hi;
}

}  // namespace ord
