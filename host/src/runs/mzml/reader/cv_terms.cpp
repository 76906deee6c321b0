/*
 * Turns the accession of a CV parameter into the enumerator the reader branches on, and a time
 * unit's accession into a factor to minutes. The table is built at compile time and never changes,
 * so neither lookup has state or needs an order of calls. An accession without a row is no error
 * and gives Term::Unknown.
 */
#include "runs/mzml/reader/cv_terms.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace host::runs::mzml {
namespace {

// One row of the table. Accessions may share a term: the integer types and the 16-bit float all
// map to OtherDataType, so a type that is known but not told apart still differs from Unknown.
struct Entry {
  std::string_view accession;
  Term term;
};

// Sorted by accession for the binary search.
constexpr std::array kTerms = {
    Entry{"MS:1000016", Term::ScanStartTime},
    Entry{"MS:1000127", Term::CentroidSpectrum},
    Entry{"MS:1000128", Term::ProfileSpectrum},
    Entry{"MS:1000235", Term::TotalIonChromatogram},
    Entry{"MS:1000511", Term::MsLevel},
    Entry{"MS:1000514", Term::MzArray},
    Entry{"MS:1000515", Term::IntensityArray},
    Entry{"MS:1000519", Term::OtherDataType},  // 32-bit integer
    Entry{"MS:1000520", Term::OtherDataType},  // 16-bit float
    Entry{"MS:1000521", Term::Float32},
    Entry{"MS:1000522", Term::OtherDataType},  // 64-bit integer
    Entry{"MS:1000523", Term::Float64},
    Entry{"MS:1000574", Term::Zlib},
    Entry{"MS:1000576", Term::NoCompression},
    Entry{"MS:1000579", Term::Ms1Spectrum},
    Entry{"MS:1000595", Term::TimeArray},
    Entry{"MS:1000617", Term::WavelengthArray},
    Entry{"MS:1000627", Term::SelectedIonCurrentChromatogram},
    Entry{"MS:1000628", Term::BasePeakChromatogram},
    Entry{"MS:1000804", Term::RadiationSpectrum},
    Entry{"MS:1000806", Term::AbsorptionSpectrum},
    Entry{"MS:1000810", Term::IonCurrentChromatogram},
    Entry{"MS:1000811", Term::RadiationChromatogram},
    Entry{"MS:1000812", Term::AbsorptionChromatogram},
    Entry{"MS:1000813", Term::EmissionChromatogram},
    Entry{"MS:1000820", Term::FlowRateArray},
    Entry{"MS:1000821", Term::PressureArray},
    Entry{"MS:1000822", Term::TemperatureArray},
    Entry{"MS:1001472", Term::SelectedIonMonitoringChromatogram},
    Entry{"MS:1001473", Term::SelectedReactionMonitoringChromatogram},
    Entry{"MS:1001474", Term::ConsecutiveReactionMonitoringChromatogram},
    Entry{"MS:1001479", Term::OtherDataType},  // null-terminated ASCII string
    Entry{"MS:1002312", Term::NumpressLinear},
    Entry{"MS:1002313", Term::NumpressPic},
    Entry{"MS:1002314", Term::NumpressSlof},
    Entry{"MS:1002715", Term::TemperatureChromatogram},
    Entry{"MS:1002746", Term::NumpressLinearZlib},
    Entry{"MS:1002747", Term::NumpressPicZlib},
    Entry{"MS:1002748", Term::NumpressSlofZlib},
    Entry{"MS:1003019", Term::PressureChromatogram},
    Entry{"MS:1003020", Term::FlowRateChromatogram},
    Entry{"MS:1003088", Term::OtherCompression},  // truncation and zlib
    Entry{"MS:1003089", Term::OtherCompression},  // truncation, delta prediction and zlib
    Entry{"MS:1003090", Term::OtherCompression},  // truncation, linear prediction and zlib
    Entry{"MS:1003780", Term::OtherCompression},  // zstd
    Entry{"MS:1003781", Term::OtherCompression},  // byte-shuffled zstd
    Entry{"MS:1003782", Term::OtherCompression},  // dictionary-encoded zstd
    Entry{"MS:1003783", Term::OtherCompression},  // MS-Numpress linear followed by zstd
    Entry{"MS:1003784", Term::OtherCompression},  // MS-Numpress pic followed by zstd
    Entry{"MS:1003785", Term::OtherCompression},  // MS-Numpress slof followed by zstd
    Entry{"MS:1003826", Term::OtherCompression},  // coordinate grid encoding
    Entry{"MS:4000025", Term::PrecursorIonCurrentChromatogram},
};

// The order is that of the text, which agrees with the numeric order because each accession has
// the prefix MS: and seven digits. A row put in the wrong place stops the build here instead of
// making the binary search miss terms.
static_assert(std::is_sorted(kTerms.begin(), kTerms.end(),
                             [](const Entry& a, const Entry& b) { return a.accession < b.accession; }));

}  // namespace

Term LookUpTerm(std::string_view accession) {
  const auto it = std::lower_bound(kTerms.begin(), kTerms.end(), accession,
                                   [](const Entry& e, std::string_view a) { return e.accession < a; });
  // lower_bound gives the first row not less than the accession, which need not equal it:
  // MS:1000129 lands on MS:1000235 and is Unknown. UO:0000010 sorts past the last row and gives
  // end(), which has to be ruled out before the row is read.
  return it != kTerms.end() && it->accession == accession ? it->term : Term::Unknown;
}

// A time multiplied by the result is in minutes: 90 seconds give 90 / 60 = 1.5, and 30000
// milliseconds give 0.5. The 0 for an unmatched unit is a mark, not a factor.
double MinutesPerUnit(std::string_view unit) {
  // The unit ontology's terms, and the vocabulary's own obsolete ones that
  // older files still name.
  if (unit == "UO:0000010" || unit == "MS:1000039") return 1.0 / 60.0;
  if (unit == "UO:0000031" || unit == "MS:1000038") return 1.0;
  if (unit == "UO:0000028") return 1.0 / 60000.0;
  return 0.0;
}

}  // namespace host::runs::mzml
