// mzml_pwiz_xics FILE TOLERANCE MZ...: the same extracted-ion chromatograms
// by ProteoWizard's reader in one pass: every spectrum read with its arrays
// decoded, and of each MS1 spectrum the intensities within each window
// summed (the window found by binary search in its ascending m/z). Prints
// what mzml_xics prints.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include <pwiz/data/msdata/MSDataFile.hpp>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: mzml_pwiz_xics FILE TOLERANCE MZ...\n");
    return 2;
  }
  try {
    const auto start = std::chrono::steady_clock::now();
    const double tolerance = std::strtod(argv[2], nullptr);
    std::vector<double> targets;
    for (int i = 3; i < argc; ++i) targets.push_back(std::strtod(argv[i], nullptr));
    std::vector<std::vector<double>> traces(targets.size());
    pwiz::msdata::MSDataFile file(argv[1]);
    const auto& spectra = file.run.spectrumListPtr;
    for (std::size_t i = 0; i < spectra->size(); ++i) {
      const auto spectrum = spectra->spectrum(i, true);
      if (spectrum->cvParam(pwiz::cv::MS_ms_level).valueAs<int>() != 1) continue;
      const std::vector<double>& mz = spectrum->getMZArray()->data;
      const std::vector<double>& values = spectrum->getIntensityArray()->data;
      for (std::size_t t = 0; t < targets.size(); ++t) {
        const auto first = std::lower_bound(mz.begin(), mz.end(), targets[t] - tolerance);
        const auto last = std::upper_bound(first, mz.end(), targets[t] + tolerance);
        double sum = 0;
        for (auto k = first; k != last; ++k) sum += values[static_cast<std::size_t>(k - mz.begin())];
        traces[t].push_back(sum);
      }
    }
    double sum = 0;
    for (const auto& trace : traces) {
      for (const double v : trace) sum += v;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu %.17g %.6f\n", targets.size(), sum, seconds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
