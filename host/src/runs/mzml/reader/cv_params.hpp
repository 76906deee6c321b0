#pragma once
// What one CV parameter tells of a spectrum, a chromatogram or a binary
// array. Parameters the reader does not act on are passed over.
#include <optional>
#include <string>
#include <string_view>

#include "runs/mzml/reader/records.hpp"

namespace host::runs::mzml {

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

}  // namespace host::runs::mzml
