#pragma once
// The C++ allocator as the plug-in meets it: while a sweep arms it, every
// operator new made on the plug-in's behalf (called from the plug-in's own
// code, directly or through the standard library) passes the fault site
// "quillet.operator-new", so the sweep can count those allocations and make
// the n-th one throw std::bad_alloc. Allocations of the host, the platform
// and the test itself are never failed.
#include <string>

namespace quillet::test {

inline constexpr const char* kPluginOperatorNew = "quillet.operator-new";

// Finds the plug-in's code in the process (the library holding `entry`).
void WatchPluginAllocations(const void* entry);

class ArmPluginAllocations {
 public:
  ArmPluginAllocations();
  ~ArmPluginAllocations();
  ArmPluginAllocations(const ArmPluginAllocations&) = delete;
  ArmPluginAllocations& operator=(const ArmPluginAllocations&) = delete;
};

}  // namespace quillet::test
