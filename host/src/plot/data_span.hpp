#pragma once
// What a plot's data cover: the span of their positions along the plot
// (times, or a spectrum's m/z or masses) and of their abundances, from
// which a plot's range is made.
#include <algorithm>
#include <cmath>
#include <vector>

#include "host/objects.hpp"
#include "host/plot/chromatogram_plot.hpp"

namespace host::plot {

struct DataSpan {
  bool any = false;
  double first = 0, last = 0;  // positions
  double bottom = 0, top = 0;  // abundances, 0 always among them

  // Takes one point; a point that is not finite is left out. Inline: a
  // whole run's trace gives it millions of points at every redraw.
  void Take(double position, double abundance) {
    if (!std::isfinite(position) || !std::isfinite(abundance)) return;
    first = any ? std::min(first, position) : position;
    last = any ? std::max(last, position) : position;
    bottom = std::min(bottom, abundance);
    top = std::max(top, abundance);
    any = true;
  }
};

// A point of a plot's data: where it lies along the plot, how high.
struct DataPoint {
  double position = 0;
  double abundance = 0;
};

// Every point of the trace and the peaks.
DataSpan SpanOf(const PlotTrace* trace, const std::vector<DataPoint>& peaks);

// The range that shows exactly the positions from `first` to `last` and the
// abundances of the data there (the trace's points between them and its
// values at both ends, and the peaks between them), from 0, with room
// above the highest for its label. `dc` measures the label font.
PlotRange WindowRange(const PlotTrace* trace, const std::vector<DataPoint>& peaks, double first, double last,
                      const PlotPage& page, HDC dc);

// Whether the trace has points, each a time and an intensity.
bool UsableTrace(const PlotTrace* trace);

// The trace's value at `position`, between its points (its end values
// beyond its ends); its times run upwards and it has at least one point.
double TraceAt(const PlotTrace& trace, double position);

// A chromatogram's peaks, at their times in minutes.
std::vector<DataPoint> ChromatogramPoints(const DataSet& set);

}  // namespace host::plot
