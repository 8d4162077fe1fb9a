#pragma once
// The one drawing path of a replay pane, for the studio's window and for the race
// video: the set as the processing window shows it after call k (drawn through the
// engine's surface code into an image of the set's own size), scaled by whole pixels
// into the pane, the caption above it, the counters below, and "fertig" with the
// report text once the run has ended. Pixels are 0x00RRGGBB.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "run/recording.h"

namespace ord {

struct Surface;

// Where the set stands in a pane of width x height: each element `Scale` pixels wide
// and each key step `Scale` high (whole pixels where the set fits; a set wider or
// higher than the area is sampled down to it).
struct PanePlacement {
  int SetLeft = 0, SetTop = 0, SetWidth = 0, SetHeight = 0;
  int Scale = 1;
};

inline constexpr int kPaneCaptionHeight = 24;
inline constexpr int kPaneCounterHeight = 62;
inline constexpr std::uint32_t kPaneBackground = 0x2B2B2B;
inline constexpr std::uint32_t kPaneText = 0xF0F0F0;

PanePlacement PlacePane(int columns, int rows, int width, int height);

// The pane's lines of text after call k of a recording.
std::string PaneCaption(const Recording& r);
std::string PaneCounterLine(const RecordingCursor& c);  // comparisons and moves
std::string PaneSwapLine(const RecordingCursor& c);
std::string PaneStepLine(const Recording& r, const RecordingCursor& c);

class PaneRenderer {
 public:
  explicit PaneRenderer(const Recording& r);
  ~PaneRenderer();
  PaneRenderer(const PaneRenderer&) = delete;
  PaneRenderer& operator=(const PaneRenderer&) = delete;

  // Brings the set's picture to the cursor's state: only `changed` columns when given
  // (what the cursor's steps since the last update drew), every column otherwise.
  void Update(const RecordingCursor& c, const std::vector<int>* changed = nullptr);
  // The set's picture: columns x rows pixels, Stride() per row.
  const std::uint32_t* Picture() const;
  int Stride() const;

  // Draws the whole pane into `image` (stride pixels a row) at x, y, width x height.
  void Draw(const RecordingCursor& c, std::uint32_t* image, int stride, int x, int y, int width,
            int height) const;

 private:
  void PaintColumn(int x, const ColumnState& s);
  const Recording& r_;
  std::vector<std::uint32_t> pixels_;
  std::unique_ptr<Surface> surface_;
};

// The panes' grid in an image of width x height: 1 pane whole, 2 side by side, 3 or 4
// in 2 x 2. Returns x, y, width, height for each.
struct PaneRect {
  int X, Y, Width, Height;
};
std::vector<PaneRect> PaneGrid(int panes, int width, int height);

}  // namespace ord
