// mzml_xics FILE TOLERANCE MZ...: the extracted-ion chromatogram of each m/z
// (± the tolerance) as LOADXIC makes them (through the mzML source, all in
// one read of the run, each integrated). Prints the number of
// chromatograms, the sum of all their points and the seconds it took.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <variant>
#include <vector>

#include "run_request.hpp"
#include "runs/run_sources.hpp"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: mzml_xics FILE TOLERANCE MZ...\n");
    return 2;
  }
  namespace runs = host::runs;
  const auto start = std::chrono::steady_clock::now();
  const double tolerance = std::strtod(argv[2], nullptr);
  std::vector<runs::IonWindow> windows;
  for (int i = 3; i < argc; ++i) windows.push_back({std::strtod(argv[i], nullptr), tolerance});
  runs::RunMemory memory;
  const runs::RunRequest request = mzml_bench::RequestFor(argv[1], "LOADXIC", memory);
  auto read = runs::MzmlRuns().IonChromatograms(request, windows);
  if (auto* refusal = std::get_if<std::string>(&read)) {
    std::fprintf(stderr, "%s\n", refusal->c_str());
    return 1;
  }
  double sum = 0;
  for (const runs::LoadedSet& set : std::get<std::vector<runs::LoadedSet>>(read)) {
    for (const double v : set.set.trace->intensities) sum += v;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu %.17g %.6f\n", windows.size(), sum, seconds);
  return 0;
}
