#include "batch/run_outcome.hpp"

#include "signal_names.hpp"

namespace quillet_host::batch {

std::string RunOutcome::StatusText() const {
  switch (ending) {
    case Ending::Exited: return std::to_string(code);
    case Ending::Signalled: return SignalName(code);
    case Ending::Lost: return "no status";
  }
  return "?";
}

}  // namespace quillet_host::batch
