#pragma once
// What one CV parameter tells of a spectrum, a chromatogram or a binary
// array. Parameters the reader does not act on are passed over.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runs/mzml/reader/records.hpp"

namespace host::runs::mzml {

// A parameter as the referenceable parameter groups keep it.
struct CvParam {
  std::string accession;
  std::string name;
  std::string value;
  std::string unitAccession;
};

struct CvParamView {
  std::string_view accession;
  std::string_view name;
  std::string_view value;
  std::string_view unitAccession;
};

// A fault to stop with (an ms level that is not a number), or nothing.
std::optional<std::string> ApplyToSpectrum(const CvParamView& param, SpectrumHeader& header);
void ApplyToChromatogram(const CvParamView& param, ChromatogramHeader& header);
void ApplyToArray(const CvParamView& param, ArrayEncoding& encoding);

// Cuts a parameter group down to the parameters that decide what it sets
// where it is referred to: of each thing the reader takes from parameters
// (an ms level, a spectrum's form, an array's kind, type or compression)
// the last that sets it, or the first where the first decides (a scan
// start time, an ms level that is no number). Applied in order, they set
// what the whole group would, in any element; there are at most a few
// dozen, however many the group holds.
void KeepDecidingParams(std::vector<CvParam>& params);

}  // namespace host::runs::mzml
