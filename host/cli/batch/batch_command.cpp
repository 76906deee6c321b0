/*
 * Runs one macro over many runs and turns the outcomes into a summary and an exit status. The
 * parsed options become an output folder, a list of runs and the pool settings, in that order, and
 * a step that fails ends the command with a message on stderr and status 2. The runs then go to
 * the local pool or to Slurm; both give a PoolResult, so the summary is made the same way for
 * either.
 */
#include "batch/batch_command.hpp"

#include <sched.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>

#include "batch/batch_options.hpp"
#include "batch/batch_summary.hpp"
#include "batch/progress.hpp"
#include "batch/run_pool.hpp"
#include "batch/slurm_batch.hpp"
#include "cli_options.hpp"
#include "platform/shown_text.hpp"

namespace quillet_host::batch {
namespace {

namespace fs = std::filesystem;

constexpr int kExitUnusable = 2;

// The processors this process may run on (fewer than the machine's where
// it is confined to some).
unsigned Processors() {
  // sched_getaffinity fails when cpu_set_t is too small for the kernel's mask, as on a very large
  // machine; the count of online processors is used then, and 1 if that is unknown too.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) {
    return static_cast<unsigned>(CPU_COUNT(&set));
  }
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<unsigned>(online) : 1;
}

int Refuse(const std::string& text) {
  std::cerr << "quillet-host: batch: " << platform::ShownText(text) << '\n';
  return kExitUnusable;
}

}  // namespace

int RunBatchCommand(const std::vector<std::string>& args) {
  auto parsed = ParseBatchCommandLine(args);
  if (auto* error = std::get_if<BatchUsageError>(&parsed)) {
    std::cerr << "quillet-host: batch: " << error->message << "; see quillet-host --help\n";
    return kExitUnusable;
  }
  const BatchOptions& options = std::get<BatchOptions>(parsed);
  if (options.help) {
    std::cout << kUsageText << kBatchUsageText;
    return 0;
  }
  const auto begin = std::chrono::steady_clock::now();
  std::error_code ec;
  const fs::path outFolder = fs::absolute(options.outFolder, ec).lexically_normal();
  if (ec) return Refuse("--out " + options.outFolder + ": " + ec.message());
  const fs::path logFolder = outFolder / "logs";
  // Making the logs folder also makes the output folder above it, so both exist before a run is
  // collected or started.
  fs::create_directories(logFolder, ec);
  if (ec || !fs::is_directory(logFolder, ec)) {
    return Refuse("cannot make the folder " + logFolder.string() + ": " + (ec ? ec.message() : "not a folder"));
  }
  auto collected = CollectRuns(options.runs, options.runList, outFolder);
  if (auto* error = std::get_if<std::string>(&collected)) return Refuse(*error);
  const std::vector<BatchRun>& runs = std::get<std::vector<BatchRun>>(collected);

  PoolSettings settings;
  // -j takes 1 to 4096, so 0 can only mean that none was given.
  settings.jobs = options.jobs != 0 ? options.jobs : Processors();
  settings.graceSeconds = options.graceSeconds;
  // The link leads to the program now running, so the runs use this same program whatever the
  // search path says.
  settings.host = fs::read_symlink("/proc/self/exe", ec).string();
  if (ec) return Refuse("cannot find quillet-host itself: " + ec.message());
  settings.runWords = {options.macro};
  settings.runWords.insert(settings.runWords.end(), options.runOptions.begin(), options.runOptions.end());
  settings.logFolder = logFolder.string();

  Progress progress(runs.size(), ::isatty(STDERR_FILENO) != 0, std::cerr);
  PoolResult result;
  if (options.slurm) {
    std::string error;
    result = RunSlurmBatch(runs, options, settings, outFolder.string(), progress, error);
    if (!error.empty()) {
      // Progress writes to stderr, as the refusal does, so it is ended before the message.
      progress.End();
      return Refuse(error);
    }
  } else {
    PoolEvents events;
    events.started = [&](std::size_t) { progress.Started(); };
    events.finished = [&](std::size_t run, const RunOutcome& outcome) { progress.Finished(runs[run], outcome); };
    events.tick = [&] { progress.Tick(); };
    events.warn = [&](const std::string& warning) {
      progress.Note("quillet-host: batch: warning: " + platform::ShownText(warning));
    };
    result = RunPool(runs, settings, events);
  }
  progress.End();

  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const BatchSummary summary{runs, result.outcomes, seconds, result.interrupt};
  PrintSummaryTable(summary, std::cout);
  std::cout.flush();
  int exitStatus = BatchExitStatus(summary);
  if (options.summaryFile) {
    std::string error;
    if (!WriteSummaryCsv(summary, *options.summaryFile, error)) {
      std::cerr << "quillet-host: batch: " << platform::ShownText(error) << '\n';
      // A summary file that cannot be written turns success into 1; a status that already tells of
      // a failure is kept.
      if (exitStatus == 0) exitStatus = 1;
    }
  }
  return exitStatus;
}

}  // namespace quillet_host::batch
