#pragma once
// The plug-in's fault sites (fault_sites.inc), for the code that makes their
// calls.
#include <cstdint>

#include "platform/faults.hpp"

namespace quillet {

enum class FaultSite : std::uint16_t {
#define FAULT_SITE(id, name, kind) id,
#include "server/fault_sites.inc"
#undef FAULT_SITE
};

// The registry's id of the site, for platform::faults::Enter.
platform::faults::SiteId SiteIdOf(FaultSite site) noexcept;

}  // namespace quillet
