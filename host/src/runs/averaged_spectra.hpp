#pragma once
// The spectrum LOADMS makes of the MS1 spectra of a time range: their mean
// (spectra/spectrum_averaging.hpp), less the mean of a background range's
// spectra where one is given, as a spectrum of the run like any other (a
// profile, when they are profiles, for data_sets.hpp to centroid).
#include <optional>
#include <string>
#include <variant>

#include "runs/run_model.hpp"

namespace host::runs {

// The averaged spectrum, or why the spectra cannot be averaged (profile
// and centroid spectra together); `range` names it.
std::variant<RunSpectrum, std::string> AverageRunSpectra(const RunSpectra& signal, const TimeRange& range,
                                                         const RunSpectra* background);

}  // namespace host::runs
