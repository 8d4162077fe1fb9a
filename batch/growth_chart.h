#pragma once
// The growth chart of the batch tool: under a title line, one line per entry over the
// column counts (each its own colour, dash pattern and marker shape), on log-log axes,
// with dashed shape guides for n·log n and n², drawn with cairo as SVG, PNG or PDF. The data come from batch/growth_table.cpp; nothing here runs an entry.

#include <optional>
#include <string>
#include <vector>

namespace ord {

enum class ChartFormat { Svg, Png, Pdf };

// The format a chart file's name asks for (".svg", ".png", ".pdf", in any case);
// nullopt for any other name.
std::optional<ChartFormat> ChartFormatFor(const std::string& path);

// One measured point: the column count the run had and its figure; no figure where the
// run gave none (refused, timed out, aborted, failed).
struct GrowthPoint {
  double columns = 0;
  std::optional<double> value;
};

struct GrowthLine {
  std::string legend;               // UTF-8
  std::vector<GrowthPoint> points;  // in any order
};

struct GrowthChart {
  std::string title;           // UTF-8: what was measured on which sets, above the plot
  std::string xTitle, yTitle;  // UTF-8
  std::vector<double> sizes;   // the column counts asked for: the ticks of the x axis
  std::vector<GrowthLine> lines;
};

// The stretches of a line that are drawn joined, in column order: a point without a
// figure, or with a figure of 0 or less (no place on a log axis), ends a stretch and is
// left out. A stretch of one point is drawn as its marker alone.
std::vector<std::vector<GrowthPoint>> DrawnStretches(const GrowthLine& line);

// The chart as the bytes of a file of the format.
std::string RenderGrowthChart(const GrowthChart& chart, ChartFormat format);

// Whether a chart can be written to `path` (its folder takes a new file, and the path
// is no folder), tried before the runs that it would show. Empty when it can, else why.
std::string ProbeChartPath(const std::string& path);

// Writes `bytes` to `path` through a temporary file beside it and a rename, so that a
// failure never leaves half a file. Empty on success, else the reason.
std::string WriteFileWhole(const std::string& path, const std::string& bytes);

}  // namespace ord
