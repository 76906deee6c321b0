#pragma once
// The platform's own fault sites (fault_sites.inc), for the code that makes
// their calls and the tests that name them by id. Apart from faults.hpp,
// so that a site added to the list rebuilds only what includes this.
#include <cstdint>

#include "platform/faults.hpp"

namespace platform::faults {

enum class Site : std::uint16_t {
#define FAULT_SITE(id, name, kind) id,
#include "platform/fault_sites.inc"
#undef FAULT_SITE
};

}  // namespace platform::faults
