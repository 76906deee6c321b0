#pragma once
// A long chromatogram trace for the plotting and loading benchmarks: a
// drifting baseline, a few hundred peaks and noise, one point every
// `60 / points` minutes over an hour, made the same way every time.
#include <cstddef>
#include <string>

#include "host/objects.hpp"

namespace bench {

host::PlotTrace MakeTrace(std::size_t points);
// As a CSV trace table (time_min,intensity, numbers in their shortest form).
bool WriteTraceCsv(const std::string& path, const host::PlotTrace& trace);
// As raw 64-bit floats, every time and then every intensity, for a peer.
bool WriteTraceRaw(const std::string& path, const host::PlotTrace& trace);
// The bytes the loaded trace's values take: two doubles a point.
double TraceBytes(const host::PlotTrace& trace);

}  // namespace bench
