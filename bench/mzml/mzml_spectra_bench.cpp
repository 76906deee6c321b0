// Fifty LOADMS on one run: the spectrum nearest each of fifty times of a
// 465 MB run of 18,000 profile spectra, by our reader (mzml_spectra, as
// LOADMS reads them one after another in a macro's run, the run's catalog
// read once) and by ProteoWizard's (mzml_pwiz_spectra: the headers read
// once for their times, then the fifty spectra with their arrays), each in
// a process of its own, in turns over a few rounds, their outputs compared
// first. Limits: ours at most pwizlite's time at the median; our peak
// memory under 100 MB. The run is written once into bench-data/ of the
// build and kept. Exit status 1 when a limit is missed.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "profile_runs.hpp"

namespace {

namespace fs = std::filesystem;
using namespace mzml_bench;

constexpr int kRounds = 5;
constexpr std::size_t kScans = 18000;
constexpr std::size_t kPoints = 5000;
constexpr int kSpectra = 50;

}  // namespace

int main() {
  const fs::path run = Prepare(kScans, kPoints);
  std::printf("   run: %s, %.0f MB, %zu profile spectra of %zu points (64-bit m/z, 32-bit intensities, zlib)\n",
              run.filename().c_str(), static_cast<double>(fs::file_size(run)) / kMegabyte, kScans, kPoints);
  // Fifty times spread over the run, none on a scan.
  std::vector<std::string> times;
  const double last = ProfileRun::MinutesOf(kScans - 1);
  for (int k = 0; k < kSpectra; ++k) times.push_back(std::to_string(last * (k + 0.37) / kSpectra));
  std::vector<std::string> ours = {MZML_BENCH_SPECTRA, run.string()};
  ours.insert(ours.end(), times.begin(), times.end());
#ifdef MZML_BENCH_PWIZ_SPECTRA
  std::vector<std::string> peer = {MZML_BENCH_PWIZ_SPECTRA, run.string()};
  peer.insert(peer.end(), times.begin(), times.end());
#endif
  Series mine, theirs;
  for (int round = 0; round < kRounds; ++round) {
    if (!mine.Add(Run(ours))) return std::puts("mzml_spectra failed"), 1;
#ifdef MZML_BENCH_PWIZ_SPECTRA
    if (!theirs.Add(Run(peer))) return std::puts("mzml_pwiz_spectra failed"), 1;
#endif
  }
  bool ok = mine.peak() < 100;
  Show("ours, 50 LOADMS", mine);
#ifdef MZML_BENCH_PWIZ_SPECTRA
  Show("pwizlite, 50 spectra", theirs);
  const bool same = Same(mine.last, theirs.last);
  std::printf("   the same spectra: %zu, intensities summing to %.6g (pwizlite %.6g)   %s\n", mine.last.count,
              mine.last.sum, theirs.last.sum, same ? "OK" : "DIFFERENT");
  const double ratio = mine.median() / theirs.median();
  std::printf("   ours / pwizlite at the median: %.2f   limit 1.00   %s\n", ratio, Verdict(ratio <= 1.0));
  ok = ok && same && ratio <= 1.0;
#else
  std::printf("   pwizlite: not installed (Debian: libpwizlite-dev); our reader timed alone\n");
#endif
  std::printf("   our peak memory: %.1f MB   limit 100 MB   %s\n", mine.peak(), Verdict(mine.peak() < 100));
  return ok ? 0 : 1;
}
