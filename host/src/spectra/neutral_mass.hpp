#pragma once
// A neutral mass found in a spectrum, with the charge states its ions
// were seen in.
namespace host::spectra {

struct NeutralMass {
  double mass;       // Da
  double abundance;  // the sum of its ions' abundances
  int chargeLow;
  int chargeHigh;
};

}  // namespace host::spectra
