// Many XICs of one run in one pass: twenty extracted-ion chromatograms of
// the 250 MB profile run (mzml_bench's) by our reader in one read
// (mzml_xics, as the list form of LOADXIC reads them), one by our reader,
// and the same twenty and one by ProteoWizard's in one pass
// (mzml_pwiz_xics), each in a process of its own, in turns over a few
// rounds, their outputs compared first; and, once, the twenty as twenty
// reads of one each, as twenty LOADXIC made them before. Limits: the twenty
// at most 1.5 times the one; the twenty at most 0.9 times pwizlite's twenty;
// the one at most 0.85 times pwizlite's one; our peak memory under 100 MB.
// Exit status 1 when a limit is missed.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "profile_runs.hpp"

namespace {

namespace fs = std::filesystem;
using namespace mzml_bench;

constexpr int kRounds = 3;
constexpr int kTargets = 20;
constexpr const char* kTolerance = "0.01";

std::vector<std::string> Command(const char* program, const fs::path& run, const std::vector<std::string>& mzs) {
  std::vector<std::string> args = {program, run.string(), kTolerance};
  args.insert(args.end(), mzs.begin(), mzs.end());
  return args;
}

}  // namespace

int main() {
  const fs::path run = Prepare(ScansFor(kLargeRunMegabytes, kLargeRunPoints), kLargeRunPoints);
  std::printf("   run: %s, %.0f MB, profile spectra of %zu points; %d targets, m/z 183.75 to 1466.25 +- %s\n",
              run.filename().c_str(), static_cast<double>(fs::file_size(run)) / kMegabyte, kLargeRunPoints, kTargets,
              kTolerance);
  std::vector<std::string> twenty;
  for (int k = 0; k < kTargets; ++k) twenty.push_back(std::to_string(150 + (k + 0.5) * 1350.0 / kTargets));
  const std::vector<std::string> one = {twenty[9]};
  Series ours20, ours1, peer20, peer1;
  for (int round = 0; round < kRounds; ++round) {
    if (!ours20.Add(Run(Command(MZML_BENCH_XICS, run, twenty)))) return std::puts("mzml_xics failed"), 1;
    if (!ours1.Add(Run(Command(MZML_BENCH_XICS, run, one)))) return std::puts("mzml_xics failed"), 1;
#ifdef MZML_BENCH_PWIZ_XICS
    if (!peer20.Add(Run(Command(MZML_BENCH_PWIZ_XICS, run, twenty)))) return std::puts("mzml_pwiz_xics failed"), 1;
    if (!peer1.Add(Run(Command(MZML_BENCH_PWIZ_XICS, run, one)))) return std::puts("mzml_pwiz_xics failed"), 1;
#endif
  }
  // Once: the twenty as twenty reads, as twenty LOADXIC of one each made them.
  double separate = 0;
  for (const std::string& mz : twenty) {
    const Measured m = Run(Command(MZML_BENCH_XICS, run, {mz}));
    if (!m.ok) return std::puts("mzml_xics failed"), 1;
    separate += m.seconds;
  }
  Show("ours, 20 in one read", ours20);
  Show("ours, 1", ours1);
  std::printf("   ours, 20 reads of 1      %7.3f s (once)\n", separate);
  const double many = ours20.median() / ours1.median();
  std::printf("   20 in one read / 1 at the median: %.2f   limit 1.50   %s\n", many, Verdict(many <= 1.5));
  bool ok = many <= 1.5 && ours20.peak() < 100;
#ifdef MZML_BENCH_PWIZ_XICS
  Show("pwizlite, 20 in one pass", peer20);
  Show("pwizlite, 1", peer1);
  const bool same = Same(ours20.last, peer20.last) && Same(ours1.last, peer1.last);
  std::printf("   the same XICs: 20 summing to %.6g (pwizlite %.6g), 1 to %.6g (pwizlite %.6g)   %s\n", ours20.last.sum,
              peer20.last.sum, ours1.last.sum, peer1.last.sum, same ? "OK" : "DIFFERENT");
  const double twentyRatio = ours20.median() / peer20.median();
  const double oneRatio = ours1.median() / peer1.median();
  std::printf("   ours / pwizlite, 20: %.2f   limit 0.90   %s\n", twentyRatio, Verdict(twentyRatio <= 0.9));
  std::printf("   ours / pwizlite, 1: %.2f   limit 0.85   %s\n", oneRatio, Verdict(oneRatio <= 0.85));
  ok = ok && same && twentyRatio <= 0.9 && oneRatio <= 0.85;
#else
  std::printf("   pwizlite: not installed (Debian: libpwizlite-dev); our reader timed alone\n");
#endif
  std::printf("   our peak memory, 20: %.1f MB   limit 100 MB   %s\n", ours20.peak(), Verdict(ours20.peak() < 100));
  return ok ? 0 : 1;
}
