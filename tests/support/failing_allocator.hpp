#pragma once
// The one global allocator replacement of the test binaries that drive the
// C++ allocator into failure or count its allocations (it replaces operator
// new and delete of the binary and, as the plug-in is loaded into it, of the
// plug-in too). Failing is off unless a test arms it, in one of three ways:
//   - RefuseAllocationsFrom: every allocation of at least so many bytes
//     throws std::bad_alloc, whoever makes it;
//   - FailNthAllocation: the n-th allocation from now throws, once;
//   - ArmPluginAllocations: every allocation made on the plug-in's behalf
//     (called from the plug-in's own code, directly or through the standard
//     library) passes the fault site "quillet.operator-new", which this
//     allocator declares itself, so a test counts them and fails the n-th
//     with platform::faults, like any other allocation site. The host's,
//     the platform's and the test's own allocations are never failed this
//     way.
#include <cstddef>

namespace quillet::test {

// Every allocation of at least `bytes` bytes throws std::bad_alloc while the
// guard lives.
class RefuseAllocationsFrom {
 public:
  explicit RefuseAllocationsFrom(std::size_t bytes);
  ~RefuseAllocationsFrom();
  RefuseAllocationsFrom(const RefuseAllocationsFrom&) = delete;
  RefuseAllocationsFrom& operator=(const RefuseAllocationsFrom&) = delete;
};

// While the guard lives, the n-th allocation made after it (n >= 1) throws
// std::bad_alloc, whoever makes it; reached() says whether it came.
class FailNthAllocation {
 public:
  explicit FailNthAllocation(std::size_t n);
  ~FailNthAllocation();
  FailNthAllocation(const FailNthAllocation&) = delete;
  FailNthAllocation& operator=(const FailNthAllocation&) = delete;
  bool reached() const;
};

// Allocations refused since the binary started.
std::size_t RefusedAllocations();
// Allocations asked for (refused ones too) since the binary started.
std::size_t AllocationsMade();


// The fault site the plug-in's allocations pass while armed.
inline constexpr const char* kPluginOperatorNew = "quillet.operator-new";

// Makes the library holding `entry` (the plug-in's server entry) the one
// whose allocations ArmPluginAllocations watches.
void WatchPluginAllocations(const void* entry);

// While it lives, the plug-in's allocations pass the fault site.
class ArmPluginAllocations {
 public:
  ArmPluginAllocations();
  ~ArmPluginAllocations();
  ArmPluginAllocations(const ArmPluginAllocations&) = delete;
  ArmPluginAllocations& operator=(const ArmPluginAllocations&) = delete;
};

}  // namespace quillet::test
