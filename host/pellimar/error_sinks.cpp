/*
 * Keeps one table from processor address to the sink that receives its raised messages, with a
 * flag for whether that sink does the pending count. A processor with no entry gives null and
 * false.
 */
#include <map>

#include "error_sinks.hpp"

namespace pellimar {

namespace {
// One thread, the host's command-processor thread, reaches this; there is
// no lock.
struct Attached {
  ErrorSink* sink;
  bool counts;
};
std::map<const void*, Attached>& Sinks() {
  static std::map<const void*, Attached> sinks;
  return sinks;
}
}  // namespace

void AttachErrorSink(const void* processor, ErrorSink* sink, bool sinkCounts) {
  if (processor == nullptr) return;
  // A null sink detaches, so a stored entry never holds a null sink.
  if (sink == nullptr) {
    Sinks().erase(processor);
  } else {
    Sinks()[processor] = Attached{sink, sinkCounts};
  }
}

void DetachErrorSink(const void* processor) { Sinks().erase(processor); }

ErrorSink* SinkOf(const void* processor) {
  auto it = Sinks().find(processor);
  return it == Sinks().end() ? nullptr : it->second.sink;
}

bool SinkCounts(const void* processor) {
  auto it = Sinks().find(processor);
  return it != Sinks().end() && it->second.counts;
}

}  // namespace pellimar
