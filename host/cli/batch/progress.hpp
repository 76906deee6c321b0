#pragma once
// How a batch shows its progress on standard error. On a terminal: one
// live line, redrawn as runs end and once a second, of the runs done,
// failed and running, the time gone and an estimate of the time left, with
// a line above it for each run that failed. Elsewhere (a file, a pipe, a
// cluster's log): one plain line per finished run.
#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>

#include "batch/batch_runs.hpp"
#include "batch/run_outcome.hpp"

namespace quillet_host::batch {

class Progress {
 public:
  Progress(std::size_t total, bool live, std::ostream& out);

  void Started();
  // For a cluster's batch, where the count running comes from its scheduler.
  void SetRunning(std::size_t running);
  void Finished(const BatchRun& run, const RunOutcome& outcome);
  // Redraws the live line when a second has passed.
  void Tick();
  // Writes a line of its own (a warning), above the live line.
  void Note(const std::string& line);
  // Takes the live line away.
  void End();

  // "0:42", "1:02:05".
  static std::string Clock(double seconds);

 private:
  void Draw();
  void Clear();

  std::size_t total_;
  bool live_;
  std::ostream& out_;
  std::chrono::steady_clock::time_point begin_;
  std::chrono::steady_clock::time_point drawn_;
  std::size_t done_ = 0;
  std::size_t failed_ = 0;
  std::size_t running_ = 0;
  bool shown_ = false;
};

}  // namespace quillet_host::batch
