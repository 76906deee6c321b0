// mzml_spectra FILE MINUTES...: the spectrum nearest each time, as LOADMS
// takes it (through the mzML source, the run's catalog kept from one to the
// next as a macro's run keeps it, each profile centroided). Prints the
// number of spectra, the sum of their intensities (the profiles kept for
// their plots) and the seconds it took.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <variant>

#include "run_request.hpp"
#include "runs/run_sources.hpp"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: mzml_spectra FILE MINUTES...\n");
    return 2;
  }
  namespace runs = host::runs;
  const auto start = std::chrono::steady_clock::now();
  runs::RunMemory memory;
  const runs::RunRequest request = mzml_bench::RequestFor(argv[1], "LOADMS", memory);
  std::size_t count = 0;
  double sum = 0;
  for (int i = 2; i < argc; ++i) {
    runs::SpectrumAsk ask;
    ask.at = std::strtod(argv[i], nullptr);
    runs::Loaded loaded = runs::MzmlRuns().Spectrum(request, ask);
    if (auto* refusal = std::get_if<std::string>(&loaded)) {
      std::fprintf(stderr, "%s\n", refusal->c_str());
      return 1;
    }
    const host::DataSet& set = std::get<runs::LoadedSet>(loaded).set;
    if (!set.trace) {
      std::fprintf(stderr, "%s: the spectrum at %s min kept no profile\n", argv[1], argv[i]);
      return 1;
    }
    ++count;
    for (const double v : set.trace->intensities) sum += v;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%zu %.17g %.6f\n", count, sum, seconds);
  return 0;
}
