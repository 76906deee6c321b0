#pragma once
// The summary of a batch: one row per run that ran (run, exit status,
// seconds, first error line), as a table to read and as CSV.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "batch/batch_runs.hpp"
#include "batch/run_outcome.hpp"

namespace quillet_host::batch {

struct BatchSummary {
  const std::vector<BatchRun>& runs;
  const std::vector<std::optional<RunOutcome>>& outcomes;  // none: not started
  double seconds;                                          // the whole batch
  int interrupt;                                           // the signal that ended it early, or 0
};

void PrintSummaryTable(const BatchSummary& summary, std::ostream& out);
// The CSV text: a header row "run,status,seconds,first_error", then the rows.
std::string SummaryCsv(const BatchSummary& summary);
// Writes the CSV whole at `path`; false with the reason in `error`.
bool WriteSummaryCsv(const BatchSummary& summary, const std::string& path, std::string& error);

// The exit status of the batch: 0 every run succeeded, 1 one failed, 128
// plus the signal that interrupted it.
int BatchExitStatus(const BatchSummary& summary);

}  // namespace quillet_host::batch
