#pragma once
// Which host error sink serves which processor.
#include "host/pellimar_hooks.hpp"

namespace pellimar {
ErrorSink* SinkOf(const hostapi::CCommandProcessor* processor);
}
