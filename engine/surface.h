#pragma once
// The off-screen image the primitives draw into. The host owns the pixel memory
// (a QImage in the window, a plain buffer or nothing headless) and shows the dirty
// columns at its own pace. Pixels are 0x00RRGGBB.

#include <atomic>
#include <cstdint>

namespace ord {

struct Surface {
  std::uint32_t* Bits = nullptr;  // null: nothing is kept
  int Stride = 0;                 // pixels per row
  int Width = 0;
  int Height = 0;
  // Dirty columns since the host last showed the image; DirtyLo > DirtyHi: none.
  std::atomic<int> DirtyLo{1 << 30};
  std::atomic<int> DirtyHi{-1};

  // Fills rows top..bottom (inclusive, clipped) of column x with rgb.
  void FillColumn(int x, int top, int bottom, std::uint32_t rgb);
  void MarkDirty(int x);
  // Takes and clears the dirty column range; false when nothing changed.
  bool TakeDirty(int& lo, int& hi);
  std::uint32_t Pixel(int x, int y) const { return Bits[y * Stride + x]; }
  // Forgets the pixel memory (the host is going away).
  void Detach() {
    Bits = nullptr;
    Stride = Width = Height = 0;
  }
};

extern Surface DrawSurface;

// Element colours are 0x00BBGGRR; the surface holds 0x00RRGGBB.
inline std::uint32_t BgrToRgb(std::uint32_t bgr) {
  return ((bgr & 0xFF) << 16) | (bgr & 0xFF00) | ((bgr >> 16) & 0xFF);
}

}  // namespace ord
