#pragma once
// Allocations whose failure the plug-in reports with a locator go through
// here: each names its site, so that a test can make exactly that
// allocation fail through the platform's fault injection.
#include <new>
#include <utility>

#include "platform/faults.hpp"
#include "server/fault_sites.hpp"

namespace quillet {

// The plug-in's fault sites (server/fault_sites.inc), by the short name its
// code calls them.
using Site = FaultSite;

// A new T, or null when the allocation failed (or was made to fail).
template <typename T, typename... Args>
T* TryNew(Site site, Args&&... args) {
  if (platform::faults::Enter(site)) return nullptr;
  return new (std::nothrow) T(std::forward<Args>(args)...);
}

}  // namespace quillet
