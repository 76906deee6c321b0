#pragma once
// Runs a batch's runs on the cores of this machine: each run its own
// `quillet-host run` process, at most `jobs` at a time, in the order
// given, as GNU make's -j does. A run that fails or crashes ends alone; its
// status and first error line are kept.
//
// An interrupt of the batch (SIGINT, SIGTERM, SIGHUP) starts no new run and
// sends SIGTERM to the running ones, which remove what they were writing
// and end; whatever still runs after the grace period is killed (SIGKILL).
// Each run is the leader of a process group of its own, so that Ctrl-C on
// the terminal reaches the batch alone, and the batch's signals reach
// whatever the run started.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_runs.hpp"
#include "batch/run_outcome.hpp"

namespace quillet_host::batch {

struct PoolSettings {
  unsigned jobs = 1;
  double graceSeconds = 10;
  std::string host;                   // the quillet-host to run
  std::vector<std::string> runWords;  // after "run": the macro, then the run options
  std::string logFolder;              // each run's log: logFolder/NAME.log
  bool ownProcessGroups = true;
};

// What a pool tells as it goes: a run started, a run ended, or a second
// passed (for a live progress line).
struct PoolEvents {
  std::function<void(std::size_t run)> started;
  std::function<void(std::size_t run, const RunOutcome& outcome)> finished;
  std::function<void()> tick;
  std::function<void(const std::string& warning)> warn;
};

struct PoolResult {
  std::vector<std::optional<RunOutcome>> outcomes;  // by run; none for a run not started
  int interrupt = 0;                                // the signal that interrupted the batch, or 0
};

// The words of `quillet-host run` for `run`.
std::vector<std::string> RunCommand(const PoolSettings& settings, const BatchRun& run);

PoolResult RunPool(const std::vector<BatchRun>& runs, const PoolSettings& settings, const PoolEvents& events);

}  // namespace quillet_host::batch
