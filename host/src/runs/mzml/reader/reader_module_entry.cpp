// The entry of the host's mzML reader module, libquillet_mzml.so (see
// runs/mzml/reader_module.hpp): the reader's queries behind the host's
// table of them.
#include "runs/mzml/reader_module.hpp"

extern "C" __attribute__((visibility("default"))) const host::runs::mzml::ReaderModule* QuilletMzmlReader() {
  namespace mzml = host::runs::mzml;
  static constexpr mzml::ReaderModule kReader = {&mzml::ReadRunChromatogram, &mzml::ReadIonChromatograms,
                                                 &mzml::ReadSpectrumNear, &mzml::ReadRunSummary,
                                                 &mzml::ReadSpectraBetween};
  return &kReader;
}
