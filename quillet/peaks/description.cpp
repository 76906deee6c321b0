// LCMSDescription chromatogram, text: sets the chromatogram's description.
#include "hostapi/processor.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/host_objects.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"
#include "server/variant.hpp"
#include "hostapi/pellimar.hpp"

namespace {
// The older-host variant hands the host at most this many characters, from
// a buffer of kDescriptionBufferSize bytes.
constexpr int kOlderDescriptionLimit = 62;
constexpr int kDescriptionBufferSize = 64;
}  // namespace

QUILLET_EXPORT hostapi::Status LCMS_Description(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  using namespace quillet;
  EntryGuard guard;
  hostapi::CCommandProcessor* cp = ProcessorOf(client);
  if (args[0] == nullptr) return Report(cp, msg::kExpectedChromatogramParam1);
  if (args[1] == nullptr) return Report(cp, msg::kExpectedDescription);
  if constexpr (variant::kOlderHost) {
    char description[kDescriptionBufferSize];
    lstrncpyz(description, TextOf(args[1]), kOlderDescriptionLimit);
    DataOf(args[0])->SetDescription(description);
  } else {
    // The whole text goes to the host, which keeps what it can.
    DataOf(args[0])->SetDescription(TextOf(args[1]));
  }
  return hostapi::kOk;
}
