#include <map>

#include "error_sinks.hpp"

namespace pellimar {

namespace {
// One thread, the host's command-processor thread, reaches this; there is
// no lock.
std::map<const hostapi::CCommandProcessor*, ErrorSink*>& Sinks() {
  static std::map<const hostapi::CCommandProcessor*, ErrorSink*> sinks;
  return sinks;
}
}  // namespace

void AttachErrorSink(hostapi::CCommandProcessor* processor, ErrorSink* sink) {
  if (processor == nullptr) return;
  if (sink == nullptr) {
    Sinks().erase(processor);
  } else {
    Sinks()[processor] = sink;
  }
}

void DetachErrorSink(hostapi::CCommandProcessor* processor) { Sinks().erase(processor); }

ErrorSink* SinkOf(const hostapi::CCommandProcessor* processor) {
  auto it = Sinks().find(processor);
  return it == Sinks().end() ? nullptr : it->second;
}

}  // namespace pellimar
