#include "plot/data_span.hpp"

#include <algorithm>
#include <cmath>

namespace host::plot {

bool UsableTrace(const PlotTrace* trace) {
  return trace != nullptr && !trace->times.empty() && trace->times.size() == trace->intensities.size();
}

double TraceAt(const PlotTrace& trace, double position) {
  const auto& t = trace.times;
  const auto it = std::lower_bound(t.begin(), t.end(), position);
  if (it == t.begin()) return trace.intensities.front();
  if (it == t.end()) return trace.intensities.back();
  const std::size_t i = static_cast<std::size_t>(it - t.begin());
  const double span = t[i] - t[i - 1];
  const double share = span > 0 ? (position - t[i - 1]) / span : 1;
  return trace.intensities[i - 1] + share * (trace.intensities[i] - trace.intensities[i - 1]);
}

DataSpan SpanOf(const PlotTrace* trace, const std::vector<DataPoint>& peaks) {
  DataSpan span;
  if (trace != nullptr) {
    // The trace's points go into a span of the loop's own, whose bounds
    // stay in registers: the returned span might share memory with the
    // trace's values for all the compiler knows, and would be stored and
    // read again at every point.
    DataSpan traced;
    const std::size_t n = std::min(trace->times.size(), trace->intensities.size());
    for (std::size_t i = 0; i < n; ++i) traced.Take(trace->times[i], trace->intensities[i]);
    span = traced;
  }
  for (const DataPoint& p : peaks) span.Take(p.position, p.abundance);
  return span;
}

PlotRange WindowRange(const PlotTrace* trace, const std::vector<DataPoint>& peaks, double first, double last,
                      const PlotPage& page, HDC dc) {
  DataSpan span;
  auto take = [&](double position, double abundance) {
    if (position >= first && position <= last) span.Take(position, abundance);
  };
  if (UsableTrace(trace)) {
    const auto& t = trace->times;
    const auto begin = std::lower_bound(t.begin(), t.end(), first);
    const auto end = std::upper_bound(begin, t.end(), last);
    for (auto it = begin; it != end; ++it) {
      const std::size_t i = static_cast<std::size_t>(it - t.begin());
      take(t[i], trace->intensities[i]);
    }
    // The line runs on to both ends of the window.
    if (first >= t.front()) take(first, TraceAt(*trace, first));
    if (last <= t.back()) take(last, TraceAt(*trace, last));
  }
  for (const DataPoint& p : peaks) take(p.position, p.abundance);
  const double high = span.top > span.bottom ? span.top : span.bottom + 1;
  return WithLabelRoom({first, last, span.bottom, high}, ShareBelowLabelRoom(page, dc));
}

std::vector<DataPoint> ChromatogramPoints(const DataSet& set) {
  std::vector<DataPoint> points;
  points.reserve(set.peaks.size());
  for (const auto& peak : set.peaks)
    points.push_back({hostapi::PeakPosition(peak) / 60000.0, hostapi::PeakAbundance(peak)});
  return points;
}

}  // namespace host::plot
