#pragma once
// The arrays of one spectrum or chromatogram record, decoded on request.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "runs/mzml/reader/array_decoding.hpp"
#include "runs/mzml/reader/records.hpp"

namespace host::runs::mzml {

// Decodes the record's first array of `kind` into `values`. An element
// without such an array has none only when its length is 0; otherwise the
// reason names the element (`place`).
std::optional<std::string> DecodeKind(const std::vector<EncodedArray>& arrays, ArrayKind kind,
                                      std::size_t defaultLength, const std::string& place,
                                      std::vector<double>& values, DecodeScratch& scratch);

// Decodes the record's intensities and its array of `other` (m/z,
// wavelengths), which must be as long; or the reason.
std::optional<std::string> DecodeWithIntensities(const SpectrumRecord& record, ArrayKind other,
                                                 std::vector<double>& values, std::vector<double>& intensities,
                                                 DecodeScratch& scratch);

// The spectrum of a record with its m/z and intensity arrays and a scan
// start time, decoded; or why its arrays cannot be read.
std::variant<RunSpectrum, std::string> DecodeSpectrum(const SpectrumRecord& record);

// Appends a chromatogram point, refusing a time before the last one.
std::optional<std::string> AppendPoint(std::vector<double>& minutes, std::vector<double>& values, double time,
                                       double value, const std::string& place);

}  // namespace host::runs::mzml
