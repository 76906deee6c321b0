#pragma once
// Runs a tool of the cluster's scheduler (sbatch, squeue, scancel) and
// keeps what it printed. The words go to it as its arguments, never through
// a shell.
#include <string>
#include <vector>

namespace quillet_host::batch {

struct ToolResult {
  bool started = false;  // false: it could not be started (`err` says why)
  int status = -1;       // its exit status; 128 plus the signal that ended it
  std::string out;
  std::string err;
};

// words[0] is found on PATH.
ToolResult RunTool(const std::vector<std::string>& words);

}  // namespace quillet_host::batch
