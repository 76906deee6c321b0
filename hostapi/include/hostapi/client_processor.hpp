#pragma once
// The command processor a client record names (its word 3), declared but
// not defined: what only passes the processor on, or keeps it, needs no
// more than this. Calling its operations needs hostapi/processor.hpp.
#include "hostapi/revision.hpp"
#include "hostapi/server.hpp"

namespace hostapi {

namespace current {
class CCommandProcessor;
inline CCommandProcessor* ProcessorOf(const CCpClient* client) {
  return reinterpret_cast<CCommandProcessor*>(client->word[kClientProcessor]);
}
}  // namespace current

namespace older {
class CCommandProcessor;
inline CCommandProcessor* ProcessorOf(const CCpClient* client) {
  return reinterpret_cast<CCommandProcessor*>(client->word[kClientProcessor]);
}
}  // namespace older

using selected::CCommandProcessor;
using selected::ProcessorOf;

}  // namespace hostapi
