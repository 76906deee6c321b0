#pragma once
// LOADCGRAM's word for the chromatogram of a run (its third argument):
// "TIC" or "BPC" (any case), "id=THE ID" for a stored chromatogram by its
// id, "#N" for the N-th stored chromatogram, "UV" for its UV trace, with a
// wavelength and a bandwidth (its fourth and fifth) where the trace is made
// from diode-array spectra.
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "runs/run_model.hpp"

namespace host::runs {

// The band a UV trace takes when no bandwidth is given, in nanometres.
inline constexpr double kDefaultUvBandwidth = 4;

// The choice `word` makes (the total-ion chromatogram when it is left
// out), with `nanometres` and `bandwidth` where given, or why it makes none.
std::variant<ChromatogramChoice, std::string> ParseChromatogramChoice(std::optional<std::string_view> word,
                                                                      std::optional<double> nanometres = {},
                                                                      std::optional<double> bandwidth = {});

}  // namespace host::runs
