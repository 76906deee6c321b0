#pragma once
// The request a command makes of the file it reads, as the benchmarks'
// programs make it of theirs: the host's memory of the macro's runs kept.
#include "runs/run_memory.hpp"
#include "runs/run_source.hpp"

namespace mzml_bench {

inline host::runs::RunRequest RequestFor(const char* file, const char* command, host::runs::RunMemory& memory) {
  host::runs::RunRequest request;
  request.command = command;
  request.variable = "v";
  request.fileName = file;
  request.path = file;
  request.memory = &memory;
  return request;
}

}  // namespace mzml_bench
