#pragma once
// The off-screen image the primitives draw into. The host owns the pixel memory
// (a QImage in the window, a plain buffer or nothing headless) and shows the dirty
// columns at its own pace. Pixels are 0x00RRGGBB.

#include <atomic>
#include <cstdint>
#include <vector>

namespace ord {

// What a column was last drawn as by DrawLine: background above Top, the line in Rgb
// from Top to the bottom row. Top < 0: not known (drawn some other way).
struct ColumnPicture {
  int Top = -1;
  std::uint32_t Rgb = 0;
  std::uint32_t Background = 0;
};

struct Surface {
  std::uint32_t* Bits = nullptr;  // null: nothing is kept
  int Stride = 0;                 // pixels per row
  int Width = 0;
  int Height = 0;
  // Dirty columns since the host last showed the image; DirtyLo > DirtyHi: none.
  std::atomic<int> DirtyLo{1 << 30};
  std::atomic<int> DirtyHi{-1};

  std::vector<ColumnPicture> Pictures;  // one per column, sized by Attach

  // Hands the surface pixel memory of width x height (stride in pixels); every
  // column's picture becomes unknown.
  void Attach(std::uint32_t* bits, int stride, int width, int height);
  // Fills rows top..bottom (inclusive, clipped) of column x with rgb; the column's
  // picture becomes unknown.
  void FillColumn(int x, int top, int bottom, std::uint32_t rgb);
  // The line of an element standing on the bottom row: rows top..Height-1 in rgb and,
  // with blank, the rows above in background. Writes only the pixels that differ from
  // the column's last known picture, so moving elements costs what changes.
  void DrawLine(int x, int top, std::uint32_t rgb, bool blank, std::uint32_t background);
  // Rows 0..Height-2 of column x in background (the bottom row keeps its colour).
  void BlankAboveBottomRow(int x, std::uint32_t background);
  void MarkDirty(int x);
  // Takes and clears the dirty column range; false when nothing changed.
  bool TakeDirty(int& lo, int& hi);
  std::uint32_t Pixel(int x, int y) const { return Bits[y * Stride + x]; }
  // Forgets the pixel memory (the host is going away).
  void Detach() { Attach(nullptr, 0, 0, 0); }
};

extern Surface DrawSurface;

// Pixels per image row for a surface `width` pixels wide: an odd number of 64-byte
// cache lines. Drawing walks a column down through the rows; with a row of 4096 bytes
// (1024 pixels) or any larger power of two every pixel of a column falls into the same
// few cache sets, and a move costs ten times more. An odd number of lines per row
// spreads a column over all sets of every cache level.
constexpr int kPixelsPerCacheLine = 16;
constexpr int SurfaceStride(int width) {
  int lines = (width + kPixelsPerCacheLine - 1) / kPixelsPerCacheLine;
  if (lines % 2 == 0) ++lines;
  return lines * kPixelsPerCacheLine;
}

// Element colours are 0x00BBGGRR; the surface holds 0x00RRGGBB.
inline std::uint32_t BgrToRgb(std::uint32_t bgr) {
  return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

}  // namespace ord
