#pragma once
// quillet-host info RUN: what a run holds, told in lines a person reads.
#include <ostream>
#include <string>

#include "runs/run_model.hpp"

namespace quillet_host {

// The exit status: the summary on `out`, or the reason on `err`.
int ShowRun(const std::string& file, std::ostream& out, std::ostream& err);

// The lines of a run's summary (`name`: the file as the user gave it).
void PrintRunSummary(const std::string& name, const host::runs::RunSummary& summary, std::ostream& out);

}  // namespace quillet_host
