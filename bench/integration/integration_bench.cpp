// The integrator on a long trace, in one figure: a 60-minute trace sampled
// every 3.6 ms (1e6 points) with 40 peaks 2 to 6 s wide at half height,
// white noise on a drifting baseline, integrated with the default settings,
// against scipy's find_peaks on the same trace with the same least
// prominence (S/N 3: 9 noise deviations; Python 3 with scipy,
// /usr/bin/python3 or $BENCH_PYTHON; its own time of the call). Limit 0.1 at
// the median of rounds measured in turns.
//
// The outputs are compared first: the integrator must find every peak, each
// area within 2 % of the truth, and find_peaks as many peaks. Exit status 1
// when they differ, a limit is missed or the peer cannot be run.
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "integration/chromatogram_integration.hpp"
#include "trace_data.hpp"

namespace {

namespace fs = std::filesystem;
namespace integration = host::integration;
using Clock = std::chrono::steady_clock;
constexpr int kRounds = 5;
constexpr double kStepSeconds = 0.0036;
constexpr std::size_t kPoints = 1'000'000;
constexpr int kPeaks = 40;
constexpr double kNoise = 100;

struct Truth {
  double apexMinutes, sigmaSeconds, height;
  double Area() const { return height * sigmaSeconds * std::sqrt(2 * M_PI); }
};

host::PlotTrace MakeTrace(std::vector<Truth>& truth) {
  std::mt19937 random(42);
  std::normal_distribution<double> white(0, kNoise);
  std::uniform_real_distribution<double> share(0, 1);
  for (int k = 0; k < kPeaks; ++k) {
    const double width = 2 + 4 * share(random);  // seconds at half height
    truth.push_back({(40 + 85.0 * k) / 60, width / 2.3548, (20 + 180 * share(random)) * 3 * kNoise});
  }
  host::PlotTrace trace;
  trace.times.resize(kPoints);
  trace.intensities.resize(kPoints);
  for (std::size_t i = 0; i < kPoints; ++i) {
    const double seconds = static_cast<double>(i) * kStepSeconds;
    double y = 1000 + 0.1 * seconds + white(random);
    for (const Truth& t : truth) {
      const double z = (seconds - t.apexMinutes * 60) / t.sigmaSeconds;
      if (std::fabs(z) < 12) y += t.height * std::exp(-0.5 * z * z);
    }
    trace.times[i] = seconds / 60;
    trace.intensities[i] = y;
  }
  return trace;
}

}  // namespace

int main() {
  const fs::path folder = fs::temp_directory_path() / ("integration-bench-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const char* peer = std::getenv("BENCH_PYTHON");
  const std::string python = peer != nullptr && *peer != '\0' ? peer : "/usr/bin/python3";
  std::vector<Truth> truth;
  const host::PlotTrace trace = MakeTrace(truth);
  const fs::path raw = folder / "trace.raw";
  if (!bench::WriteTraceRaw(raw.string(), trace)) return 1;
  const std::string prominence = std::to_string(9 * kNoise);

  bool ok = true;
  std::vector<double> ratios, ours;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = Clock::now();
    const integration::Integration found = integration::IntegrateChromatogram(trace.times, trace.intensities, {});
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    const bench::ChildRun run =
        bench::RunChild({python, BENCH_SOURCE_DIR "/find_peaks_peer.py", raw.string(), prominence});
    double peerSeconds = 0;
    int peerPeaks = 0;
    if (!run.ok || std::sscanf(run.out.c_str(), "%lf %d", &peerSeconds, &peerPeaks) != 2 || !(peerSeconds > 0)) {
      std::printf("find_peaks (%s) failed; scripts/bench installs python3-scipy\n", python.c_str());
      return 1;
    }
    if (round == 0) {
      // The outputs first: every true peak found, its area within 2 %.
      double worst = 0;
      int matched = 0;
      for (const Truth& t : truth) {
        for (const auto& p : found.peaks) {
          if (std::fabs(p.apexMinutes - t.apexMinutes) * 60 < t.sigmaSeconds) {
            ++matched;
            worst = std::max(worst, std::fabs(p.area / t.Area() - 1));
          }
        }
      }
      std::printf(
          "%zu points, %d peaks: the integrator finds %zu (%d at the true apexes, the largest area error "
          "%.2f %%), find_peaks %d\n",
          kPoints, kPeaks, found.peaks.size(), matched, worst * 100, peerPeaks);
      if (found.peaks.size() != truth.size() || matched != kPeaks || worst > 0.02 || peerPeaks != kPeaks) {
        std::printf("the outputs differ\n");
        ok = false;
      }
    }
    ours.push_back(seconds);
    ratios.push_back(seconds / peerSeconds);
  }
  const double ratio = bench::Median(ratios);
  std::printf("IntegrateChromatogram of 1e6 points: %.1f ms\n", bench::Median(ours) * 1e3);
  const bool within = ratio <= 0.1;
  std::printf("%-58s %10.3fx (limit 0.1) %s\n", "integration of 1e6 points / scipy's find_peaks", ratio,
              within ? "OK" : "OVER");
  fs::remove_all(folder);
  return ok && within ? 0 : 1;
}
