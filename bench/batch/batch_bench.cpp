// quillet-host batch against what it stands for.
//
// Cost per run: `batch -j 1` over K runs against the same K runs started
// one after another as bare `quillet-host run` processes with the same
// RUN$ and OUT$, in turns, a batch of each per round; the figure is the
// median of the rounds' ratios. The example batch macro, a peak report, on
// two kinds of run: the example mzML run (a real run's work), and a two-row
// peak table (little more than the host's start).
//
// Parallel runs: 8 runs of a macro that counts for about a second, with
// -j 1 and with -j 8; the figure is the median of the rounds' speed-ups.
// It needs 8 processors.
#include <sched.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.hpp"
#include "host_run.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kCostRounds = 7;
constexpr int kRunsPerBatch = 24;
constexpr double kCostLimit = 1.2;
constexpr int kParallelRounds = 3;
constexpr int kParallelRuns = 8;
constexpr double kSpeedUpLimit = 6.0;

struct Batch {
  std::vector<std::string> runs;  // full paths
  fs::path out;
};

std::string Stem(const fs::path& out, const std::string& run) { return (out / fs::path(run).stem()).string(); }

// The seconds of `batch -j JOBS` over the runs; negative when it failed.
double BatchSeconds(const fs::path& macro, const Batch& batch, int jobs) {
  std::vector<std::string> args = {QUILLET_HOST_PATH, "batch", macro.string()};
  args.insert(args.end(), batch.runs.begin(), batch.runs.end());
  args.insert(args.end(), {"-j", std::to_string(jobs), "--out", batch.out.string()});
  const bench::ChildRun run = bench::RunChild(args, true);
  return run.ok ? run.seconds : -1;
}

// The seconds of the same runs, one bare `quillet-host run` after another.
double BareSeconds(const fs::path& macro, const Batch& batch) {
  double total = 0;
  for (const std::string& run : batch.runs) {
    const bench::ChildRun one = bench::RunChild({QUILLET_HOST_PATH, "run", macro.string(), "--set", "RUN$=" + run,
                                                 "--set", "OUT$=" + Stem(batch.out, run)},
                                                true);
    if (!one.ok) return -1;
    total += one.seconds;
  }
  return total;
}

// Returns whether it is within its limit; false also when a run failed.
bool CostPerRun(const char* what, const fs::path& macro, const Batch& batch) {
  std::vector<double> ratios, batchTimes, bareTimes;
  for (int round = 0; round < kCostRounds; ++round) {
    const double b = BatchSeconds(macro, batch, 1);
    const double bare = BareSeconds(macro, batch);
    if (b < 0 || bare <= 0) {
      std::printf("%s: a run failed\n", what);
      return false;
    }
    batchTimes.push_back(b);
    bareTimes.push_back(bare);
    ratios.push_back(b / bare);
  }
  const double ratio = bench::Median(ratios);
  const bool within = ratio <= kCostLimit;
  std::printf("%s: %.2f ms a run in the batch, %.2f ms bare (medians of %d rounds of %d runs)\n", what,
              bench::Median(batchTimes) / kRunsPerBatch * 1e3, bench::Median(bareTimes) / kRunsPerBatch * 1e3,
              kCostRounds, kRunsPerBatch);
  std::printf("%-58s %10.2f (limit %.1f) %s\n", (std::string(what) + ": batch -j 1 / bare runs").c_str(), ratio,
              kCostLimit, within ? "OK" : "OVER");
  return within;
}

unsigned Processors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  return ::sched_getaffinity(0, sizeof set, &set) == 0 ? static_cast<unsigned>(CPU_COUNT(&set)) : 1;
}

// A count that takes a bare run about a second here.
long long CountForASecond(const fs::path& folder) {
  long long count = 200000;
  for (int tries = 0; tries < 6; ++tries) {
    const fs::path macro = folder / "calibrate.mac";
    bench::WriteTextFile(macro, "i = 0\nWHILE i < " + std::to_string(count) + "\n  i = i + 1\nENDWHILE\n");
    const bench::ChildRun run = bench::RunChild({QUILLET_HOST_PATH, "run", macro.string()}, true);
    if (!run.ok || run.seconds <= 0) return -1;
    if (run.seconds > 0.3) return static_cast<long long>(static_cast<double>(count) / run.seconds);
    count *= 4;
  }
  return count;
}

bool ParallelRuns(const fs::path& folder) {
  if (Processors() < 8) {
    std::printf("-j 8 against -j 1: skipped, %u processors here (it needs 8)\n", Processors());
    return true;
  }
  const long long count = CountForASecond(folder);
  if (count < 0) {
    std::printf("-j 8 against -j 1: the counting macro failed\n");
    return false;
  }
  const fs::path macro = folder / "count.mac";
  bench::WriteTextFile(macro, "i = 0\nWHILE i < " + std::to_string(count) + "\n  i = i + 1\nENDWHILE\n");
  Batch batch;
  batch.out = folder / "out-count";
  for (int i = 1; i <= kParallelRuns; ++i) {
    batch.runs.push_back((folder / ("count-" + std::to_string(i) + ".csv")).string());
    bench::WriteTextFile(batch.runs.back(), "");
  }
  std::vector<double> speedUps, one, eight;
  for (int round = 0; round < kParallelRounds; ++round) {
    const double serial = BatchSeconds(macro, batch, 1);
    const double parallel = BatchSeconds(macro, batch, 8);
    if (serial < 0 || parallel <= 0) {
      std::printf("-j 8 against -j 1: a run failed\n");
      return false;
    }
    one.push_back(serial);
    eight.push_back(parallel);
    speedUps.push_back(serial / parallel);
  }
  const double speedUp = bench::Median(speedUps);
  const bool within = speedUp >= kSpeedUpLimit;
  std::printf("%d runs of %.2f s: -j 1 %.2f s, -j 8 %.2f s (medians of %d rounds, %u processors)\n", kParallelRuns,
              bench::Median(one) / kParallelRuns, bench::Median(one), bench::Median(eight), kParallelRounds,
              Processors());
  std::printf("%-58s %10.2f (limit %.1f, at least) %s\n", "-j 1 / -j 8, runs of about a second", speedUp,
              kSpeedUpLimit, within ? "OK" : "OVER");
  return within;
}

}  // namespace

int main() {
  const fs::path folder = fs::temp_directory_path() / "quillet-batch-bench";
  fs::remove_all(folder);
  fs::create_directories(folder / "runs");
  const fs::path macro = QUILLET_BATCH_MACRO;
  Batch real, small;
  real.out = folder / "out-real";
  small.out = folder / "out-small";
  for (int i = 1; i <= kRunsPerBatch; ++i) {
    const fs::path run = folder / "runs" / ("run-" + std::to_string(i) + ".mzML");
    fs::create_symlink(QUILLET_EXAMPLE_RUN, run);
    real.runs.push_back(run.string());
    const fs::path table = folder / "runs" / ("table-" + std::to_string(i) + ".csv");
    bench::WriteTextFile(table, "rt_min,area,abundance\n1.0,150.5,20\n2.0,300,45.5\n");
    small.runs.push_back(table.string());
  }
  bool ok = CostPerRun("the example mzML run's peak report", macro, real);
  ok = CostPerRun("a two-row peak table's report", macro, small) && ok;
  ok = ParallelRuns(folder) && ok;
  fs::remove_all(folder);
  return ok ? 0 : 1;
}
