#pragma once
// The three messages of the server entry.
#include "hostapi/server.hpp"
#include "hostapi/status.hpp"

namespace quillet {

// The older-host variant's status for a create-client message that could
// not make or list the record (server/variant.hpp).
inline constexpr hostapi::Status kOlderCreateClientFailed = 1;

// The status of a message the entry does nothing for.
hostapi::Status OtherMessage(std::uint16_t message);

// The create-client message's status when the host gave no server block:
// a failure with no message, as there is no processor to raise one on.
inline constexpr hostapi::Status kNoServerBlock = 1;

// Allocates the client record and hands it and the server entry back through
// `block`; on failure reports 11077 with locator 222 and leaves `block` as it
// was (a block without a processor gets the bare status 11077). The
// older-host variant lists the record, and fails with status 1 and no
// message, the list unchanged.
hostapi::Status CreateClient(hostapi::ServerBlock* block);

// Creates the instance data with the default options, gives it to `client`,
// looks up the host's type ids and registers every command.
hostapi::Status CreateInstance(hostapi::CCpClient* client);

// Destroys the instance data of `client`, if any, and clears its place; the
// older-host variant then frees the record when it is in its list.
hostapi::Status DestroyInstance(hostapi::CCpClient* client);

}  // namespace quillet
