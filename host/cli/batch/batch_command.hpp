#pragma once
// `quillet-host batch` (a macro over many runs, on this machine or on a
// Slurm cluster) and `quillet-host batch-task` (one task of a Slurm batch).
#include <string>
#include <vector>

namespace quillet_host::batch {

// `args` are the words after "batch"; the exit status.
int RunBatchCommand(const std::vector<std::string>& args);

}  // namespace quillet_host::batch
