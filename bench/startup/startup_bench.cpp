// Start-up: `quillet-host run` of an empty macro (the plug-in loaded,
// started, its commands registered and stopped again) against `lua5.4 -e ''`,
// each started as a whole program by fork and exec. Taken in turns, a batch
// of each per round; the figure is the median of the rounds' ratios of
// their mean times.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "host_run.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kRounds = 15;
constexpr int kRunsPerRound = 20;
constexpr double kLimit = 2.0;

// The mean time of a run of `args` over a batch; negative when one failed.
double MeanSeconds(const std::vector<std::string>& args) {
  double total = 0;
  for (int i = 0; i < kRunsPerRound; ++i) {
    const bench::ChildRun run = bench::RunChild(args);
    if (!run.ok) return -1;
    total += run.seconds;
  }
  return total / kRunsPerRound;
}

}  // namespace

int main() {
  const fs::path folder = fs::temp_directory_path() / "quillet-startup-bench";
  fs::create_directories(folder);
  const fs::path macro = folder / "empty.mac";
  if (!bench::WriteTextFile(macro, "")) return 1;
  const std::vector<std::string> host = {QUILLET_HOST_PATH, "run", macro.string()};
  const std::vector<std::string> lua = {"lua5.4", "-e", ""};

  std::vector<double> ratios, hostTimes, luaTimes;
  for (int round = 0; round < kRounds; ++round) {
    const double h = MeanSeconds(host);
    const double l = MeanSeconds(lua);
    if (h < 0 || l <= 0) {
      std::printf("quillet-host or lua5.4 failed; scripts/bench installs lua5.4 (scripts/packages/benchmarks.txt)\n");
      return 1;
    }
    hostTimes.push_back(h);
    luaTimes.push_back(l);
    ratios.push_back(h / l);
  }
  fs::remove_all(folder);
  const double ratio = bench::Median(ratios);
  const bool within = ratio <= kLimit;
  std::printf("quillet-host run of an empty macro: %.2f ms; lua5.4 -e '': %.2f ms (medians)\n",
              bench::Median(hostTimes) * 1e3, bench::Median(luaTimes) * 1e3);
  std::printf("%-58s %10.2f (limit %.1f) %s\n", "empty macro / lua5.4 -e ''", ratio, kLimit, within ? "OK" : "OVER");
  return within ? 0 : 1;
}
