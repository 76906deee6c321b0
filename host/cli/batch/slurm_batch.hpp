#pragma once
// A batch as one Slurm job array. The batch folder (OUT/slurm-STAMP/) holds:
//   runs.txt      the runs' full paths, one a line: task N runs line N
//   settings      what every task needs (NUL-separated): the out folder, the
//                 log folder, the grace period, the words of `quillet-host run`
//   job.sh        the job script: it runs `quillet-host batch-task FOLDER`,
//                 which runs the task's run as the local batch runs one
//   logs/task-N.log  what Slurm and the task itself wrote (the run's own
//                 output goes to OUT/logs/NAME.log, as in a local batch)
//   status/N      the task's outcome, written whole when its run has ended
// The array is submitted with sbatch, watched with squeue until none of its
// tasks is listed, and its outcomes are read from status/; accounting is
// not needed. Ctrl-C cancels the array with scancel. Every word goes to the
// tools as an argument of its own and into the script single-quoted, so no
// run name can become a command.
#include <string>
#include <vector>

#include "batch/batch_options.hpp"
#include "batch/progress.hpp"
#include "batch/run_pool.hpp"

namespace quillet_host::batch {

// The outcomes of the array's tasks, by run, as the local pool gives them;
// an error (sbatch refused the array, ...) in `error`.
PoolResult RunSlurmBatch(const std::vector<BatchRun>& runs, const BatchOptions& options, const PoolSettings& settings,
                         const std::string& outFolder, Progress& progress, std::string& error);

// `quillet-host batch-task FOLDER`, run by the job script: the task's run
// (SLURM_ARRAY_TASK_ID), its log, its status file. Its exit status is the
// run's.
int RunBatchTask(const std::vector<std::string>& args);

}  // namespace quillet_host::batch
