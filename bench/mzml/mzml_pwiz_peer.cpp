// mzml_pwiz_peer FILE: the same TIC by ProteoWizard's reader: every
// spectrum read with its binary data decoded, the MS1 spectra's
// intensities summed. Prints what mzml_tic prints.
#include <chrono>
#include <cstdio>
#include <exception>

#include <pwiz/data/msdata/MSDataFile.hpp>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mzml_pwiz_peer FILE\n");
    return 2;
  }
  try {
    const auto start = std::chrono::steady_clock::now();
    pwiz::msdata::MSDataFile file(argv[1]);
    const auto& spectra = file.run.spectrumListPtr;
    std::size_t points = 0;
    double sum = 0;
    for (std::size_t i = 0; i < spectra->size(); ++i) {
      const auto spectrum = spectra->spectrum(i, true);
      if (spectrum->cvParam(pwiz::cv::MS_ms_level).valueAs<int>() != 1) continue;
      ++points;
      for (const double v : spectrum->getIntensityArray()->data) sum += v;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu %.17g %.6f\n", points, sum, seconds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
