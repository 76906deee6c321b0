/*
 * Writes macro files and measures a macro's peak memory next to that of a blank macro run through
 * the same host, so a caller can tell the two apart.
 */
#include "host_run.hpp"

#include <fstream>

#include "child_process.hpp"

namespace bench {

bool WriteTextFile(const std::filesystem::path& path, const std::string& text) {
  std::ofstream file(path);
  file << text;
  return static_cast<bool>(file);
}

HostRunMemory MeasureHostRun(const std::string& host, const std::filesystem::path& macro) {
  HostRunMemory memory;
  const std::filesystem::path empty = macro.parent_path() / "empty-run.mac";
  if (!WriteTextFile(empty, "\n")) return memory;
  const ChildRun emptyRun = MeasuredChild({host, "run", empty.string()});
  const ChildRun run = MeasuredChild({host, "run", macro.string()});
  // The peaks are filled in even after a failed run, so check ok first.
  memory.ok = emptyRun.ok && run.ok;
  memory.peakBytes = run.peakBytes;
  memory.emptyBytes = emptyRun.peakBytes;
  return memory;
}

}  // namespace bench
