// mzml_tic FILE: the total-ion chromatogram of an mzML run summed from its
// MS1 spectra by the host's reader, as LOADCGRAM reads one without a stored
// TIC. Prints the number of points, the sum of the TIC and the seconds the
// read took.
#include <chrono>
#include <cstdio>
#include <memory>
#include <variant>

#include "runs/mzml/reader/run_queries.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: mzml_tic FILE\n");
    return 2;
  }
  namespace mzml = host::runs::mzml;
  namespace runs = host::runs;
  const auto start = std::chrono::steady_clock::now();
  auto opened = mzml::RunBytes::OpenFile(argv[1]);
  if (auto* reason = std::get_if<std::string>(&opened)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], reason->c_str());
    return 1;
  }
  auto tic = mzml::ReadRunChromatogram(*std::get<std::unique_ptr<mzml::RunBytes>>(opened),
                                       runs::ChromatogramChoice::TotalIon());
  if (auto* reason = std::get_if<std::string>(&tic)) {
    std::fprintf(stderr, "%s: %s\n", argv[1], reason->c_str());
    return 1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto& trace = std::get<runs::RunTrace>(tic);
  double sum = 0;
  for (const double v : trace.intensities) sum += v;
  std::printf("%zu %.17g %.6f\n", trace.minutes.size(), sum, seconds);
  return 0;
}
