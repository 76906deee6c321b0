#pragma once
// The pieces of a spectrum plot, each drawn in the DC's device units.
#include <string>
#include <vector>

#include "host/objects.hpp"
#include "plot/data_span.hpp"
#include "plot/plot_drawing.hpp"

namespace host::plot {

// Whether the host keeps every peak's exact position beside its record.
bool ExactSpectrumPositions(const DataSet& set);
// The spectrum's peaks at their exact positions where the host keeps
// them, else at their records' (in twentieths of the unit).
std::vector<DataPoint> SpectrumPoints(const DataSet& set);

// A stick from 0 up to each peak, clipped to the plot area. The sticks of
// one column of the device are drawn as one, from the lowest to the
// highest of them: the same ink for any number of peaks.
void DrawSticks(HDC dc, const PlotGeometry& geometry, const std::vector<DataPoint>& peaks);

struct SpectrumLabel {
  std::string text;
  std::size_t peak = 0;  // index into the peaks
  POINT anchor{};        // the text's reference point, device units
  UINT align = 0;
  RECT box{};  // the text's cell
};

// The labels of the largest peaks in view (at most kMostSpectrumLabels, each
// at least kSmallestLabelledShare of the tallest in view), tallest first,
// each just above its stick or the profile's top there, inside the plot
// area; a label that a stick or the profile would run through, or that
// would overlap one placed before it, is left out.
// `dc` measures the label font (set here).
std::vector<SpectrumLabel> PlaceSpectrumLabels(HDC dc, const PlotGeometry& geometry, const DataSet& set,
                                               const std::vector<DataPoint>& peaks, const PlotTrace* profile);
void DrawSpectrumLabels(HDC dc, const PlotGeometry& geometry, const DataSet& set, const std::vector<DataPoint>& peaks,
                        const PlotTrace* profile);

}  // namespace host::plot
