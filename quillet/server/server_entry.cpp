// OOCPSRV: the one entry through which the host creates a client, creates an
// instance and destroys it again.
#include "hostapi/server.hpp"
#include "server/entry_guard.hpp"
#include "server/handlers.hpp"
#include "server/lifecycle.hpp"
#include "server/variant.hpp"

// The interface revision this build serves, for the host to read before it
// sends any message (hostapi/revision.hpp).
QUILLET_EXPORT const std::uint16_t OOCPSRV_REVISION = static_cast<std::uint16_t>(hostapi::kBuiltRevision);

QUILLET_EXPORT hostapi::Status OOCPSRV(hostapi::CCpClient* client, std::uint32_t message, hostapi::ServerBlock* block) {
  quillet::EntryGuard guard;
  switch (hostapi::MessageOf(message)) {
    case hostapi::kMsgCreateClient:
      return quillet::CreateClient(block);
    case hostapi::kMsgCreateInstance:
      return quillet::CreateInstance(client);
    case hostapi::kMsgDestroyInstance:
      return quillet::DestroyInstance(client);
    default:
      return quillet::OtherMessage(hostapi::MessageOf(message));
  }
}
