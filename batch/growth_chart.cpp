// The growth chart: a title line, log-log axes, one line per entry with gaps where a
// figure is missing, dashed shape guides for n·log n and n², drawn with cairo.

#include "batch/growth_chart.h"

#include "batch/font_caches.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <numbers>

namespace ord {

namespace {

// --- the layout, in pixels (PNG) or points (SVG, PDF) ---
constexpr double kWidth = 960;
constexpr double kPlotLeft = 96;  // room for the y labels and the y title
constexpr double kPlotRight = kWidth - 28;
constexpr double kTitleBaseline = 22;  // the chart's title line above the plot
constexpr double kPlotTop = 40;
constexpr double kPlotBottom = kPlotTop + 480;
constexpr double kLegendTop = kPlotBottom + 64;  // below the x labels and the x title
constexpr double kLegendRow = 20;
constexpr double kLegendSample = 48;  // length of the line sample before a legend text
constexpr double kBottomPad = 12;
constexpr double kFontSize = 12;
constexpr double kTitleFontSize = 13;
constexpr double kLineWidth = 2;
constexpr double kMarkerRadius = 4.5;
constexpr double kMarkerEdge = 1.6;
constexpr double kGuideWidth = 1.2;
// The two guides are told apart by their dashes, in the legend as on the chart.
constexpr std::array<double, 2> kNLogNDash = {6, 4};
constexpr std::array<double, 4> kNSquaredDash = {12, 4, 2, 4};
// Room beside the outermost points and figures, as a share of a decade in log10.
constexpr double kXPadDecades = 0.08;
constexpr double kYPadDecades = 0.12;
// A y axis spans at least a decade, so that it has a labelled tick (1, 2 or 5 of one).
constexpr double kSmallestYSpan = 1;
// Fewer decade ticks than this on the y axis: 2 and 5 of each decade are marked too.
constexpr int kFewDecadeTicks = 3;
// Up to here y labels are written out ("100.000"), above as powers of ten.
constexpr double kLargestPlainLabel = 1e6;
constexpr int kGuideSamples = 64;
constexpr double kMinLabelGap = 6;

struct Rgb {
  double r, g, b;
};
// Each line has its own colour, dash pattern and marker shape, so that lines on top of
// each other stay told apart, also in print. The three cycles have lengths without a
// common factor: the first 10·6·5 lines differ in at least one of them, the first five
// in all three.
constexpr std::array<Rgb, 10> kPalette = {{{0.12, 0.47, 0.71},
                                           {0.85, 0.37, 0.01},
                                           {0.17, 0.63, 0.17},
                                           {0.84, 0.15, 0.16},
                                           {0.58, 0.40, 0.74},
                                           {0.55, 0.34, 0.29},
                                           {0.89, 0.47, 0.76},
                                           {0.50, 0.50, 0.00},
                                           {0.09, 0.75, 0.81},
                                           {0.30, 0.30, 0.30}}};
constexpr Rgb kGuideColour = {0.45, 0.45, 0.45};
constexpr Rgb kGridColour = {0.88, 0.88, 0.88};
constexpr Rgb kAxisColour = {0.15, 0.15, 0.15};
enum class Marker { Circle, Square, Triangle, Diamond, TriangleDown };
constexpr int kMarkerKinds = 5;
struct Dash {
  std::array<double, 4> lengths;
  int count;  // 0: a solid line
};
constexpr std::array<Dash, 6> kLineDashes = {{{{0, 0, 0, 0}, 0},
                                              {{9, 4, 0, 0}, 2},
                                              {{2, 3, 0, 0}, 2},
                                              {{10, 3, 2, 3}, 4},
                                              {{16, 5, 0, 0}, 2},
                                              {{6, 3, 2, 3}, 4}}};

constexpr const char* kFontFamily = "sans-serif";

struct Guide {
  const char* label;
  const double* dash;
  int dashCount;
  double (*growth)(double n);
};
const Guide kGuides[] = {
    {"Verlauf n·log n", kNLogNDash.data(), int(kNLogNDash.size()),
     [](double n) { return n * std::log2(std::max(n, 2.0)); }},
    {"Verlauf n²", kNSquaredDash.data(), int(kNSquaredDash.size()), [](double n) { return n * n; }},
};

double ChartHeight(const GrowthChart& chart) {
  const std::size_t rows = chart.lines.size() + std::size(kGuides);
  return kLegendTop + kLegendRow * double(rows) + kBottomPad;
}

// A log10 range with room on both sides.
struct LogRange {
  double lo = 0, hi = 1;  // log10
  double Fraction(double v) const { return (std::log10(v) - lo) / (hi - lo); }
};

// From the smallest to the largest figure with `pad` decades beside them, and at least
// `span` decades wide (widened on both sides).
LogRange PaddedRange(double smallest, double largest, double pad, double span) {
  LogRange r{std::log10(smallest) - pad, std::log10(largest) + pad};
  const double missing = span - (r.hi - r.lo);
  if (missing > 0) {
    r.lo -= missing / 2;
    r.hi += missing / 2;
  }
  return r;
}

struct Frame {
  LogRange x, y;
  double X(double n) const { return kPlotLeft + x.Fraction(n) * (kPlotRight - kPlotLeft); }
  double Y(double v) const { return kPlotBottom - y.Fraction(v) * (kPlotBottom - kPlotTop); }
};

Frame FrameFor(const GrowthChart& chart) {
  double xMin = HUGE_VAL, xMax = -HUGE_VAL, yMin = HUGE_VAL, yMax = -HUGE_VAL;
  for (double s : chart.sizes) {
    xMin = std::min(xMin, s);
    xMax = std::max(xMax, s);
  }
  for (const GrowthLine& line : chart.lines) {
    for (const auto& stretch : DrawnStretches(line)) {
      for (const GrowthPoint& p : stretch) {
        xMin = std::min(xMin, p.columns);
        xMax = std::max(xMax, p.columns);
        yMin = std::min(yMin, *p.value);
        yMax = std::max(yMax, *p.value);
      }
    }
  }
  if (!(xMin > 0)) xMin = xMax = 2;  // nothing to show: some range all the same
  if (!(yMin > 0)) yMin = yMax = 1;
  return {PaddedRange(xMin, xMax, kXPadDecades, 0),
          PaddedRange(yMin, yMax, kYPadDecades, kSmallestYSpan)};
}

// "4.096", as the German texts of the chart write numbers.
std::string GroupedNumber(long long value) {
  const std::string digits = std::to_string(value);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) text += '.';
    text += digits[i];
  }
  return text;
}

std::string Superscript(int exponent) {
  static const char* const kDigits[] = {"⁰", "¹", "²", "³", "⁴", "⁵", "⁶", "⁷", "⁸", "⁹"};
  std::string text;
  for (char c : std::to_string(exponent)) text += c == '-' ? "⁻" : kDigits[c - '0'];
  return text;
}

// A y tick m·10^e as its label.
std::string TickLabel(int mantissa, int exponent) {
  const double value = mantissa * std::pow(10.0, exponent);
  if (exponent >= 0 && value <= kLargestPlainLabel) return GroupedNumber(std::llround(value));
  if (exponent < 0) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", -exponent, value);
    std::string text = buffer;
    std::replace(text.begin(), text.end(), '.', ',');
    return text;
  }
  return (mantissa == 1 ? std::string() : std::to_string(mantissa) + "·") + "10" +
         Superscript(exponent);
}

struct YTick {
  double value;
  std::string label;
};

std::vector<YTick> YTicks(const LogRange& y) {
  const int first = int(std::ceil(y.lo)), last = int(std::floor(y.hi));
  const bool few = last - first + 1 < kFewDecadeTicks;
  std::vector<YTick> ticks;
  for (int e = int(std::floor(y.lo)); e <= last; ++e) {
    for (int m : {1, 2, 5}) {
      if (m != 1 && !few) continue;
      const double l = std::log10(double(m)) + e;
      if (l < y.lo || l > y.hi) continue;
      ticks.push_back({std::pow(10.0, l), TickLabel(m, e)});
    }
  }
  return ticks;
}

void SetColour(cairo_t* cr, const Rgb& c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void SetFont(cairo_t* cr, double size) {
  cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

double TextWidth(cairo_t* cr, const std::string& text) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text.c_str(), &e);
  return e.x_advance;
}

enum class Align { Left, Centre, Right };

// Text with its baseline at y, placed at x by `align`.
void ShowText(cairo_t* cr, const std::string& text, double x, double y, Align align) {
  const double w = TextWidth(cr, text);
  const double left = align == Align::Left ? x : align == Align::Centre ? x - w / 2 : x - w;
  cairo_move_to(cr, left, y);
  cairo_show_text(cr, text.c_str());
}

// The text cut at a whole UTF-8 character, with "…", so that it fits `width`.
std::string Fitted(cairo_t* cr, const std::string& text, double width) {
  if (TextWidth(cr, text) <= width) return text;
  std::string cut = text;
  while (!cut.empty()) {
    while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80) cut.pop_back();
    if (!cut.empty()) cut.pop_back();  // the lead byte (or the one byte) of the last character
    if (TextWidth(cr, cut + "…") <= width) return cut + "…";
  }
  return "…";
}

void DrawMarker(cairo_t* cr, Marker kind, double x, double y) {
  const double r = kMarkerRadius;
  switch (kind) {
    case Marker::Circle:
      cairo_new_sub_path(cr);
      cairo_arc(cr, x, y, r, 0, 2 * std::numbers::pi);
      break;
    case Marker::Square:
      cairo_rectangle(cr, x - r, y - r, 2 * r, 2 * r);
      break;
    case Marker::Triangle:
      cairo_move_to(cr, x, y - 1.2 * r);
      cairo_line_to(cr, x + 1.1 * r, y + 0.8 * r);
      cairo_line_to(cr, x - 1.1 * r, y + 0.8 * r);
      cairo_close_path(cr);
      break;
    case Marker::Diamond:
      cairo_move_to(cr, x, y - 1.3 * r);
      cairo_line_to(cr, x + 1.3 * r, y);
      cairo_line_to(cr, x, y + 1.3 * r);
      cairo_line_to(cr, x - 1.3 * r, y);
      cairo_close_path(cr);
      break;
    case Marker::TriangleDown:
      cairo_move_to(cr, x, y + 1.2 * r);
      cairo_line_to(cr, x + 1.1 * r, y - 0.8 * r);
      cairo_line_to(cr, x - 1.1 * r, y - 0.8 * r);
      cairo_close_path(cr);
      break;
  }
  // An outline in the line's colour (the current source), open inside: where points of
  // several lines meet, every shape shows.
  cairo_save(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  cairo_set_line_width(cr, kMarkerEdge);
  cairo_stroke(cr);
  cairo_restore(cr);
}

Rgb LineColour(std::size_t i) { return kPalette[i % kPalette.size()]; }
Marker LineMarker(std::size_t i) { return Marker(i % kMarkerKinds); }
void SetLineDash(cairo_t* cr, std::size_t i) {
  const Dash& d = kLineDashes[i % kLineDashes.size()];
  cairo_set_dash(cr, d.lengths.data(), d.count, 0);
}

void DrawAxes(cairo_t* cr, const GrowthChart& chart, const Frame& f) {
  SetFont(cr, kFontSize);
  cairo_set_line_width(cr, 1);
  // The grid and the y labels.
  for (const YTick& t : YTicks(f.y)) {
    const double y = std::round(f.Y(t.value)) + 0.5;
    SetColour(cr, kGridColour);
    cairo_move_to(cr, kPlotLeft, y);
    cairo_line_to(cr, kPlotRight, y);
    cairo_stroke(cr);
    SetColour(cr, kAxisColour);
    ShowText(cr, t.label, kPlotLeft - 6, y + kFontSize * 0.35, Align::Right);
  }
  // The x ticks at the sizes asked for; a label that would touch the last one is left out.
  std::vector<double> sizes = chart.sizes;
  std::sort(sizes.begin(), sizes.end());
  double lastLabelRight = -HUGE_VAL;
  for (double s : sizes) {
    const double x = std::round(f.X(s)) + 0.5;
    SetColour(cr, kGridColour);
    cairo_move_to(cr, x, kPlotTop);
    cairo_line_to(cr, x, kPlotBottom);
    cairo_stroke(cr);
    const std::string label = GroupedNumber(std::llround(s));
    const double w = TextWidth(cr, label);
    if (x - w / 2 < lastLabelRight + kMinLabelGap) continue;
    SetColour(cr, kAxisColour);
    ShowText(cr, label, x, kPlotBottom + 18, Align::Centre);
    lastLabelRight = x + w / 2;
  }
  SetColour(cr, kAxisColour);
  cairo_rectangle(cr, kPlotLeft + 0.5, kPlotTop + 0.5, kPlotRight - kPlotLeft,
                  kPlotBottom - kPlotTop);
  cairo_stroke(cr);
  // The titles.
  SetFont(cr, kTitleFontSize);
  ShowText(cr, Fitted(cr, chart.title, kWidth - 2 * 12), kWidth / 2, kTitleBaseline, Align::Centre);
  ShowText(cr, chart.xTitle, (kPlotLeft + kPlotRight) / 2, kPlotBottom + 42, Align::Centre);
  cairo_save(cr);
  cairo_translate(cr, 22, (kPlotTop + kPlotBottom) / 2);
  cairo_rotate(cr, -std::numbers::pi / 2);
  ShowText(cr, chart.yTitle, 0, 0, Align::Centre);
  cairo_restore(cr);
}

// The guides pass through the geometric mean of the figures at the smallest column
// count that has any, so that each line's slope can be held against theirs.
void DrawGuides(cairo_t* cr, const GrowthChart& chart, const Frame& f) {
  double anchorX = HUGE_VAL;
  for (const GrowthLine& line : chart.lines)
    for (const auto& stretch : DrawnStretches(line))
      for (const GrowthPoint& p : stretch) anchorX = std::min(anchorX, p.columns);
  if (anchorX == HUGE_VAL) return;
  double logSum = 0;
  int count = 0;
  for (const GrowthLine& line : chart.lines)
    for (const auto& stretch : DrawnStretches(line))
      for (const GrowthPoint& p : stretch)
        if (p.columns == anchorX) {
          logSum += std::log(*p.value);
          ++count;
        }
  const double anchorY = std::exp(logSum / count);

  SetFont(cr, kFontSize);
  for (const Guide& g : kGuides) {
    cairo_save(cr);
    cairo_rectangle(cr, kPlotLeft, kPlotTop, kPlotRight - kPlotLeft, kPlotBottom - kPlotTop);
    cairo_clip(cr);
    SetColour(cr, kGuideColour);
    cairo_set_line_width(cr, kGuideWidth);
    cairo_set_dash(cr, g.dash, g.dashCount, 0);
    double labelX = 0, labelY = 0;  // the last sample inside the plot
    bool inside = false, leavesAtTop = false;
    for (int i = 0; i <= kGuideSamples; ++i) {
      const double n = std::pow(10.0, f.x.lo + (f.x.hi - f.x.lo) * i / kGuideSamples);
      const double x = f.X(n), y = f.Y(anchorY * g.growth(n) / g.growth(anchorX));
      if (i == 0) {
        cairo_move_to(cr, x, y);
      } else {
        cairo_line_to(cr, x, y);
      }
      if (y >= kPlotTop && y <= kPlotBottom) {
        labelX = x;
        labelY = y;
        inside = true;
        leavesAtTop = false;
      } else if (inside && y < kPlotTop) {
        leavesAtTop = true;
      }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
    // Its name where it leaves the plot, on the free side of the line, so that the
    // chart reads without the legend.
    if (inside) {
      SetColour(cr, kGuideColour);
      if (leavesAtTop) {
        ShowText(cr, g.label, labelX + 6, kPlotTop + kFontSize + 2, Align::Left);
      } else {
        ShowText(cr, g.label, labelX - 4, std::max(labelY - 6, kPlotTop + kFontSize), Align::Right);
      }
    }
  }
}

void DrawLines(cairo_t* cr, const GrowthChart& chart, const Frame& f) {
  cairo_save(cr);
  cairo_rectangle(cr, kPlotLeft, kPlotTop, kPlotRight - kPlotLeft, kPlotBottom - kPlotTop);
  cairo_clip(cr);
  cairo_set_line_width(cr, kLineWidth);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (std::size_t i = 0; i < chart.lines.size(); ++i) {
    SetColour(cr, LineColour(i));
    SetLineDash(cr, i);
    for (const auto& stretch : DrawnStretches(chart.lines[i])) {
      for (std::size_t k = 0; k < stretch.size(); ++k) {
        const double x = f.X(stretch[k].columns), y = f.Y(*stretch[k].value);
        if (k == 0) {
          cairo_move_to(cr, x, y);
        } else {
          cairo_line_to(cr, x, y);
        }
      }
      cairo_stroke(cr);
    }
  }
  // The markers after all lines, so that no line hides another's points.
  for (std::size_t i = 0; i < chart.lines.size(); ++i) {
    SetColour(cr, LineColour(i));
    for (const auto& stretch : DrawnStretches(chart.lines[i]))
      for (const GrowthPoint& p : stretch)
        DrawMarker(cr, LineMarker(i), f.X(p.columns), f.Y(*p.value));
  }
  cairo_restore(cr);
}

// Said after the legend of a line that has no point on the chart.
std::string NothingDrawnNote(const GrowthLine& line) {
  if (!DrawnStretches(line).empty()) return {};
  for (const GrowthPoint& p : line.points)
    if (p.value) return " (kein Wert über 0)";
  return " (keine Werte)";
}

void DrawLegend(cairo_t* cr, const GrowthChart& chart) {
  SetFont(cr, kFontSize);
  const double textLeft = kPlotLeft + kLegendSample + 8;
  const double textWidth = kWidth - textLeft - 12;
  double y = kLegendTop;
  for (std::size_t i = 0; i < chart.lines.size(); ++i, y += kLegendRow) {
    SetColour(cr, LineColour(i));
    cairo_set_line_width(cr, kLineWidth);
    SetLineDash(cr, i);
    cairo_move_to(cr, kPlotLeft, y - 4);
    cairo_line_to(cr, kPlotLeft + kLegendSample, y - 4);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    DrawMarker(cr, LineMarker(i), kPlotLeft + kLegendSample / 2, y - 4);
    SetColour(cr, kAxisColour);
    ShowText(cr, Fitted(cr, chart.lines[i].legend + NothingDrawnNote(chart.lines[i]), textWidth),
             textLeft, y, Align::Left);
  }
  for (const Guide& g : kGuides) {
    SetColour(cr, kGuideColour);
    cairo_set_line_width(cr, kGuideWidth);
    cairo_set_dash(cr, g.dash, g.dashCount, 0);
    cairo_move_to(cr, kPlotLeft, y - 4);
    cairo_line_to(cr, kPlotLeft + kLegendSample, y - 4);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    SetColour(cr, kAxisColour);
    ShowText(cr, g.label, textLeft, y, Align::Left);
    y += kLegendRow;
  }
}

void Draw(cairo_t* cr, const GrowthChart& chart) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  const Frame f = FrameFor(chart);
  DrawAxes(cr, chart, f);
  DrawGuides(cr, chart, f);
  DrawLines(cr, chart, f);
  DrawLegend(cr, chart);
}

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string Lowered(std::string text) {
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::optional<ChartFormat> ChartFormatFor(const std::string& path) {
  const std::string name = Lowered(path);
  const std::size_t slash = name.find_last_of('/');
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (base.size() <= 4) return std::nullopt;  // ".svg" alone names no file
  if (EndsWith(base, ".svg")) return ChartFormat::Svg;
  if (EndsWith(base, ".png")) return ChartFormat::Png;
  if (EndsWith(base, ".pdf")) return ChartFormat::Pdf;
  return std::nullopt;
}

std::vector<std::vector<GrowthPoint>> DrawnStretches(const GrowthLine& line) {
  std::vector<GrowthPoint> points = line.points;
  std::stable_sort(points.begin(), points.end(), [](const GrowthPoint& a, const GrowthPoint& b) {
    return a.columns < b.columns;
  });
  std::vector<std::vector<GrowthPoint>> stretches;
  bool open = false;
  for (const GrowthPoint& p : points) {
    const bool drawn = p.value && *p.value > 0 && p.columns > 0;
    if (!drawn) {
      open = false;
      continue;
    }
    if (!open) stretches.emplace_back();
    stretches.back().push_back(p);
    open = true;
  }
  return stretches;
}

std::string RenderGrowthChart(const GrowthChart& chart, ChartFormat format) {
  ReleaseFontCachesAtExit();
  const double height = ChartHeight(chart);
  std::string bytes;
  cairo_surface_t* surface = nullptr;
  switch (format) {
    case ChartFormat::Svg:
      surface = cairo_svg_surface_create_for_stream(&AppendBytes, &bytes, kWidth, height);
      break;
    case ChartFormat::Pdf:
      surface = cairo_pdf_surface_create_for_stream(&AppendBytes, &bytes, kWidth, height);
      break;
    case ChartFormat::Png:
      surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, int(kWidth), int(std::ceil(height)));
      break;
  }
  cairo_t* cr = cairo_create(surface);
  Draw(cr, chart);
  cairo_destroy(cr);
  if (format == ChartFormat::Png) cairo_surface_write_to_png_stream(surface, &AppendBytes, &bytes);
  cairo_surface_finish(surface);  // the vector surfaces write their last bytes here
  cairo_surface_destroy(surface);
  return bytes;
}

std::string ProbeChartPath(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return "it is a folder";
  std::string probe = path + ".XXXXXX";
  const int fd = mkstemp(probe.data());
  if (fd < 0) return std::strerror(errno);
  close(fd);
  unlink(probe.c_str());
  return {};
}

std::string WriteFileWhole(const std::string& path, const std::string& bytes) {
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return std::strerror(errno);
  // mkstemp makes the file 0600; a chart is as readable as any file the user makes.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      const std::string why = std::strerror(errno);
      close(fd);
      unlink(temporary.c_str());
      return why;
    }
    done += std::size_t(n);
  }
  if (close(fd) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string why = std::strerror(errno);
    unlink(temporary.c_str());
    return why;
  }
  return {};
}

}  // namespace ord
