/*
 * Puts a run's ending and its duration into the short text that the summary and progress share.
 */
#include "batch/run_outcome.hpp"

#include <cstdio>

#include "signal_names.hpp"

namespace quillet_host::batch {

std::string RunOutcome::StatusText() const {
  switch (ending) {
    case Ending::Exited: return std::to_string(code);
    case Ending::Signalled: return SignalName(code);
    case Ending::Lost: return "no status";
  }
  // Reached just for a value outside the enumeration.
  return "?";
}

std::string SecondsText(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

}  // namespace quillet_host::batch
