#pragma once
// Which host error sink serves which processor.
#include "host/pellimar_hooks.hpp"

namespace pellimar {
ErrorSink* SinkOf(const void* processor);
// Whether the sink of `processor` counts what it is given as pending.
bool SinkCounts(const void* processor);
}
