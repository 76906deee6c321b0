#pragma once
// The host's fault sites (fault_sites.inc), for the code that makes their
// calls. Declared by libpellimar, which answers for their ids.
#include <cstdint>

#include "hostapi/pellimar.hpp"
#include "platform/faults.hpp"

namespace host {

enum class FaultSite : std::uint16_t {
#define FAULT_SITE(id, name, kind) id,
#include "host/fault_sites.inc"
#undef FAULT_SITE
};

// The registry's id of the site, for platform::faults::Enter.
PELLIMAR_API platform::faults::SiteId SiteIdOf(FaultSite site) noexcept;

}  // namespace host
