#pragma once
// The parameters of charge-state deconvolution (charge_deconvolution.hpp),
// each declared once in the table of deconvolution_parameters.cpp. The
// first three are DECONVOLVE's optional arguments, in its order.
#include <span>

#include "spectra/parameter_table.hpp"

namespace host::spectra {

struct DeconvolutionSettings {
  DeconvolutionSettings();      // every parameter at its default
  double massLow = 0;           // Da
  double massHigh = 0;          // Da
  int chargeHigh = 0;           // the highest charge of a ladder
  double tolerance = 0;         // m/z: how far a charge state may lie from where its mass puts it
  int leastStates = 0;          // consecutive charge states a ladder needs
  double floorPercent = 0;      // of the largest mass's abundance
  double isotopeTolerance = 0;  // m/z
  int isotopeChargeHigh = 0;    // the highest charge told by resolved isotopes
};

using DeconvolutionParameter = Parameter<DeconvolutionSettings>;

// Every parameter; DECONVOLVE takes the first three (after the spectrum
// and the variable) in this order.
std::span<const DeconvolutionParameter> DeconvolutionParameters();
inline constexpr std::size_t kDeconvolveArguments = 3;

// The mass of a proton and the spacing of the isotopes (13C - 12C), in Da.
inline constexpr double kProtonMass = 1.007276;
inline constexpr double kIsotopeSpacing = 1.003355;

}  // namespace host::spectra
