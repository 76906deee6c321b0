#pragma once
// The older-host variant keeps every client record it made in one
// process-wide list, and frees them itself: a record at the destroy-instance
// message, the rest when the library is unloaded. The list is touched only
// on the host's command-processor thread (the server entry) and at load and
// unload.
#include <cstddef>

#include "hostapi/server.hpp"

namespace quillet::clients {

inline constexpr std::size_t kFirstCapacity = 5;
inline constexpr std::size_t kGrowth = 5;

// Makes the empty list (capacity 5); false when it cannot be had.
bool Create();
// Appends `record`, first growing the list by 5 places when it is full;
// false (the list as it was) when it cannot grow.
bool Append(hostapi::CCpClient* record);
// Frees `record` and closes its gap when it is in the list; a record that is
// not there is left alone. True when it was freed.
bool Free(hostapi::CCpClient* record);
// Frees every record still listed, from the last to the first, then the list.
void Destroy();

std::size_t Count();
std::size_t Capacity();

}  // namespace quillet::clients
