#pragma once
// The terms of the PSI-MS controlled vocabulary (and the unit ontology)
// that the reader acts on, looked up by accession.
#include <string_view>

namespace host::runs::mzml {

enum class Term {
  Unknown,
  MsLevel,             // MS:1000511
  Ms1Spectrum,         // MS:1000579
  CentroidSpectrum,    // MS:1000127
  ProfileSpectrum,     // MS:1000128
  ScanStartTime,       // MS:1000016
  RadiationSpectrum,   // MS:1000804 electromagnetic radiation spectrum
  AbsorptionSpectrum,  // MS:1000806
  // The kinds of chromatogram (children of MS:1000626 chromatogram type).
  TotalIonChromatogram,                       // MS:1000235
  BasePeakChromatogram,                       // MS:1000628
  SelectedIonCurrentChromatogram,             // MS:1000627
  SelectedIonMonitoringChromatogram,          // MS:1001472
  SelectedReactionMonitoringChromatogram,     // MS:1001473
  ConsecutiveReactionMonitoringChromatogram,  // MS:1001474 (obsolete, still written)
  PrecursorIonCurrentChromatogram,            // MS:4000025
  IonCurrentChromatogram,                     // MS:1000810
  RadiationChromatogram,                      // MS:1000811 electromagnetic radiation chromatogram
  AbsorptionChromatogram,                     // MS:1000812
  EmissionChromatogram,                       // MS:1000813
  TemperatureChromatogram,                    // MS:1002715
  PressureChromatogram,                       // MS:1003019
  FlowRateChromatogram,                       // MS:1003020
  MzArray,                                    // MS:1000514
  IntensityArray,                             // MS:1000515
  TimeArray,                                  // MS:1000595
  PressureArray,                              // MS:1000821
  FlowRateArray,                              // MS:1000820
  TemperatureArray,                           // MS:1000822
  WavelengthArray,                            // MS:1000617
  Float32,                                    // MS:1000521
  Float64,                                    // MS:1000523
  OtherDataType,                              // 16-bit float, 32- and 64-bit integers, null-terminated text
  NoCompression,                              // MS:1000576
  Zlib,                                       // MS:1000574
  NumpressLinear,                             // MS:1002312
  NumpressPic,                                // MS:1002313
  NumpressSlof,                               // MS:1002314
  NumpressLinearZlib,                         // MS:1002746
  NumpressPicZlib,                            // MS:1002747
  NumpressSlofZlib,                           // MS:1002748
  OtherCompression,                           // the other kinds of "binary data compression type" (MS:1000572)
};

Term LookUpTerm(std::string_view accession);

// Minutes per unit of a time unit's accession (second, minute,
// millisecond), 0 for any other unit.
double MinutesPerUnit(std::string_view unitAccession);

}  // namespace host::runs::mzml
