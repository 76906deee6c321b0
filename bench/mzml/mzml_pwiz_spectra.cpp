// mzml_pwiz_spectra FILE MINUTES...: the spectrum nearest each time by
// ProteoWizard's reader, as a program using it finds one: each spectrum's
// header read once for its time and MS level (pwizlite keeps no times),
// then for each time the nearest MS1 spectrum (the earlier on a tie) read
// with its binary data. Prints what mzml_spectra prints.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include <pwiz/data/msdata/MSDataFile.hpp>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: mzml_pwiz_spectra FILE MINUTES...\n");
    return 2;
  }
  try {
    const auto start = std::chrono::steady_clock::now();
    pwiz::msdata::MSDataFile file(argv[1]);
    const auto& spectra = file.run.spectrumListPtr;
    std::vector<double> times;
    std::vector<std::size_t> ms1;
    for (std::size_t i = 0; i < spectra->size(); ++i) {
      const auto header = spectra->spectrum(i, false);
      if (header->cvParam(pwiz::cv::MS_ms_level).valueAs<int>() != 1 || header->scanList.scans.empty()) continue;
      ms1.push_back(i);
      times.push_back(header->scanList.scans[0].cvParam(pwiz::cv::MS_scan_start_time).timeInSeconds() / 60);
    }
    std::size_t count = 0;
    double sum = 0;
    for (int a = 2; a < argc; ++a) {
      const double minutes = std::strtod(argv[a], nullptr);
      std::size_t best = 0;
      for (std::size_t k = 1; k < times.size(); ++k) {
        const double d = std::fabs(times[k] - minutes), b = std::fabs(times[best] - minutes);
        if (d < b || (d == b && times[k] < times[best])) best = k;
      }
      const auto spectrum = spectra->spectrum(ms1[best], true);
      ++count;
      for (const double v : spectrum->getIntensityArray()->data) sum += v;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%zu %.17g %.6f\n", count, sum, seconds);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
    return 1;
  }
  return 0;
}
