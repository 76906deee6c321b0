#pragma once
// Whole runs of quillet-host on a macro, for a benchmark's memory figures.
#include <filesystem>
#include <string>

namespace bench {

// Writes `text` to `path`; false when it cannot be written.
bool WriteTextFile(const std::filesystem::path& path, const std::string& text);

// The peak resident memory of `quillet-host run MACRO` (the program at
// `host`), and of the same run of an empty macro written beside it.
struct HostRunMemory {
  bool ok = false;  // both ran to their end with status 0
  double peakBytes = 0;
  double emptyBytes = 0;
};
HostRunMemory MeasureHostRun(const std::string& host, const std::filesystem::path& macro);

}  // namespace bench
