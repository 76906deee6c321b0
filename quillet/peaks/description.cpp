// LCMSDescription chromatogram, text: sets the chromatogram's description.
#include "hostapi/pellimar.hpp"
#include "server/command_arguments.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/host_objects.hpp"
#include "server/instance_data.hpp"
#include "server/messages.hpp"
#include "server/variant.hpp"

namespace {
// The buffer the older-host variant copies its description into.
constexpr int kDescriptionBufferSize = 64;
static_assert(quillet::variant::Policy::kDescriptionLimit.value_or(0) + 1 <= kDescriptionBufferSize);
}  // namespace

QUILLET_EXPORT hostapi::Status LCMS_Description(hostapi::CCpClient* client, hostapi::OBJ_BASECLASS** const args) {
  using namespace quillet;
  EntryGuard guard;
  const CommandArguments in(client, args);
  hostapi::CDataObject* chromatogram = nullptr;
  if (hostapi::Status s = in.CheckData(1, msg::kExpectedChromatogramParam1, chromatogram)) return s;
  const char* text = nullptr;
  if (hostapi::Status s = in.CheckText(2, msg::kExpectedDescription, text)) return s;
  if constexpr (variant::Policy::kDescriptionLimit) {
    char description[kDescriptionBufferSize];
    lstrncpyz(description, text, *variant::Policy::kDescriptionLimit);
    chromatogram->SetDescription(description);
  } else {
    // The whole text goes to the host, which keeps what it can.
    chromatogram->SetDescription(text);
  }
  return hostapi::kOk;
}
