#pragma once
// What LOADCGRAM, LOADXIC and LOADMS read of a run, through the mzML
// reader's module (data/mzml/reader_module.hpp), opened the first time one
// of them reads a run and kept to the end of the process. When it cannot be
// opened, the reason is the read's refusal.
#include <string>
#include <variant>

#include "data/mzml/run_bytes.hpp"
#include "data/mzml/run_queries.hpp"

namespace host::data {

std::variant<mzml::RunTrace, std::string> ReadRunChromatogram(const mzml::RunBytes& bytes, mzml::TraceKind kind);
std::variant<mzml::RunTrace, std::string> ReadIonChromatogram(const mzml::RunBytes& bytes, double mz,
                                                              double tolerance);
std::variant<mzml::RunSpectrum, std::string> ReadSpectrumNear(const mzml::RunBytes& bytes, double minutes);

}  // namespace host::data
