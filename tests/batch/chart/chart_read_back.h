#pragma once
// The chart test's check of a written chart file: does it read back as its format?

#include <string>

#include "batch/growth_chart.h"

namespace ord::testing {

// What a chart file reads back as: whether it parses as its format (SVG through librsvg,
// PNG through cairo's reader, PDF by its header, cross-reference table and trailer) and
// its size in pixels or points.
struct ChartReadBack {
  bool valid = false;
  std::string error;  // when not valid
  double width = 0, height = 0;
  int pages = 0;  // PDF only
};
ChartReadBack ReadBackChart(const std::string& bytes, ChartFormat format);


}  // namespace ord::testing
