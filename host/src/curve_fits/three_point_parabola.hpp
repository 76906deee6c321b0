#pragma once
// The vertex of the parabola through three points, for the apex of a peak
// between its sampled points: a chromatogram peak's time, a profile peak's
// m/z. The points may be spaced unevenly.
#include <optional>

namespace host::curve_fits {

struct Vertex {
  double x;
  double y;
};

// The vertex of the parabola through (x0, y0), (x1, y1), (x2, y2), where
// x0 < x1 < x2; nothing when the parabola does not open downwards (the
// middle point is no apex). The vertex is held between x0 and x2.
std::optional<Vertex> ParabolaApex(double x0, double y0, double x1, double y1, double x2, double y2);

}  // namespace host::curve_fits
