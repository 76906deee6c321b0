// The trace and the marks of the integrated peaks, clipped to the plot area.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/gdi.hpp"
#include "plot/plot_drawing.hpp"

namespace host::plot {

PlotClip::PlotClip(HDC dc, const RECT& area) : dc_(dc) {
  SaveDC(dc_);
  IntersectClipRect(dc_, area.left, area.top, area.right + 1, area.bottom + 1);
}

PlotClip::~PlotClip() { RestoreDC(dc_, -1); }

namespace {

// Beyond the plot area by more than this, every point of a side is in one
// column: the clip hides the lines among them, whatever their joins.
constexpr LONG kOutsideMargin = 4;

// Which column of the device a trace point is drawn in, found from its time.
// Device x grows with time (every step of the mapping is monotonic), so the
// times of one column form an interval: once its first point is placed, a
// time known to lie inside the interval needs no mapping. The interval is
// estimated from the mapping's slope and its end checked by mapping it,
// so no point is put in a column that the mapping would not give it.
class TraceColumns {
 public:
  explicit TraceColumns(const PlotGeometry& g) : g_(g) {
    const double t0 = g.frame.startMinutes, t1 = g.frame.endMinutes;
    slope_ = (g.DeviceX(t1) - g.DeviceX(t0)) / (t1 - t0);
  }

  // Whether `column` stands for every point beyond one side of the area.
  bool Outside(LONG column) const {
    return column == g_.area.left - kOutsideMargin || column == g_.area.right + kOutsideMargin;
  }

  // Whether `minutes` is known to lie in the column last given.
  bool Known(double minutes) const { return minutes >= start_ && minutes <= end_; }

  // The column of a point at `minutes`.
  LONG ColumnAt(double minutes) {
    if (Known(minutes)) return column_;
    const double x = g_.DeviceX(minutes);
    const LONG column = Key(Device(x));
    if (column == column_ && (start_ <= end_)) {
      // Between two times of the column lies only the column.
      start_ = std::min(start_, minutes);
      end_ = std::max(end_, minutes);
      return column;
    }
    column_ = column;
    start_ = end_ = minutes;
    if (column == g_.area.right + kOutsideMargin) {
      end_ = std::numeric_limits<double>::infinity();
    } else if (std::isfinite(slope_) && slope_ > 0) {
      // A little short of where x reaches the next column's rounding edge.
      const double edge = minutes + (static_cast<double>(column) + 0.5 - x) / slope_;
      const double inside = minutes + (edge - minutes) * (1.0 - 1e-6);
      if (inside > minutes && Key(Device(g_.DeviceX(inside))) == column) end_ = inside;
    }
    return column;
  }

 private:
  LONG Key(LONG x) const { return std::clamp(x, g_.area.left - kOutsideMargin, g_.area.right + kOutsideMargin); }

  const PlotGeometry& g_;
  double slope_ = 0;
  LONG column_ = 0;
  // The times known to be in column_ (none while start_ > end_).
  double start_ = 1, end_ = 0;
};

// The points of one column that are drawn: the first, the lowest, the
// highest and the last, by their index in the trace.
struct ColumnPoints {
  std::size_t first = 0, low = 0, high = 0, last = 0;
};

// `current` taken on to point `i`, which lies in its column.
void Extend(const PlotTrace& trace, std::size_t i, ColumnPoints& current) {
  current.last = i;
  if (trace.intensities[i] < trace.intensities[current.low]) current.low = i;
  if (trace.intensities[i] > trace.intensities[current.high]) current.high = i;
}

// `current` taken on over the points from `i` that are known to lie in its
// column; gives the first point that is not. Most points take this path, so
// it keeps everything in registers and has no branch on the values (in a
// noisy trace a new low or high comes at random).
std::size_t ExtendWhileKnown(const PlotTrace& trace, std::size_t i, std::size_t n, const TraceColumns& columns,
                             ColumnPoints& current) {
  const double* const times = trace.times.data();
  const double* const values = trace.intensities.data();
  double lowest = values[current.low], highest = values[current.high];
  std::size_t low = current.low, high = current.high, last = current.last;
  for (; i < n; ++i) {
    const double v = values[i];
    if (!columns.Known(times[i]) || !std::isfinite(v)) break;
    last = i;
    const bool lower = v < lowest, higher = v > highest;
    lowest = lower ? v : lowest;
    low = lower ? i : low;
    highest = higher ? v : highest;
    high = higher ? i : high;
  }
  current = {current.first, low, high, last};
  return i;
}

// The trace as drawn: per device column at most four points, the first,
// the lowest, the highest and the last, in the trace's order. A polyline
// through them covers the same pixels as one through every point, so a
// trace of any length costs about four points a column. Of the points
// beyond the plot area on either side only the ones that lines into the
// area start or end at are kept.
std::vector<POINT> DecimatedTrace(const PlotGeometry& g, const PlotTrace& trace) {
  const std::size_t n = std::min(trace.times.size(), trace.intensities.size());
  std::vector<POINT> points;
  points.reserve(4 * static_cast<std::size_t>(std::max<LONG>(0, g.area.right - g.area.left) + 4 * kOutsideMargin) + 8);
  auto add = [&](std::size_t i) {
    const POINT p{Device(g.DeviceX(trace.times[i])), Device(g.DeviceY(trace.intensities[i]))};
    if (points.empty() || p.x != points.back().x || p.y != points.back().y) points.push_back(p);
  };
  bool lastOutside = false;  // the last point added ends a run beyond the area
  auto flush = [&](const ColumnPoints& c, bool outside) {
    lastOutside = outside;
    if (outside) {
      // The lines among these points lie beyond the clip.
      if (!points.empty()) add(c.first);
      add(c.last);
      return;
    }
    add(c.first);
    // Lowest and highest in the order they come.
    add(std::min(c.low, c.high));
    add(std::max(c.low, c.high));
    add(c.last);
  };
  TraceColumns columns(g);
  ColumnPoints current;
  LONG column = 0;
  bool any = false;
  for (std::size_t i = 0; i < n;) {
    const double t = trace.times[i], v = trace.intensities[i];
    if (!std::isfinite(t) || !std::isfinite(v)) {
      ++i;
      continue;
    }
    const LONG c = columns.ColumnAt(t);
    if (!any || c != column) {
      if (any) flush(current, columns.Outside(column));
      current = {i, i, i, i};
      column = c;
      any = true;
    } else {
      Extend(trace, i, current);
    }
    i = ExtendWhileKnown(trace, i + 1, n, columns, current);
  }
  if (any) flush(current, columns.Outside(column));
  // Nothing follows the last run beyond the area: its end starts no line.
  if (lastOutside && points.size() > 1 && current.first != current.last) points.pop_back();
  return points;
}

}  // namespace

void DrawTrace(HDC dc, const PlotGeometry& g, const PlotTrace& trace) {
  const std::vector<POINT> points = DecimatedTrace(g, trace);
  if (points.size() < 2) return;
  PlotClip clip(dc, g.area);
  SetDCPenColor(dc, kTraceColor);
  platform::SetPenWidth(dc, 1);
  Polyline(dc, points.data(), static_cast<int>(points.size()));
}

void DrawPeakMarks(HDC dc, const PlotGeometry& g, const std::vector<hostapi::PeakRecord>& peaks, bool traced) {
  PlotClip clip(dc, g.area);
  SetDCPenColor(dc, kPeakColor);
  platform::SetPenWidth(dc, traced ? 1 : 2);
  for (const auto& peak : peaks) {
    const LONG x = Device(g.DeviceX(hostapi::PeakPosition(peak) / 60000.0));
    const LONG y = Device(g.DeviceY(hostapi::PeakAbundance(peak)));
    if (traced) {
      // A small caret over the apex.
      const POINT caret[] = {{x - 3, y - 7}, {x, y - 3}, {x + 3, y - 7}};
      Polyline(dc, caret, 3);
    } else {
      MoveToEx(dc, x, Device(g.DeviceY(0.0)), nullptr);
      LineTo(dc, x, y);
    }
  }
}

}  // namespace host::plot
