// The TIC of a 250 MB profile run summed from its spectra, by our reader
// (mzml_tic, as LOADCGRAM reads a run without a stored TIC) and by
// ProteoWizard's (mzml_pwiz_peer: every spectrum read with its arrays
// decoded), each in a process of its own, in turns over a few rounds; then
// our reader on a run 4 times as large. Limits: ours at most pwizlite's
// time at the median; our peak memory under 100 MB; the 4 times larger run
// at most 4.5 times the time. The runs are written once into bench-data/
// of the build (about 1.25 GB) and kept for later runs. Exit status 1 when
// a limit is missed.
#include <cstdio>
#include <filesystem>

#include "profile_runs.hpp"

namespace {

namespace fs = std::filesystem;
using namespace mzml_bench;

constexpr int kRounds = 3;

}  // namespace

int main() {
  const std::size_t scans = ScansFor(kLargeRunMegabytes, kLargeRunPoints);
  const fs::path one = Prepare(scans, kLargeRunPoints);
  const fs::path four = Prepare(4 * scans, kLargeRunPoints);
  std::printf("   run: %s, %.0f MB, %zu profile spectra of %zu points (64-bit m/z, 32-bit intensities, zlib)\n",
              one.filename().c_str(), static_cast<double>(fs::file_size(one)) / kMegabyte, scans, kLargeRunPoints);

  Series ours, peer, oursFour;
#ifdef MZML_BENCH_PEER
  const bool havePeer = true;
#else
  const bool havePeer = false;
#endif
  for (int round = 0; round < kRounds; ++round) {
    if (!ours.Add(Run({MZML_BENCH_OURS, one.string()}))) return std::puts("mzml_tic failed"), 1;
#ifdef MZML_BENCH_PEER
    if (!peer.Add(Run({MZML_BENCH_PEER, one.string()}))) return std::puts("mzml_pwiz_peer failed"), 1;
#endif
    if (!oursFour.Add(Run({MZML_BENCH_OURS, four.string()}))) return std::puts("mzml_tic failed on the larger run"), 1;
  }
  bool ok = true;
  Show("ours", ours);
  const bool memory = std::max(ours.peak(), oursFour.peak()) < 100;
  ok = ok && memory;
  if (havePeer) {
    Show("pwizlite", peer);
    const bool same = Same(peer.last, ours.last);
    std::printf("   the same TIC: %zu points, sum %.6g (pwizlite %.6g)   %s\n", ours.last.count, ours.last.sum,
                peer.last.sum, same ? "OK" : "DIFFERENT");
    const double ratio = ours.median() / peer.median();
    std::printf("   ours / pwizlite at the median: %.2f   limit 1.00   %s\n", ratio, Verdict(ratio <= 1.0));
    ok = ok && same && ratio <= 1.0;
  } else {
    std::printf("   pwizlite: not installed (Debian: libpwizlite-dev); our reader timed alone\n");
  }
  Show("ours, 4 times the run", oursFour);
  const double growth = oursFour.median() / ours.median();
  std::printf("   4 times the run / the run at the median: %.2f   limit 4.50   %s\n", growth, Verdict(growth <= 4.5));
  std::printf("   our peak memory: %.1f MB   limit 100 MB   %s\n", std::max(ours.peak(), oursFour.peak()),
              Verdict(memory));
  ok = ok && growth <= 4.5;
  return ok ? 0 : 1;
}
