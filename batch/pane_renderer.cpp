// A replay pane: the set through the surface code, scaled; the texts through cairo.

#include "batch/pane_renderer.h"

#include <cairo.h>

#include <algorithm>
#include <cstring>

#include "batch/font_caches.h"
#include "engine/catalogue.h"
#include "engine/surface.h"

namespace ord {

namespace {

// Keeps a picture of a recorded run at one pixel per column and row, and composes it with
// captions, counters and a final report into a rectangle of a caller's image. Update brings the
// picture to a cursor's state by painting columns through the surface, which writes into the
// renderer's own pixel buffer. Draw then only reads that buffer, so Update has to come first and
// with the same cursor, or set and counters disagree. PlacePane decides scale and position, and
// PaneGrid splits an image into the rectangles that Draw can be given.
constexpr double kCaptionFont = 14;
constexpr double kCounterFont = 13;
constexpr int kTextMargin = 6;

// The stride counts pixels, not bytes, and nothing is clipped: the rectangle must lie inside the
// image.
void Fill(std::uint32_t* image, int stride, int x, int y, int w, int h, std::uint32_t rgb) {
  for (int row = 0; row < h; ++row) std::fill_n(image + std::size_t(y + row) * std::size_t(stride) + x, w, rgb);
}

// Draws straight into the caller's pixels, with the origin moved to the pane's corner, so text
// positions are relative to the pane and cairo clips at its edges. The image must outlive this
// object.
struct Cairo {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  Cairo(std::uint32_t* image, int stride, int x, int y, int w, int h) {
    // Cairo wants the stride in bytes, hence four per pixel; it stays the whole image's stride
    // although the surface is only w wide.
    surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(image + std::size_t(y) * std::size_t(stride) + x), CAIRO_FORMAT_RGB24,
        w, h, stride * 4);
    cr = cairo_create(surface);
    cairo_set_font_face(cr, PaneFontFace());  // one face for every pane and frame
    cairo_set_source_rgb(cr, ((kPaneText >> 16) & 0xFF) / 255.0, ((kPaneText >> 8) & 0xFF) / 255.0,
                         (kPaneText & 0xFF) / 255.0);
  }
  ~Cairo() {
    // The context goes before its surface, and the flush completes pending drawing in the shared
    // pixels.
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
  }
  // Text cut with "…" to fit `width`.
  void Text(const std::string& text, double x, double baseline, double size, double width) {
    cairo_set_font_size(cr, size);
    std::string shown = text;
    const auto advance = [this](const std::string& t) {
      cairo_text_extents_t e;
      cairo_text_extents(cr, t.c_str(), &e);
      return e.x_advance;
    };
    // Shortens one character at a time and measures again with the ellipsis added. If nothing
    // fits, the text runs empty and the ellipsis is drawn alone.
    if (advance(shown) > width) {
      while (!shown.empty()) {
        std::size_t cut = shown.size() - 1;  // the last whole UTF-8 character goes
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
        shown.resize(cut);
        if (advance(shown + "…") <= width) break;
      }
      shown += "…";
    }
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, shown.c_str());
  }
};

// Splits at line feeds and drops empty lines, so "a\n\nb" gives two lines and an empty text gives
// none.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t from = 0;
  while (from <= text.size()) {
    const std::size_t at = text.find('\n', from);
    const std::string line = text.substr(from, at == std::string::npos ? std::string::npos : at - from);
    if (!line.empty()) out.push_back(line);
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return out;
}

}  // namespace

PanePlacement PlacePane(int columns, int rows, int width, int height) {
  PanePlacement p;
  const int areaTop = kPaneCaptionHeight;
  const int areaHeight = std::max(0, height - kPaneCaptionHeight - kPaneCounterHeight);
  if (columns <= 0 || rows <= 0) return p;
  // The largest whole factor that fits both ways: 100 x 50 cells in an area of 640 x 300 give
  // min(6, 6) = 6, a set 600 wide with 20 pixels left of it. A set too large for the area would
  // give 0 and is held at 1; the two lines below then cut its size to the area.
  p.Scale = std::max(1, std::min(width / columns, areaHeight / rows));
  p.SetWidth = std::min(width, columns * p.Scale);
  p.SetHeight = std::min(areaHeight, rows * p.Scale);
  p.SetLeft = (width - p.SetWidth) / 2;
  p.SetTop = areaTop + (areaHeight - p.SetHeight) / 2;
  return p;
}

std::string PaneCaption(const Recording& r) {
  return std::to_string(r.Entry) + "  " + CatalogueAt(Word(r.Entry)).ItemText;
}

std::string PaneCounterLine(const RecordingCursor& c) {
  const RecordedCounters& n = c.Counters();
  return "Vergleiche: " + GermanGrouped(n.Comparisons) + "   Verschiebungen: " + GermanGrouped(n.Moves);
}

std::string PaneSwapLine(const RecordingCursor& c) {
  return "Vertauschungen: " + GermanGrouped(c.Counters().Swaps);
}

std::string PaneStepLine(const Recording& r, const RecordingCursor& c) {
  std::string line = "Schritt " + GermanGrouped(std::int64_t(c.Call())) + " von " +
                     GermanGrouped(std::int64_t(r.Calls()));
  if (c.AtEnd()) line += "   fertig";
  return line;
}

PaneRenderer::PaneRenderer(const Recording& r) : r_(r), surface_(std::make_unique<Surface>()) {
  ReleaseFontCachesAtExit();
  // At least one column and row are allocated, so the buffer has an element even for an empty
  // recording.
  const int stride = SurfaceStride(std::max(1, r.Columns));
  pixels_.assign(std::size_t(stride) * std::size_t(std::max(1, r.Rows)), r.Background);
  // The surface draws through this raw pointer, so pixels_ must not be reallocated afterwards.
  surface_->Attach(pixels_.data(), stride, r.Columns, r.Rows);
}

PaneRenderer::~PaneRenderer() = default;

const std::uint32_t* PaneRenderer::Picture() const { return pixels_.data(); }
int PaneRenderer::Stride() const { return surface_->Stride; }

void PaneRenderer::PaintColumn(int x, const ColumnState& s) {
  const int rows = r_.Rows;
  // The sign of a key does not affect the height, which is capped at the picture: with 200 rows, a
  // key of -50 gives height 50 and top 150.
  const int height = std::min(rows, s.Key < 0 ? -s.Key : s.Key);
  const int top = rows - height;
  Surface& surface = *surface_;
  // The line comes first because the blanking and the highlight below modify what it drew.
  surface.DrawLine(x, top, s.Rgb, true, r_.Background);
  if (s.Kind == ColumnKind::Lifted || s.Kind == ColumnKind::HighlightOverLifted)
    surface.BlankAboveBottomRow(x, r_.Background);
  if (s.Kind == ColumnKind::HighlightOverLine || s.Kind == ColumnKind::HighlightOverLifted)
    surface.FillColumn(x, top + 1, rows - 1, r_.Highlight);
}

// With no list of changes every column is repainted. An earlier highlight disappears only when its
// column is painted again, so a list must also hold the columns highlighted last time.
void PaneRenderer::Update(const RecordingCursor& c, const std::vector<int>* changed) {
  const std::vector<ColumnState>& state = c.State();
  if (changed) {
    for (int x : *changed) PaintColumn(x, state[std::size_t(x)]);
  } else {
    for (int x = 0; x < r_.Columns; ++x) PaintColumn(x, state[std::size_t(x)]);
  }
  // The pair the last call compared, as the window shows it while that call waits.
  for (int x : c.Highlighted()) {
    // A copy, so that the highlight touches the picture and not the cursor's state.
    ColumnState s = state[std::size_t(x)];
    if (s.Kind == ColumnKind::Line) s.Kind = ColumnKind::HighlightOverLine;
    if (s.Kind == ColumnKind::Lifted) s.Kind = ColumnKind::HighlightOverLifted;
    PaintColumn(x, s);
  }
}

void PaneRenderer::Draw(const RecordingCursor& c, std::uint32_t* image, int stride, int x, int y,
                        int width, int height) const {
  if (width <= 0 || height <= 0) return;
  Fill(image, stride, x, y, width, height, kPaneBackground);
  const PanePlacement p = PlacePane(r_.Columns, r_.Rows, width, height);
  const int stridePicture = surface_->Stride;
  // False when the scale was held at 1 for a set that does not fit; the other branch then samples
  // it.
  if (r_.Columns * p.Scale <= width && r_.Rows * p.Scale <= height - kPaneCaptionHeight - kPaneCounterHeight) {
    // The set, each picture pixel Scale x Scale screen pixels.
    for (int row = 0; row < r_.Rows; ++row) {
      const std::uint32_t* source = pixels_.data() + std::size_t(row) * std::size_t(stridePicture);
      std::uint32_t* first = image + std::size_t(y + p.SetTop + row * p.Scale) * std::size_t(stride) + x + p.SetLeft;
      if (p.Scale == 1) {
        std::memcpy(first, source, std::size_t(r_.Columns) * sizeof(std::uint32_t));
        continue;
      }
      std::uint32_t* out = first;
      // Widens one picture row into the first screen row; the loop after it copies that row Scale
      // - 1 times.
      for (int col = 0; col < r_.Columns; ++col) out = std::fill_n(out, p.Scale, source[col]);
      for (int copy = 1; copy < p.Scale; ++copy)
        std::memcpy(first + std::size_t(copy) * std::size_t(stride), first,
                    std::size_t(r_.Columns * p.Scale) * sizeof(std::uint32_t));
    }
  } else {
    // A set larger than the pane: every screen pixel shows the picture pixel under it.
    std::vector<int> columnOf(std::size_t(p.SetWidth));
    // The column mapping is the same for every row, so it is computed once. With 1000 columns on
    // 640 pixels, pixel 639 shows column 998; the 64-bit product cannot overflow.
    for (int sx = 0; sx < p.SetWidth; ++sx)
      columnOf[std::size_t(sx)] = int(std::int64_t(sx) * r_.Columns / p.SetWidth);
    for (int sy = 0; sy < p.SetHeight; ++sy) {
      const int row = int(std::int64_t(sy) * r_.Rows / p.SetHeight);
      const std::uint32_t* source = pixels_.data() + std::size_t(row) * std::size_t(stridePicture);
      std::uint32_t* out = image + std::size_t(y + p.SetTop + sy) * std::size_t(stride) + x + p.SetLeft;
      for (int sx = 0; sx < p.SetWidth; ++sx) out[sx] = source[columnOf[std::size_t(sx)]];
    }
  }
  // The texts.
  Cairo cairo(image, stride, x, y, width, height);
  const double textWidth = width - 2 * kTextMargin;
  cairo.Text(PaneCaption(r_), kTextMargin, kPaneCaptionHeight - 7, kCaptionFont, textWidth);
  // Top of the counter strip; the three baselines below and the report box's lower limit are
  // measured from it.
  const int counters = height - kPaneCounterHeight;
  cairo.Text(PaneCounterLine(c), kTextMargin, counters + 18, kCounterFont, textWidth);
  cairo.Text(PaneSwapLine(c), kTextMargin, counters + 37, kCounterFont, textWidth);
  cairo.Text(PaneStepLine(r_, c), kTextMargin, counters + 56, kCounterFont, textWidth);
  if (!c.AtEnd()) return;
  // The report in a box over the set's top left corner.
  const std::vector<std::string> lines = Lines(r_.Outcome.Text);
  if (lines.empty()) return;
  // Measuring needs the same font size that Text sets later, otherwise the box would not match its
  // lines.
  cairo_set_font_size(cairo.cr, kCounterFont);
  double boxWidth = 0;
  for (const std::string& line : lines) {
    cairo_text_extents_t e;
    cairo_text_extents(cairo.cr, line.c_str(), &e);
    boxWidth = std::max(boxWidth, e.x_advance);
  }
  const double lineStep = 17;
  const double boxLeft = kTextMargin, boxTop = kPaneCaptionHeight + 4;
  boxWidth = std::min(boxWidth + 2 * kTextMargin, double(width - 2 * kTextMargin));
  // The box ends at the counter strip at the latest; in a very low pane no height is left and the
  // report is omitted.
  const double boxHeight = std::min(lineStep * double(lines.size()) + 8, double(counters - boxTop));
  if (boxHeight <= 0) return;
  cairo_set_source_rgba(cairo.cr, 0.1, 0.1, 0.1, 0.85);
  cairo_rectangle(cairo.cr, boxLeft, boxTop, boxWidth, boxHeight);
  cairo_fill(cairo.cr);
  cairo_set_source_rgb(cairo.cr, 0.94, 0.94, 0.94);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Baselines fall 17, 34, 51 below the box top. Three lines want a box of 59; if it is cut to
    // 40, the third line at 51 is dropped.
    const double baseline = boxTop + 4 + lineStep * double(i + 1) - 4;
    if (baseline > boxTop + boxHeight) break;
    cairo.Text(lines[i], boxLeft + kTextMargin, baseline, kCounterFont, boxWidth - 2 * kTextMargin);
  }
}

// One pane or fewer takes the whole image, two stand side by side, and three or four use quarters,
// three leaving the bottom right free. Above four, only four rectangles come back. The right and
// lower panes take the odd pixel: a width of 641 splits into 320 and 321.
std::vector<PaneRect> PaneGrid(int panes, int width, int height) {
  if (panes <= 1) return {{0, 0, width, height}};
  if (panes == 2) return {{0, 0, width / 2, height}, {width / 2, 0, width - width / 2, height}};
  const int w = width / 2, h = height / 2;
  std::vector<PaneRect> out = {{0, 0, w, h}, {w, 0, width - w, h}, {0, h, w, height - h}, {w, h, width - w, height - h}};
  out.resize(std::size_t(std::min(panes, 4)));
  return out;
}

}  // namespace ord
