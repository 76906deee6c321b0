#pragma once
// The three messages of the server entry.
#include "hostapi/server.hpp"
#include "hostapi/status.hpp"

namespace quillet {

// Allocates the client record and hands it and the server entry back through
// `block`; on failure reports 11077 with locator 222 and leaves `block` as it was.
hostapi::Status CreateClient(hostapi::ServerBlock* block);

// Creates the instance data with the default options, gives it to `client`,
// looks up the host's type ids and registers every command.
hostapi::Status CreateInstance(hostapi::CCpClient* client);

// Destroys the instance data of `client`, if any, and clears its place.
hostapi::Status DestroyInstance(hostapi::CCpClient* client);

}  // namespace quillet
