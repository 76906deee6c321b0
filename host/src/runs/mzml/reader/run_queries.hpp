#pragma once
// What the mzML reader answers of a run, in the terms of the run model
// (runs/run_model.hpp): a chromatogram (total-ion, base-peak or
// extracted-ion) and the MS1 spectrum nearest a time. Each reads the
// document as a stream, or follows its index where that is quicker, and
// keeps no more than one spectrum's arrays at a time besides its result.
#include <string>
#include <variant>

#include "runs/mzml/run_bytes.hpp"
#include "runs/run_model.hpp"

namespace host::runs::mzml {

// The stored chromatogram of that kind, else one point per MS1 spectrum:
// the sum (total ion) or the largest (base peak) of its intensities.
std::variant<RunTrace, std::string> ReadRunChromatogram(const RunBytes& bytes, TraceKind kind);

// The sum of each MS1 spectrum's intensities within mz ± tolerance.
std::variant<RunTrace, std::string> ReadIonChromatogram(const RunBytes& bytes, double mz, double tolerance);

// The MS1 spectrum whose scan start time is nearest `minutes` (the
// earlier on a tie); `minutes` must lie within the run's MS1 spectra.
std::variant<RunSpectrum, std::string> ReadSpectrumNear(const RunBytes& bytes, double minutes);

}  // namespace host::runs::mzml
